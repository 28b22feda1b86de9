// Builders and printers for the runtime's tests: values written compactly, and results
// reduced to one line ("{1, 2}" or "error -1728: Can’t get item 5 of {1, 2}.") so a table
// row states its expectation as the language would show it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/dates/script_date.h"
#include "script/runtime/display.h"
#include "script/runtime/operation_context.h"
#include "script/runtime/script_error.h"
#include "script/runtime/value.h"

namespace quorvik::script {

// gtest prints values in source form.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << sourceForm(value);
}

namespace testing_values {

inline Value integer(int64_t value) {
    return Value::integer(value);
}
inline Value real(double value) {
    return Value::real(value);
}
inline Value textValue(std::string utf8) {
    return Value::text(std::move(utf8));
}
inline Value boolean(bool value) {
    return Value::boolean(value);
}
inline Value classValue(FourCharCode code) {
    return Value::classCode(code);
}
inline Value constant(FourCharCode code) {
    return Value::constant(code);
}
inline Value list(std::initializer_list<Value> items) {
    return Value::list(std::vector<Value>(items));
}

inline RecordKey label(std::string spelling) {
    return RecordKey::label(std::move(spelling));
}
inline RecordKey code(FourCharCode keyword) {
    return RecordKey::code(keyword);
}

inline Value record(std::initializer_list<std::pair<RecordKey, Value>> fields) {
    Value result = Value::emptyRecord();
    for (const auto& [key, value] : fields)
        result.asRecord().set(key, value);
    return result;
}

// A date from its calendar fields; the tests use only valid ones.
inline Value date(int64_t year, int month, int day, int hours = 0, int minutes = 0,
                  int seconds = 0) {
    const auto made = core::dates::dateFromFields(year, month, day,
                                                  int64_t(hours) * 3600 + minutes * 60 + seconds);
    EXPECT_TRUE(made.has_value()) << year << "-" << month << "-" << day;
    return Value::date(made ? made->secondsSince1904 : 0);
}

// "error -1728: Can’t get item 5 of {1, 2}." for a failure.
inline std::string describeError(const ScriptError& error) {
    return "error " + std::to_string(error.number) + ": " + error.message;
}

// A result in source form, or its error.
inline std::string describe(const ScriptResult<Value>& result) {
    if (!result) return describeError(result.error());
    return sourceForm(*result);
}

template <typename T>
std::string describe(const ScriptResult<T>& result) {
    if (!result) return describeError(result.error());
    if constexpr (std::is_same_v<T, bool>) {
        return *result ? "true" : "false";
    } else {
        return std::to_string(*result);
    }
}

}  // namespace testing_values
}  // namespace quorvik::script
