set d to date "Friday, November 9, 2007 11:58:38 AM"
set time of d to 0
time string of d
-- expect: "12:00:00 AM"
-- source: LG date (time is read/write)

