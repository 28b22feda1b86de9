item 5 of {1, 2}
-- expect error -1728: Can’t get item 5 of {1, 2}.

