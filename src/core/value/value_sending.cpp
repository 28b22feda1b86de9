// ScriptValue -> Descriptor.
#include "core/descriptor/descriptor_coercion.h"
#include "core/descriptor/flatten.h"
#include "core/value/value_conversion.h"

namespace quorvik {

namespace {

using namespace desc;

std::optional<Descriptor> sendAt(const ScriptValue& value, size_t depth);

FourCharCode sentType(NumberKind kind) {
    switch (kind) {
        case NumberKind::Boolean:
        case NumberKind::Int16:
            return kTypeSInt16;
        case NumberKind::Int32:
            return kTypeSInt32;
        case NumberKind::UInt32:
            return kTypeUInt32;
        case NumberKind::Int64:
            return kTypeSInt64;
        case NumberKind::Float32:
            return kTypeFloat32;
        case NumberKind::Float64:
        case NumberKind::Decimal:
            return kTypeFloat64;
    }
    return kTypeFloat64;
}

// A number goes out as the type of its storage kind, coerced from its value. Integers are
// coerced from an exact 64-bit integer rather than through a 64-bit real, which would
// change integers beyond 2^53 and fail for the largest 64-bit ones.
std::optional<Descriptor> sendNumber(const Number& number) {
    const FourCharCode type = sentType(number.kind());
    const Descriptor value = number.isReal() ? Descriptor::ofFloat64(number.asDouble())
                                             : Descriptor::ofInt64(number.asInt64());
    return coerce::toType(value, type);
}

std::optional<Descriptor> sendListAt(const ScriptList& list, size_t depth) {
    Descriptor descriptor = Descriptor::emptyList();
    for (const ScriptValue& item : list) {
        auto sent = sendAt(item, depth + 1);
        if (!sent) return std::nullopt;
        descriptor.appendItem(std::move(*sent));
    }
    return descriptor;
}

// Code keys go out as the record's keyword fields, text keys as its user-field list after
// them, as scripts send records.
std::optional<Descriptor> sendRecordAt(const ScriptRecord& record, size_t depth) {
    Descriptor descriptor = Descriptor::emptyRecord();
    Descriptor userFields = Descriptor::emptyList();
    for (const auto& entry : record) {
        if (const std::string* label = entry.key.labelText()) {
            auto sent = sendAt(entry.value, depth + 2);
            if (!sent) return std::nullopt;
            userFields.appendItem(Descriptor::ofText(*label));
            userFields.appendItem(std::move(*sent));
            continue;
        }
        const FourCharCode code = *entry.key.codeValue();
        if (code == kKeyUserRecordFields) return std::nullopt;  // it would read as user fields
        auto sent = sendAt(entry.value, depth + 1);
        if (!sent) return std::nullopt;
        descriptor.appendNewField(code, std::move(*sent));
    }
    if (userFields.count() > 0)
        descriptor.appendNewField(kKeyUserRecordFields, std::move(userFields));
    return descriptor;
}

std::optional<Descriptor> sendAt(const ScriptValue& value, size_t depth) {
    if (depth > kMaxNestingDepth) return std::nullopt;
    switch (value.kind()) {
        case ScriptValue::Kind::Text:
            return Descriptor::ofText(*value.text());
        case ScriptValue::Kind::Number:
            return sendNumber(*value.number());
        case ScriptValue::Kind::List:
            return sendListAt(*value.list(), depth);
        case ScriptValue::Kind::Record:
            return sendRecordAt(*value.record(), depth);
        case ScriptValue::Kind::Constant:
            return Descriptor::ofTypeCode(*value.constant());
        case ScriptValue::Kind::Null:
            return descriptorWithNull();
    }
    return std::nullopt;
}

}  // namespace

std::optional<Descriptor> sendValue(const ScriptValue& value) {
    return sendAt(value, 0);
}

std::optional<Descriptor> sendRecord(const ScriptRecord& record) {
    return sendRecordAt(record, 0);
}

std::optional<Descriptor> sendList(const ScriptList& list) {
    return sendListAt(list, 0);
}

Descriptor descriptorWithNull() {
    return Descriptor::null();
}

}  // namespace quorvik
