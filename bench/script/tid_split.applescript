-- Join 10^4 words "w1".."w10000" with commas, then split the text at the
-- commas 1000 times, counting the items.
set wordList to {}
repeat with i from 1 to 10000
	set end of wordList to "w" & i
end repeat
set savedDelimiters to AppleScript's text item delimiters
set AppleScript's text item delimiters to ","
set joinedText to wordList as text
set itemCount to 0
repeat 1000 times
	set pieces to text items of joinedText
	set itemCount to itemCount + (count pieces)
end repeat
set AppleScript's text item delimiters to savedDelimiters
itemCount
