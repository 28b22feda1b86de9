{text 1 thru 5 of "Bring me the mouse.", text 3 thru 7 of "Try this at home"}
-- expect: {"Bring", "y thi"}
-- source: LG text (Elements, Discussion)

