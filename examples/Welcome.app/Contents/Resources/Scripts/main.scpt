-- Welcome: a small Quorvik program.
--
-- It counts its launches in the named value store (kept across launches), shows a picture,
-- a title and a menu in its status item, changes the title when a menu item is chosen, and
-- answers URLs of its scheme welcome: (try `open-url welcome://hello` in the headless
-- console).

-- Properties are stored back into this file when the program quits.
property greeting : "Hello"

-- Sent once at start-up. Every handler the program calls gets the active application's
-- record and the program's own record after its own arguments.
on dorun(activeApp, currentApp)
	set launches to («event DictGetV» {"welcome", "launches", 0}) + 1
	«event DictSetV» {"welcome", "launches", launches}
	«event DebugLog» "Welcome, launch number " & launches
	-- The answer is a result record: settings and commands for the program.
	return {eventlist:{"run", "quit", "selectmenuitem"}, ¬
		menubaritemimage:(resourcesFolderPath of currentApp) & "sun.png", ¬
		menubaritemtitle:"Welcome #" & launches, ¬
		menubaritemtooltip:"Welcome, an example of Quorvik", ¬
		menuitemlist:{"Say hello", "---tag 1", "Say goodbye", "---tag 2", "---separatorItem", ¬
			"Greeting", "---submenu", ¬
			"Formal", "---tag 11", "---state " & (greeting is "Good day"), ¬
			"Casual", "---tag 12", "---state " & (greeting is "Hello"), ¬
			"---end submenu", ¬
			"Launches: " & launches, "---disable"}}
end dorun

-- A menu item was chosen: its title and its tag (see ---tag in the menu above).
on doselectmenuitem(title, tag, activeApp, currentApp)
	if tag is 11 then
		set greeting to "Good day"
	else if tag is 12 then
		set greeting to "Hello"
	else if tag is 2 then
		return {menubaritemtitle:"Goodbye!"}
	end if
	«event DebugLog» "chose " & title & " (tag " & tag & ")"
	return {menubaritemtitle:greeting & "!"}
end doselectmenuitem

-- A URL of the welcome: scheme was opened.
on doopenurl(theURL, activeApp, currentApp)
	«event DebugLog» "Welcome opened " & theURL
end doopenurl

-- The program is about to end.
on doquit(activeApp, currentApp)
	«event DebugLog» greeting & ", see you next time"
end doquit
