set d to date "Friday, November 9, 2007"
{time of d, d = date "Friday, November 9, 2007 12:00:00 AM"}
-- expect: {0, true}
-- source: LG date (missing parts get default values)

