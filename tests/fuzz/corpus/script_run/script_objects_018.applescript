{me, it}
-- expect: {«script», «script»}
-- source: LG The it and me Keywords

