{"2" + 3, 3 + "2", "1.5" * 2}
-- expect: {5, 5, 3.0}
-- source: LG Coercion (automatic); NEU 15.1

