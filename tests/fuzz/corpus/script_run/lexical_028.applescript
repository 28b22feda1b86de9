set repeat to 1
-- expect compile error
-- source: LG Table 1-1

