set bigList to {}
repeat with n from 1 to 3
    copy n to the end of bigList
end repeat
bigList
-- expect: {1, 2, 3}
-- source: LG list (Examples)

