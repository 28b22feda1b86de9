-- Grow a text by 10^4 pieces "x1", "x2", ... with &, 60 times over (each time from
-- the empty text), then report the length of the last and its last 14 characters
-- so the content is checked as well.
repeat 60 times
	set s to ""
	repeat with i from 1 to 10000
		set s to s & "x" & i
	end repeat
end repeat
((length of s) as text) & " " & (text -14 thru -1 of s)
