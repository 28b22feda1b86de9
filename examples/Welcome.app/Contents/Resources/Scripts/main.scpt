-- Welcome: a small Quorvik program.
--
-- It counts its launches in the named value store (kept across launches), shows a title
-- and a menu in its status item, changes the title when a menu item is chosen, and answers
-- URLs of its scheme welcome: (try `open-url welcome://hello` in the headless console).

-- Properties are stored back into this file when the program quits.
property greeting : "Hello"

-- Sent once at start-up. Every handler the program calls gets the active application's
-- record and the program's own record after its own arguments.
on dorun(activeApp, currentApp)
	set launches to («event DictGetV» {"welcome", "launches", 0}) + 1
	«event DictSetV» {"welcome", "launches", launches}
	«event DebugLog» "Welcome, launch number " & launches
	-- The answer is a result record: settings and commands for the program.
	return {eventlist:{"run", "quit", "selectmenuitem", "clickmenubaritem"}, ¬
		menubaritemtitle:"Welcome #" & launches, ¬
		menuitemlist:{"Say hello", "Say goodbye", "-", "Launches: " & launches}}
end dorun

-- A menu item was chosen: its title and its tag.
on doselectmenuitem(title, tag, activeApp, currentApp)
	if title is "Say hello" then
		set greeting to "Hello"
	else if title is "Say goodbye" then
		set greeting to "Goodbye"
	else
		return {}
	end if
	«event DebugLog» greeting & " from the menu"
	return {menubaritemtitle:greeting & "!"}
end doselectmenuitem

-- A click on the status item (when it has no menu).
on doclickmenubaritem(activeApp, currentApp)
	return {menubaritemtitle:greeting & " again"}
end doclickmenubaritem

-- A URL of the welcome: scheme was opened.
on doopenurl(theURL, activeApp, currentApp)
	«event DebugLog» "Welcome opened " & theURL
end doopenurl

-- The program is about to end.
on doquit(activeApp, currentApp)
	«event DebugLog» greeting & ", see you next time"
end doquit
