{(2 > 1) and (4 > 3), (2 > 1) and (4 < 3), (2 < 1) or (4 > 3), not true}
-- expect: {true, false, true, false}
-- source: LG boolean

