#include "core/dates/date_text.h"

#include "core/dates/calendar_names.h"

namespace quorvik::core::dates {

namespace {

std::string twoDigits(int64_t value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string dateStringOf(const DateFields& fields) {
    std::string text(weekdayName(fields.weekday));
    text += ", ";
    text += monthName(fields.month);
    text += ' ';
    text += std::to_string(fields.day);
    text += ", ";
    text += std::to_string(fields.year);
    return text;
}

std::string timeStringOf(const DateFields& fields) {
    const int hourOnClock = fields.hours % 12 == 0 ? 12 : fields.hours % 12;
    std::string text = std::to_string(hourOnClock);
    text += ':';
    text += twoDigits(fields.minutes);
    text += ':';
    text += twoDigits(fields.seconds);
    text += fields.hours < 12 ? " AM" : " PM";
    return text;
}

}  // namespace

std::string dateText(ScriptDate date) {
    const DateFields fields = fieldsOf(date);
    return dateStringOf(fields) + " at " + timeStringOf(fields);
}

std::string dateString(ScriptDate date) {
    return dateStringOf(fieldsOf(date));
}

std::string shortDateString(ScriptDate date) {
    const DateFields fields = fieldsOf(date);
    const int64_t yearInCentury = (fields.year < 0 ? -fields.year : fields.year) % 100;
    return std::to_string(fields.month) + '/' + std::to_string(fields.day) + '/' +
           twoDigits(yearInCentury);
}

std::string timeString(ScriptDate date) {
    return timeStringOf(fieldsOf(date));
}

}  // namespace quorvik::core::dates
