{2 as text, 7 as real}
-- expect: {"2", 7.0}
-- source: LG Coercion (Table 2-1)

