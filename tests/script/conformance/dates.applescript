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

-- test: hours, minutes and seconds of a date
set theDate to date "Friday, November 9, 2007 11:58:38 PM"
{hours of theDate, theDate's minutes, seconds of theDate, time of theDate}
-- expect: {23, 58, 38, 86318}
-- source: LG date (Properties)

-- test: short date string
short date string of date "Friday, November 9, 2007 11:58:38 AM"
-- expect: "11/9/07"
-- source: LG date (Examples)

-- test: month and weekday as integers
set theDate to date "Friday, November 9, 2007"
{month of theDate as integer, weekday of theDate as integer, January as integer}
-- expect: {11, 6, 1}
-- source: LG date (month and weekday coerce to integer)

-- test: setting the month and year of a date
set d to date "Friday, November 9, 2007"
set month of d to March
set year of d to 2010
set asConstant to date string of d
set month of d to 12
{asConstant, date string of d}
-- expect: {"Tuesday, March 9, 2010", "Thursday, December 9, 2010"}
-- source: LG date (month, year are read/write; month takes an integer)

-- test: adding days crosses month, year and leap day
set newYear to (date "Monday, December 31, 2007") + 1 * days
set leapDay to (date "Thursday, February 28, 2008") + 1 * days
{date string of newYear, date string of leapDay, date string of (leapDay + 1 * days)}
-- expect: {"Tuesday, January 1, 2008", "Friday, February 29, 2008", "Saturday, March 1, 2008"}
-- source: LG date (Operators)

-- test: adding weeks keeps the weekday and the time
set d to date "Friday, November 9, 2007 11:58:38 AM"
set later to d + 3 * weeks
{weekday of later, day of later, time string of later}
-- expect: {Friday, 30, "11:58:38 AM"}
-- source: LG date (Operators)

-- test: a later date minus an earlier one is negative the other way round
set earlier to date "Friday, November 9, 2007 11:00:00 AM"
set later to date "Friday, November 9, 2007 1:30:00 PM"
{later - earlier, earlier - later, (later - earlier) / hours}
-- expect: {9000, -9000, 2.5}
-- source: LG date (Operators)

-- test: setting the time past midnight keeps the day
set d to date "Friday, November 9, 2007"
set time of d to 12 * hours + 30 * minutes
{day of d, time string of d}
-- expect: {9, "12:30:00 PM"}
-- source: LG date (time is read/write)

-- test: current date is a date
class of (current date)
-- expect: date
-- source: LG current date

-- test: a date is no integer
(date "Friday, November 9, 2007") as integer
-- expect error -1700
-- source: LG date (Coercions Supported: text and list only)
