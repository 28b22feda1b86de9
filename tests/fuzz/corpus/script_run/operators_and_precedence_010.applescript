true or false and false
-- expect: true
-- source: LG Table 9-2

