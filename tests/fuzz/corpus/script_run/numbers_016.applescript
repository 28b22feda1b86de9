{"3" + "4", "5" * 2}
-- expect: {7, 10}
-- source: NEU 15.1

