#include "core/value/value_description.h"

#include <ostream>

#include "core/descriptor/real_format.h"
#include "core/descriptor/source_text.h"
#include "core/descriptor/standard_terms.h"

namespace quorvik {

namespace {

void appendValue(std::string& out, const ScriptValue& value);

void appendLabel(std::string& out, const RecordKey& key) {
    if (const FourCharCode* code = key.codeValue()) {
        out += terms::propertySourceText(*code);
        return;
    }
    out += source::userLabelText(*key.labelText());
}

void appendNumber(std::string& out, const Number& number) {
    switch (number.kind()) {
        case NumberKind::Boolean:
            out += number.asInt64() != 0 ? "true" : "false";
            return;
        case NumberKind::Int16:
        case NumberKind::Int32:
        case NumberKind::UInt32:
        case NumberKind::Int64:
            out += std::to_string(number.asInt64());
            return;
        case NumberKind::Float32:
            out += numbers::formatReal(number.asDouble(), 7);
            return;
        case NumberKind::Float64:
        case NumberKind::Decimal:
            out += numbers::formatReal(number.asDouble());
            return;
    }
}

void appendRecord(std::string& out, const ScriptRecord& record) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : record) {
        if (!first) out += ", ";
        first = false;
        appendLabel(out, key);
        out += ':';
        appendValue(out, value);
    }
    out += '}';
}

void appendValue(std::string& out, const ScriptValue& value) {
    switch (value.kind()) {
        case ScriptValue::Kind::Text:
            source::appendQuotedText(out, *value.text());
            return;
        case ScriptValue::Kind::Number:
            appendNumber(out, *value.number());
            return;
        case ScriptValue::Kind::List: {
            out += '{';
            bool first = true;
            for (const ScriptValue& item : *value.list()) {
                if (!first) out += ", ";
                first = false;
                appendValue(out, item);
            }
            out += '}';
            return;
        }
        case ScriptValue::Kind::Record:
            appendRecord(out, *value.record());
            return;
        case ScriptValue::Kind::Constant:
            out += terms::constantSourceText(*value.constant());
            return;
        case ScriptValue::Kind::Null:
            out += "null";
            return;
    }
}

}  // namespace

std::string sourceText(const ScriptValue& value) {
    std::string out;
    appendValue(out, value);
    return out;
}

std::string sourceText(const ScriptRecord& record) {
    std::string out;
    appendRecord(out, record);
    return out;
}

std::string description(const ScriptValue& value) {
    if (const std::string* text = value.text()) return *text;
    return sourceText(value);
}

void PrintTo(const ScriptValue& value, std::ostream* out) {
    *out << sourceText(value);
}

void PrintTo(const ScriptRecord& record, std::ostream* out) {
    *out << sourceText(record);
}

}  // namespace quorvik
