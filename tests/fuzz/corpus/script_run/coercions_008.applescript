{true as integer, false as integer, true as text}
-- expect: {1, 0, "true"}
-- source: LG boolean (Coercions Supported); NEU1 13.2

