#include "core/dates/calendar_names.h"

#include <array>

#include "core/base/ascii.h"

namespace quorvik::core::dates {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Longer abbreviations people write besides the three-letter ones.
struct Abbreviation {
    std::string_view word;
    int number;
};
constexpr Abbreviation kMonthAbbreviations[] = {{"sept", 9}};
constexpr Abbreviation kWeekdayAbbreviations[] = {{"tues", 3}, {"thur", 5}, {"thurs", 5}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

template <size_t N, size_t M>
std::optional<int> lookUp(std::string_view word, const std::array<std::string_view, N>& names,
                          const Abbreviation (&abbreviations)[M]) {
    for (size_t i = 0; i < N; ++i) {
        if (equalsIgnoringCase(word, names[i]) || equalsIgnoringCase(word, names[i].substr(0, 3)))
            return static_cast<int>(i) + 1;
    }
    for (const Abbreviation& abbreviation : abbreviations) {
        if (equalsIgnoringCase(word, abbreviation.word)) return abbreviation.number;
    }
    return std::nullopt;
}

}  // namespace

std::string_view monthName(int month) {
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view{};
}

std::string_view weekdayName(int weekday) {
    return weekday >= 1 && weekday <= 7 ? kWeekdayNames[weekday - 1] : std::string_view{};
}

std::optional<int> monthNamed(std::string_view word) {
    return lookUp(word, kMonthNames, kMonthAbbreviations);
}

std::optional<int> weekdayNamed(std::string_view word) {
    return lookUp(word, kWeekdayNames, kWeekdayAbbreviations);
}

}  // namespace quorvik::core::dates
