{item -1 of {1, 2, 3}, item -3 of {1, 2, 3}}
-- expect: {3, 1}
-- source: LG Reference Forms (Index)

