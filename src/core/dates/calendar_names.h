// English names of months and weekdays: the names date text shows, and the words a date
// literal may use for them.
#pragma once

#include <optional>
#include <string_view>

namespace quorvik::core::dates {

// "January" for 1 through "December" for 12; empty for any other number.
std::string_view monthName(int month);

// "Sunday" for 1 through "Saturday" for 7; empty for any other number.
std::string_view weekdayName(int weekday);

// The month a word names, in any letter case: the full name, its first three letters, or
// "Sept". Nothing for any other word.
std::optional<int> monthNamed(std::string_view word);

// The weekday a word names, in any letter case: the full name, its first three letters, or
// "Tues", "Thur", "Thurs". Nothing for any other word.
std::optional<int> weekdayNamed(std::string_view word);

}  // namespace quorvik::core::dates
