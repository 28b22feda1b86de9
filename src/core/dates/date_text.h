// A date as text, in US English (the reference locale), the way current systems show it:
//
//   date as text        "Tuesday, November 13, 2007 at 3:02:00 AM"
//   date string         "Tuesday, November 13, 2007"
//   short date string   "11/13/07"
//   time string         "3:02:00 AM"
//
// Midnight is 12:00:00 AM and noon 12:00:00 PM. A plain space separates the time from AM/PM
// (newer system formatters put a narrow no-break space there; date literals accept both).
// Years show in full, without padding, and astronomically below year 1 (0, -1, ...); the
// short date string shows the last two digits of the year's magnitude.
#pragma once

#include <string>

#include "core/dates/script_date.h"

namespace quorvik::core::dates {

std::string dateText(ScriptDate date);
std::string dateString(ScriptDate date);
std::string shortDateString(ScriptDate date);
std::string timeString(ScriptDate date);

}  // namespace quorvik::core::dates
