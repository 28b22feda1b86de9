script Both
    set x to 1
    on run
        return 2
    end run
end script
-- expect compile error
-- source: LG Sending Commands to Script Objects

