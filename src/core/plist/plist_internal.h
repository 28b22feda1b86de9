// What the property list readers and the XML writer share: the readers of the two forms,
// which readPropertyList chooses between, the excerpts of input that error messages
// quote, and the calendar arithmetic of dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/plist/property_list.h"

namespace quorvik::plist::detail {

// The XML form, from its text already decoded to UTF-8.
Result<Value> readXmlPropertyList(std::string_view text);

// The binary form, from a file that starts with "bplist00".
Result<Value> readBinaryPropertyList(std::string_view bytes);

// A piece of the input for an error message: at most 40 bytes, on one line, with control
// characters shown as \xNN.
std::string excerpt(std::string_view text);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
constexpr int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int64_t year, month, day;
};

constexpr CivilDate civilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

inline constexpr int64_t kSecondsPerDay = 86400;
inline constexpr int64_t kReferenceDay = daysFromCivil(2001, 1, 1);

// 10^n - digits, as n digits: the fraction that adds up to one second with `digits`.
// `digits` is not all zeros.
inline std::string decimalComplement(std::string digits) {
    size_t last = digits.find_last_not_of('0');
    for (size_t i = 0; i < last; ++i)
        digits[i] = char('9' - (digits[i] - '0'));
    digits[last] = char('0' + (10 - (digits[last] - '0')));
    return digits;
}

}  // namespace quorvik::plist::detail
