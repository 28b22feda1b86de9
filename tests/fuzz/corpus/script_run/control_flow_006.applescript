set trace to {}
repeat with i from 1 to 3
    repeat
        set end of trace to i
        exit
    end repeat
end repeat
trace
-- expect: {1, 2, 3}
-- source: LG exit

