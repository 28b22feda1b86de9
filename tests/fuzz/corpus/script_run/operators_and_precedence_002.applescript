{-2 ^ 2, -(2 ^ 2)}
-- expect: {4.0, -4.0}
-- source: LG Table 9-2 (note on ^)

