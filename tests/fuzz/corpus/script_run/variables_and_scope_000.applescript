set numClowns to 5
-- expect: 5
-- source: LG set (result: the value assigned)

