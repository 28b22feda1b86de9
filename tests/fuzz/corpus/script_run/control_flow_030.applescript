set n to 0
repeat 2 times
    if n < 5 then
        set n to n + 1
    end if
end repeat
n
-- expect: 2

