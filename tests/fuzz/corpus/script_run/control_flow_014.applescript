set seen to {}
repeat with i from 10 to 1 by -3
    set end of seen to i
end repeat
seen
-- expect: {10, 7, 4, 1}

