{2 ^ 10, 4 ^ 0.5, class of (2 ^ 2)}
-- expect: {1024.0, 2.0, real}
-- source: LG Table 9-1

