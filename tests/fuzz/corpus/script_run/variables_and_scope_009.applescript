set {x, y} to {1, 2}
{x, y}
-- expect: {1, 2}
-- source: LG set

