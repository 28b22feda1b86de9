repeat with i in {1, 2, 3, 4}
    set listItem to contents of i
end repeat
listItem
-- expect: 4
-- source: LG repeat with loopVariable (in list)

