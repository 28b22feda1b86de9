-- test: date properties
set theDate to date "Friday, November 9, 2007 11:58:38 AM"
{weekday of theDate, day of theDate, month of theDate, year of theDate, time of theDate}
-- expect: {Friday, 9, November, 2007, 43118}
-- source: LG date (Examples)

-- test: date string and time string
set theDate to date "Friday, November 9, 2007 11:58:38 AM"
{date string of theDate, time string of theDate}
-- expect: {"Friday, November 9, 2007", "11:58:38 AM"}
-- source: LG date (Examples)

-- test: class of a date
class of date "Friday, November 9, 2007"
-- expect: date
-- source: LG date

-- test: a date with lower-case pm and no seconds
set d to date "Sunday, December 12, 1954 12:06 pm"
{weekday of d, time of d, time string of d}
-- expect: {Sunday, 43560, "12:06:00 PM"}
-- source: LG date (Examples)

-- test: a date text with at before the time
time of date "Wednesday, May 27, 2015 at 12:03:15 PM"
-- expect: 43395
-- source: LG as (coercion) example

-- test: a date coerced to text
(date "Wednesday, May 27, 2015 at 12:03:15 PM") as {integer, text}
-- expect: "Wednesday, May 27, 2015 at 12:03:15 PM"
-- source: LG as (coercion)

-- test: a date without a time is at midnight
set d to date "Friday, November 9, 2007"
{time of d, d = date "Friday, November 9, 2007 12:00:00 AM"}
-- expect: {0, true}
-- source: LG date (missing parts get default values)

-- test: adding time to a date
(date "Friday, November 9, 2007" + 4 * days + 3 * hours + 2 * minutes) = date "Tuesday, November 13, 2007 3:02:00 AM"
-- expect: true
-- source: LG date (Operators)

-- test: subtracting seconds from a date
weekday of (date "Friday, November 9, 2007" - 1 * days)
-- expect: Thursday
-- source: LG date (Operators)

-- test: difference of two dates in seconds
set gap to (date "Tuesday, November 13, 2007") - (date "Friday, November 9, 2007")
{gap, class of gap, gap div days}
-- expect: {345600, integer, 4}
-- source: LG date (Operators)

-- test: comparing dates
set earlier to date "Friday, November 9, 2007"
set later to date "Tuesday, November 13, 2007"
{earlier < later, later > earlier, earlier comes before later, later comes after earlier, earlier = later, earlier ≤ earlier}
-- expect: {true, true, true, true, false, true}
-- source: LG date (Operators); LG greater than, less than

-- test: time constants
{minutes, hours, days, weeks}
-- expect: {60, 3600, 86400, 604800}
-- source: LG date (Operators)

-- test: dividing time differences by the constants
{31449600 / weeks, 151200 div days}
-- expect: {52.0, 1}
-- source: LG date (Operators)

-- test: setting the day of a date
set d to date "Friday, November 9, 2007"
set day of d to 10
{weekday of d, day of d}
-- expect: {Saturday, 10}
-- source: LG date (day is read/write)

-- test: setting the time of a date
set d to date "Friday, November 9, 2007 11:58:38 AM"
set time of d to 0
time string of d
-- expect: "12:00:00 AM"
-- source: LG date (time is read/write)

-- test: set shares a date
set d1 to date "Friday, November 9, 2007"
set d2 to d1
set day of d2 to 10
day of d1
-- expect: 10
-- source: LG Using the copy and set Commands (dates are mutable)

-- test: copy makes an independent date
set d1 to date "Friday, November 9, 2007"
copy d1 to d2
set day of d2 to 10
day of d1
-- expect: 9
-- source: LG copy

-- test: month constant to text
(month of date "Friday, November 9, 2007") as text
-- expect: "November"
-- source: LG constant (Coercions Supported)

-- test: a time read against another date's day
date "2:30 am" of date "Jan 1, 2008"
-- expect: date "Tuesday, January 1, 2008 at 2:30:00 AM"
-- source: LG date (relative dates)

-- test: relative to and in read against a date too
set d to date "Jan 1, 2008"
{date "2:30 am" relative to d, date "3 PM" in d} = {date "Jan 1, 2008 2:30 AM", date "Jan 1, 2008 3:00 PM"}
-- expect: true
-- source: LG date (relative dates)

-- test: a day read against a date keeps its time of day
date "1/24/2009" of date "Jan 1, 2008 10:30 am"
-- expect: date "Saturday, January 24, 2009 at 10:30:00 AM"
-- source: LG date (relative dates)

-- test: the other date is left as it was
set d to date "Jan 1, 2008"
set e to date "2:30 am" of d
{time of d, time of e, day of e}
-- expect: {0, 9000, 1}
-- source: LG date (relative dates)

-- test: a time that is no time, read against a date
date "25:30" of date "Jan 1, 2008"
-- expect error -30720
-- source: LG date

-- test: a relative date needs a date to read against
date "2:30 am" of 3
-- expect error -1700
-- source: LG date
