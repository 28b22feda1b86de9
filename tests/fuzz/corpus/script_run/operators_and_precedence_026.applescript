{1 = 1.0, "2" = 2, 2 = "2", {"2"} = 2}
-- expect: {true, false, false, false}
-- source: LG equal, is not equal to; NEU 15.4

