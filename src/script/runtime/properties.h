// Properties of values and fields of records.
//
//   every value        class ('pcls'; a record's own class field when it has one),
//                      contents ('pcnt': the value itself, references being resolved by
//                      the evaluator before they get here)
//   text               length, id, quoted form
//   list               length, rest, reverse
//   record             its own field of the property, before anything else: the keyword
//                      field, or else the user field labelled with the term (|name| for
//                      `name`, see record_fields.h); length (the number of fields)
//   date               year, month (a constant), day, weekday (a constant), hours,
//                      minutes, seconds, time, date string, time string, short date string
// Anything else fails with -1728 "Can’t get rest of {}.".
#pragma once

#include <optional>

#include "core/base/four_char_code.h"
#include "script/runtime/operation_context.h"
#include "script/runtime/script_error.h"
#include "script/runtime/value.h"

namespace quorvik::script {

// Property codes of the language's values that the vocabulary lists under no term.
namespace property_code {
inline constexpr FourCharCode kClass = "pcls"_4cc;
inline constexpr FourCharCode kContents = "pcnt"_4cc;
inline constexpr FourCharCode kLength = "leng"_4cc;
inline constexpr FourCharCode kRest = "rest"_4cc;
inline constexpr FourCharCode kReverse = "rvse"_4cc;
inline constexpr FourCharCode kId = "ID  "_4cc;
inline constexpr FourCharCode kQuotedForm = "strq"_4cc;
inline constexpr FourCharCode kYear = "year"_4cc;
inline constexpr FourCharCode kMonth = "mnth"_4cc;
inline constexpr FourCharCode kDay = "day "_4cc;
inline constexpr FourCharCode kWeekday = "wkdy"_4cc;
inline constexpr FourCharCode kHours = "hour"_4cc;
inline constexpr FourCharCode kMinutes = "min "_4cc;
inline constexpr FourCharCode kSeconds = "scnd"_4cc;
inline constexpr FourCharCode kTime = "time"_4cc;
inline constexpr FourCharCode kDateString = "dstr"_4cc;
inline constexpr FourCharCode kTimeString = "tstr"_4cc;
inline constexpr FourCharCode kShortDateString = "shdt"_4cc;
}  // namespace property_code

// The month a constant names (January is 1), or nothing for any other constant.
std::optional<int> monthOfConstant(FourCharCode code);
// The day of the week a constant names (Sunday is 1), or nothing for any other constant.
std::optional<int> weekdayOfConstant(FourCharCode code);

ScriptResult<Value> propertyOf(const Value& value, FourCharCode property,
                               const OperationContext& context);

// A record's field (as findRecordField finds it): -1728 "Can’t get name of {a:1}." when the
// record has none under the key.
ScriptResult<Value> recordField(const Value& record, const RecordKey& key,
                                const OperationContext& context);

// A property's name in messages: "length", "quoted form", "hours", or «class xxxx».
std::string propertyTerm(FourCharCode property);

}  // namespace quorvik::script
