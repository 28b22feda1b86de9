#include "script/runtime/coercion.h"

#include "core/dates/date_parsing.h"
#include "core/dates/date_text.h"
#include "core/descriptor/real_format.h"
#include "core/descriptor/standard_terms.h"
#include "core/descriptor/text_encoding.h"
#include "core/descriptor/unit_types.h"
#include "script/runtime/errors.h"
#include "script/runtime/numeric.h"
#include "script/runtime/properties.h"
#include "script/runtime/value_class.h"
#include "script/text/character_spans.h"

namespace quorvik::script {

namespace {

// Lists nested deeper than this (or containing themselves) cannot be coerced: joining or
// unwrapping them would not end, or would exhaust the stack.
constexpr int kMaxNesting = 1000;

// Appends the text form of a value that is not a list; false when it has none.
bool appendScalarText(std::string& out, const Value& value) {
    switch (value.kind()) {
        case ValueKind::Boolean:
            out += value.asBoolean() ? "true" : "false";
            return true;
        case ValueKind::Integer:
            out += std::to_string(value.asInteger());
            return true;
        case ValueKind::Real:
            out += numbers::formatReal(value.asReal());
            return true;
        case ValueKind::Class:
        case ValueKind::Constant:
            out += terms::constantSourceText(value.asCode());
            return true;
        case ValueKind::Date:
            out += core::dates::dateText(core::dates::ScriptDate{value.asDateSeconds()});
            return true;
        case ValueKind::Measure:
            return appendScalarText(out, value.asMeasureNumber());
        case ValueKind::Text:
            out += value.asText();
            return true;
        case ValueKind::Nothing:
        case ValueKind::Null:
        case ValueKind::List:
        case ValueKind::Record:
        case ValueKind::Script:
        case ValueKind::Reference:
        case ValueKind::Handler:
            return false;
    }
    return false;
}

// Joins a list's items (nested lists flattened) with the first text item delimiter.
// Returns false when some item has no text form; errors only for runaway nesting.
ScriptResult<bool> appendListText(std::string& out, const ListObject& list,
                                  const std::string& delimiter, int depth) {
    if (depth > kMaxNesting) return stackOverflow();
    bool first = true;
    for (const Value& item : list.items) {
        if (!first) out += delimiter;
        first = false;
        if (item.kind() == ValueKind::List) {
            if (!TRY(appendListText(out, item.asList(), delimiter, depth + 1))) return false;
        } else if (!appendScalarText(out, item)) {
            return false;
        }
    }
    return true;
}

ScriptResult<Value> toInteger(const Value& value, FourCharCode type, const OperationContext& ctx) {
    switch (value.kind()) {
        case ValueKind::Measure:
            if (auto integer = toInteger(value.asMeasureNumber(), type, ctx)) return integer;
            break;
        case ValueKind::Integer:
            return value;
        case ValueKind::Real:
            if (auto integer = realToInteger(value.asReal())) return Value::integer(*integer);
            break;
        case ValueKind::Boolean:
            return Value::integer(value.asBoolean() ? 1 : 0);
        case ValueKind::Constant:
            // A month or a weekday counts from 1: January, Sunday.
            if (const auto month = monthOfConstant(value.asCode())) return Value::integer(*month);
            if (const auto day = weekdayOfConstant(value.asCode())) return Value::integer(*day);
            break;
        case ValueKind::Text:
            if (std::optional<Value> number = numberFromText(value.asText())) {
                if (number->kind() == ValueKind::Integer) return *number;
                if (auto integer = realToInteger(number->asReal())) return Value::integer(*integer);
            }
            break;
        default:
            break;
    }
    return cantMakeInto(value, type, ctx.display);
}

ScriptResult<Value> toReal(const Value& value, FourCharCode type, const OperationContext& ctx) {
    switch (value.kind()) {
        case ValueKind::Measure:
            return Value::real(value.asMeasureNumber().asNumber());
        case ValueKind::Integer:
        case ValueKind::Real:
            return Value::real(value.asNumber());
        case ValueKind::Text:
            if (std::optional<Value> number = numberFromText(value.asText())) {
                return Value::real(number->asNumber());
            }
            break;
        default:
            break;
    }
    return cantMakeInto(value, type, ctx.display);
}

ScriptResult<Value> toNumber(const Value& value, FourCharCode type, const OperationContext& ctx) {
    if (value.isNumber()) return value;
    if (value.kind() == ValueKind::Measure) return value.asMeasureNumber();
    if (value.kind() == ValueKind::Text) {
        if (std::optional<Value> number = numberFromText(value.asText())) return *number;
    }
    return cantMakeInto(value, type, ctx.display);
}

// A number or a text that spells one keeps its number in the unit; a measure converts to
// another unit of its category, giving a real.
ScriptResult<Value> toMeasure(const Value& value, const units::UnitType& unit,
                              const OperationContext& ctx) {
    switch (value.kind()) {
        case ValueKind::Integer:
        case ValueKind::Real:
            return Value::measure(unit.code, value);
        case ValueKind::Text:
            if (std::optional<Value> number = numberFromText(value.asText())) {
                return Value::measure(unit.code, *number);
            }
            break;
        case ValueKind::Measure: {
            const units::UnitType* from = units::findUnitType(value.asMeasureUnit());
            if (from == nullptr) break;
            if (from->code == unit.code) return value;
            const std::optional<double> converted =
                units::convertMeasure(value.asMeasureNumber().asNumber(), *from, unit);
            if (!converted) break;
            return Value::measure(unit.code, TRY(finiteReal(*converted)));
        }
        default:
            break;
    }
    return cantMakeInto(value, unit.code, ctx.display);
}

ScriptResult<Value> toBoolean(const Value& value, FourCharCode type, const OperationContext& ctx) {
    switch (value.kind()) {
        case ValueKind::Boolean:
            return value;
        case ValueKind::Integer:
            if (value.asInteger() == 0 || value.asInteger() == 1) {
                return Value::boolean(value.asInteger() == 1);
            }
            break;
        case ValueKind::Text:
            if (::quorvik::text::equalsIgnoringAsciiCase(value.asText(), "true"))
                return Value::boolean(true);
            if (::quorvik::text::equalsIgnoringAsciiCase(value.asText(), "false"))
                return Value::boolean(false);
            break;
        default:
            break;
    }
    return cantMakeInto(value, type, ctx.display);
}

ScriptResult<Value> toList(const Value& value) {
    if (value.kind() == ValueKind::List) return value;
    if (value.kind() == ValueKind::Record) {
        std::vector<Value> values;
        for (const RecordField& field : value.asRecord().fields)
            values.push_back(field.value);
        return Value::list(std::move(values));
    }
    return Value::list({value});
}

ScriptResult<Value> toDate(const Value& value, FourCharCode type, const OperationContext& ctx) {
    if (value.kind() == ValueKind::Date) return value;
    if (value.kind() == ValueKind::Text) {
        const core::dates::ScriptDate now =
            ctx.currentDate ? ctx.currentDate() : core::dates::currentDate();
        if (auto date = core::dates::parseDate(value.asText(), now)) {
            return Value::date(date->secondsSince1904);
        }
    }
    return cantMakeInto(value, type, ctx.display);
}

ScriptResult<Value> toCharacter(const Value& value, FourCharCode type,
                                const OperationContext& ctx) {
    if (value.kind() == ValueKind::Text && text::characterCount(value.asText()) == 1) {
        return value;
    }
    if (value.kind() != ValueKind::List && value.kind() != ValueKind::Record) {
        std::string scalar;
        if (value.kind() != ValueKind::Text && appendScalarText(scalar, value) &&
            text::characterCount(scalar) == 1) {
            return Value::text(std::move(scalar));
        }
    }
    return cantMakeInto(value, type, ctx.display);
}

// Coerces the value as it is; coerce() unwraps one-item lists first.
ScriptResult<Value> coerceDirect(const Value& value, FourCharCode type,
                                 const OperationContext& ctx) {
    if (isTextClass(type)) return Value::text(TRY(textOf(value, ctx, type)));
    if (type == class_code::kInteger) return toInteger(value, type, ctx);
    if (type == class_code::kReal) return toReal(value, type, ctx);
    if (type == class_code::kNumber) return toNumber(value, type, ctx);
    if (type == class_code::kBoolean) return toBoolean(value, type, ctx);
    if (type == class_code::kList) return toList(value);
    if (type == class_code::kDate) return toDate(value, type, ctx);
    if (type == class_code::kCharacter) return toCharacter(value, type, ctx);
    if (const units::UnitType* unit = units::findUnitType(type))
        return toMeasure(value, *unit, ctx);
    if (type == class_code::kRecord) {
        if (value.kind() == ValueKind::Record) return value;
        if (value.kind() == ValueKind::List && value.asList().items.empty()) {
            return Value::emptyRecord();
        }
        return cantMakeInto(value, type, ctx.display);
    }
    // Classes, constants, missing value, null, scripts and references only stay what they
    // are; no other value becomes one.
    if (value.kind() == ValueKind::Class && type == class_code::kMissingValue &&
        value.isMissingValue()) {
        return value;
    }
    if (isOfClass(value, type)) return value;
    return cantMakeInto(value, type, ctx.display);
}

}  // namespace

ScriptResult<std::string> textOf(const Value& value, const OperationContext& context,
                                 FourCharCode typeForMessages) {
    if (value.isNothing()) return noResult();
    std::string out;
    if (value.kind() == ValueKind::List) {
        const std::string delimiter =
            context.textItemDelimiters.empty() ? std::string() : context.textItemDelimiters[0];
        if (TRY(appendListText(out, value.asList(), delimiter, 0))) return out;
    } else if (appendScalarText(out, value)) {
        return out;
    }
    return cantMakeInto(value, typeForMessages, context.display);
}

ScriptResult<Value> coerce(const Value& value, FourCharCode type, const OperationContext& context) {
    if (value.isNothing()) return noResult();
    if (type == class_code::kAnything) return value;
    if (type == class_code::kList || isTextClass(type)) return coerceDirect(value, type, context);
    // A one-item list becomes whatever its item can become; the failure names the list.
    const Value* item = &value;
    for (int depth = 0; item->kind() == ValueKind::List && item->asList().items.size() == 1;
         ++depth) {
        if (depth > kMaxNesting) return stackOverflow();
        item = &item->asList().items[0];
    }
    if (item == &value) return coerceDirect(value, type, context);
    ScriptResult<Value> coerced = coerceDirect(*item, type, context);
    if (coerced || coerced.error().number != error_number::kCantMakeInto) return coerced;
    return cantMakeInto(value, type, context.display);
}

ScriptResult<Value> coerceToFirstOf(const Value& value, std::span<const FourCharCode> types,
                                    const OperationContext& context) {
    if (value.isNothing()) return noResult();
    for (FourCharCode type : types) {
        if (isOfClass(value, type)) return value;
    }
    std::optional<ScriptError> firstError;
    for (FourCharCode type : types) {
        ScriptResult<Value> coerced = coerce(value, type, context);
        if (coerced) return coerced;
        if (!firstError) firstError = std::move(coerced).error();
    }
    if (firstError) return *firstError;
    return cantMakeInto(value, class_code::kList, context.display);
}

ScriptResult<Value> numberOf(const Value& value, const OperationContext& context) {
    if (value.isNumber()) return value;
    return coerce(value, class_code::kNumber, context);
}

ScriptResult<int64_t> integerOf(const Value& value, const OperationContext& context) {
    const Value integer = TRY(coerce(value, class_code::kInteger, context));
    return integer.asInteger();
}

}  // namespace quorvik::script
