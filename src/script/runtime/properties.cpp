#include "script/runtime/properties.h"

#include <algorithm>

#include "core/dates/date_text.h"
#include "core/dates/script_date.h"
#include "core/descriptor/standard_terms.h"
#include "script/runtime/display.h"
#include "script/runtime/errors.h"
#include "script/runtime/record_fields.h"
#include "script/runtime/text_builtins.h"
#include "script/runtime/value_class.h"
#include "script/text/character_spans.h"

namespace quorvik::script {

namespace {

constexpr FourCharCode kMonthConstants[] = {"jan "_4cc, "feb "_4cc, "mar "_4cc, "apr "_4cc,
                                            "may "_4cc, "jun "_4cc, "jul "_4cc, "aug "_4cc,
                                            "sep "_4cc, "oct "_4cc, "nov "_4cc, "dec "_4cc};
constexpr FourCharCode kWeekdayConstants[] = {"sun "_4cc, "mon "_4cc, "tue "_4cc, "wed "_4cc,
                                              "thu "_4cc, "fri "_4cc, "sat "_4cc};

ScriptError noSuchProperty(const Value& value, FourCharCode property,
                           const OperationContext& context) {
    return cantGet(specifierOf(propertyTerm(property), value, context.display));
}

std::optional<Value> dateProperty(core::dates::ScriptDate date, FourCharCode property) {
    const core::dates::DateFields fields = core::dates::fieldsOf(date);
    if (property == property_code::kYear) return Value::integer(fields.year);
    if (property == property_code::kMonth)
        return Value::constant(kMonthConstants[fields.month - 1]);
    if (property == property_code::kDay) return Value::integer(fields.day);
    if (property == property_code::kWeekday) {
        return Value::constant(kWeekdayConstants[fields.weekday - 1]);
    }
    if (property == property_code::kHours) return Value::integer(fields.hours);
    if (property == property_code::kMinutes) return Value::integer(fields.minutes);
    if (property == property_code::kSeconds) return Value::integer(fields.seconds);
    if (property == property_code::kTime) return Value::integer(fields.secondsSinceMidnight());
    if (property == property_code::kDateString) return Value::text(core::dates::dateString(date));
    if (property == property_code::kTimeString) return Value::text(core::dates::timeString(date));
    if (property == property_code::kShortDateString) {
        return Value::text(core::dates::shortDateString(date));
    }
    return std::nullopt;
}

std::optional<Value> listProperty(const Value& list, FourCharCode property) {
    const std::vector<Value>& items = list.asList().items;
    if (property == property_code::kLength) return Value::integer(int64_t(items.size()));
    if (property == property_code::kReverse) {
        return Value::list(std::vector<Value>(items.rbegin(), items.rend()));
    }
    if (property == property_code::kRest && !items.empty()) {
        return Value::list(std::vector<Value>(items.begin() + 1, items.end()));
    }
    return std::nullopt;
}

std::optional<Value> textProperty(const Value& text, FourCharCode property) {
    if (property == property_code::kLength) {
        return Value::integer(int64_t(text::characterCount(text.asText())));
    }
    if (property == property_code::kId) return idOf(text.asText());
    if (property == property_code::kQuotedForm) return Value::text(quotedForm(text.asText()));
    return std::nullopt;
}

}  // namespace

std::string propertyTerm(FourCharCode property) {
    if (terms::findByCode(property, terms::TermKind::Property) == nullptr) {
        if (property == property_code::kHours) return "hours";
        if (property == property_code::kMinutes) return "minutes";
        if (property == property_code::kSeconds) return "seconds";
        if (property == property_code::kShortDateString) return "short date string";
    }
    return terms::propertySourceText(property);
}

std::optional<int> monthOfConstant(FourCharCode code) {
    for (size_t i = 0; i < std::size(kMonthConstants); ++i) {
        if (kMonthConstants[i] == code) return int(i + 1);
    }
    return std::nullopt;
}

std::optional<int> weekdayOfConstant(FourCharCode code) {
    for (size_t i = 0; i < std::size(kWeekdayConstants); ++i) {
        if (kWeekdayConstants[i] == code) return int(i + 1);
    }
    return std::nullopt;
}

ScriptResult<Value> propertyOf(const Value& value, FourCharCode property,
                               const OperationContext& context) {
    if (value.isNothing()) return noResult();
    if (value.kind() == ValueKind::Record) {
        const Value* own = findRecordField(value.asRecord(), RecordKey::code(property));
        if (own) return *own;
        if (property == property_code::kLength) {
            return Value::integer(int64_t(value.asRecord().fields.size()));
        }
    }
    if (property == property_code::kClass) return Value::classCode(classOf(value));
    if (property == property_code::kContents) return value;

    std::optional<Value> found;
    switch (value.kind()) {
        case ValueKind::Text:
            found = textProperty(value, property);
            break;
        case ValueKind::List:
            found = listProperty(value, property);
            break;
        case ValueKind::Date:
            found = dateProperty(core::dates::ScriptDate{value.asDateSeconds()}, property);
            break;
        default:
            break;
    }
    if (found) return *found;
    return noSuchProperty(value, property, context);
}

ScriptResult<Value> recordField(const Value& record, const RecordKey& key,
                                const OperationContext& context) {
    if (record.kind() == ValueKind::Record) {
        if (const Value* field = findRecordField(record.asRecord(), key)) return *field;
    }
    return cantGet(specifierOf(labelSourceForm(key), record, context.display));
}

}  // namespace quorvik::script
