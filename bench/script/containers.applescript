-- Make 10^6 short-lived containers in pairs: a list holding a record, read once and let go.
-- The sum passes the integer range, so the result is a real: 5.000005E+11.
set total to 0
repeat with i from 1 to 1000000
	set pair to {i, {value:i}}
	set total to total + (value of item 2 of pair)
end repeat
total
