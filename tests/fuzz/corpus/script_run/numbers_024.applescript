{class of (round 2.7), round 5}
-- expect: {integer, 5}
-- source: LG round (Result)

