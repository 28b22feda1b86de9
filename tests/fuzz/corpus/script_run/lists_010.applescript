{integers of {1, "a", 2.5, 3}, reals of {1, "a", 2.5, 3}}
-- expect: {{1, 3}, {2.5}}
-- source: LG count (Every specifier of a class)

