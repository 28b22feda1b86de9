-- Timers: the three ways a Quorvik program is called back.
--
-- At start it asks for an idle tick every second and for one call after half a second.
-- The third tick stops the ticks and asks for a call when the clock next shows a chosen
-- second (an at-time timer); that call ends the program.
--
-- Labels that are terms of the language (time, second, day, month, year) are written in
-- bars in a date pattern: without them they are not the text keys the program reads.

global ticks

on dorun(activeApp, currentApp)
	set ticks to 0
	return {menubaritemtitle:"Timers", idlesec:1, ¬
		doaftersec:{handler:"Half", sec:0.5, userinfo:"half a second has passed"}}
end dorun

-- The after-seconds handler gets the request's user info (or, without one, the request).
on doaftersechalf(userInfo, activeApp, currentApp)
	«event DebugLog» userInfo
end doaftersechalf

on doidle(activeApp, currentApp)
	set ticks to ticks + 1
	«event DebugLog» "tick " & ticks
	if ticks < 3 then return {menubaritemtitle:"Timers " & ticks}
	-- Two seconds on, or one when the next second has all but begun.
	set chimeSecond to ((time of (current date)) + 2) mod 60
	return {idlesec:0, doattime:{|time|:{|second|:chimeSecond}, handler:"Chime"}}
end doidle

-- An at-time handler: seconds late, woken from sleep (1 or 0), first run of this handler
-- since the wake (1 or 0), and the setting record.
on doattimechime(late, wake, firstRun, setting, activeApp, currentApp)
	«event DebugLog» "chime, less than a second late: " & (late < 1) & ", wake " & wake
	return {quit:1}
end doattimechime

(*@quorvik-state 1 fnv1a64=4760236fee26ed31
UVZEMXJlY28CAQAAAHVzcmZsaXN0AQQAAAB1dHh0ABQAAABwAHIAbwBwAGUAcgB0AGkAZQBzAHJl
Y28CAAAAAHV0eHQADgAAAGcAbABvAGIAYQBsAHMAcmVjbwIBAAAAdXNyZmxpc3QBAgAAAHV0eHQA
CgAAAHQAaQBjAGsAcwBsb25nAAQAAAADAAAA
*)
