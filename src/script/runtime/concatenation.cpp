#include "script/runtime/concatenation.h"

#include <charconv>

#include "script/runtime/coercion.h"
#include "script/runtime/errors.h"
#include "script/runtime/value_class.h"

namespace quorvik::script {

namespace {

void appendItems(std::vector<Value>& items, const Value& operand) {
    if (operand.kind() == ValueKind::List) {
        const std::vector<Value>& source = operand.asList().items;
        items.insert(items.end(), source.begin(), source.end());
    } else if (operand.kind() == ValueKind::Record) {
        for (const RecordField& field : operand.asRecord().fields)
            items.push_back(field.value);
    } else {
        items.push_back(operand);
    }
}

bool isEmptyList(const Value& value) {
    return value.kind() == ValueKind::List && value.asList().items.empty();
}

Value copyOfRecord(const RecordObject& record) {
    auto* copy = new RecordObject();
    copy->fields = record.fields;
    return Value::object(copy);
}

ScriptResult<Value> mergeRecords(const Value& left, const Value& right,
                                 const OperationContext& context) {
    if (isEmptyList(right)) return copyOfRecord(left.asRecord());
    if (right.kind() != ValueKind::Record) {
        return cantMakeInto(right, class_code::kRecord, context.display);
    }
    Value merged = copyOfRecord(left.asRecord());
    RecordObject& fields = merged.asRecord();
    for (const RecordField& field : right.asRecord().fields) {
        if (fields.find(field.key) == nullptr) fields.fields.push_back(field);
    }
    return merged;
}

}  // namespace

ScriptResult<Value> concatenate(const Value& left, const Value& right,
                                const OperationContext& context) {
    if (left.isNothing() || right.isNothing()) return noResult();
    if (left.kind() == ValueKind::Text) {
        const std::string tail = TRY(textOf(right, context, class_code::kUnicodeText));
        return Value::text(left.asText() + tail);
    }
    if (left.kind() == ValueKind::Record) return mergeRecords(left, right, context);
    if (isEmptyList(left) && right.kind() == ValueKind::Record) {
        return copyOfRecord(right.asRecord());
    }
    std::vector<Value> items;
    appendItems(items, left);
    appendItems(items, right);
    return Value::list(std::move(items));
}

ScriptResult<Value> concatenate(Value&& left, const Value& right, const OperationContext& context) {
    if (left.kind() != ValueKind::Text || left.heapObject()->referenceCount() != 1 ||
        right.isNothing()) {
        return concatenate(static_cast<const Value&>(left), right, context);
    }
    // The text has one owner: append to it. Texts and integers, the usual pieces, go
    // straight in; anything else through its text form.
    std::string& text = left.textObject().mutableUtf8();
    if (right.kind() == ValueKind::Text) {
        text += right.asText();
    } else if (right.kind() == ValueKind::Integer) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, right.asInteger());
        text.append(digits, written.ptr);
    } else {
        text += TRY(textOf(right, context, class_code::kUnicodeText));
    }
    return std::move(left);
}

}  // namespace quorvik::script
