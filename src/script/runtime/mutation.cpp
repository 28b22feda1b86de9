#include "script/runtime/mutation.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "script/runtime/display.h"
#include "script/runtime/errors.h"
#include "script/runtime/record_fields.h"

namespace quorvik::script {

ScriptResult<void> setElement(const Value& list, int64_t index, Value newValue,
                              const DisplayHooks& hooks) {
    if (list.kind() == ValueKind::List) {
        std::vector<Value>& items = list.asList().items;
        const auto count = int64_t(items.size());
        if (index > 0 && index <= count) {
            items[size_t(index - 1)] = std::move(newValue);
            return {};
        }
        if (index < 0 && index >= -count) {
            items[size_t(count + index)] = std::move(newValue);
            return {};
        }
    }
    return cantSet(specifierOf("item " + std::to_string(index), list, hooks), newValue, hooks);
}

void insertAtBeginning(ListObject& list, Value newValue) {
    list.items.insert(list.items.begin(), std::move(newValue));
}

void insertAtEnd(ListObject& list, Value newValue) {
    list.items.push_back(std::move(newValue));
}

ScriptResult<void> setRecordField(const Value& record, const RecordKey& key, Value newValue,
                                  const DisplayHooks& hooks) {
    if (record.kind() == ValueKind::Record) {
        if (Value* field = findRecordField(record.asRecord(), key)) {
            *field = std::move(newValue);
            return {};
        }
    }
    return cantSet(specifierOf(labelSourceForm(key), record, hooks), newValue, hooks);
}

Value deepCopy(const Value& value) {
    // Iterative, with a table of the copies made so far: nesting depth costs no stack, and
    // lists and records shared or containing themselves keep their shape.
    std::unordered_map<const HeapObject*, Value> copies;
    std::vector<std::pair<Value, Value>> pending;  // (original, its unfilled copy)

    auto copyOf = [&](const Value& original) -> Value {
        if (original.kind() != ValueKind::List && original.kind() != ValueKind::Record) {
            return original;
        }
        if (auto found = copies.find(original.heapObject()); found != copies.end()) {
            return found->second;
        }
        Value copy = original.kind() == ValueKind::List ? Value::list() : Value::emptyRecord();
        copies.emplace(original.heapObject(), copy);
        pending.emplace_back(original, copy);
        return copy;
    };

    Value root = copyOf(value);
    while (!pending.empty()) {
        auto [original, copy] = std::move(pending.back());
        pending.pop_back();
        if (original.kind() == ValueKind::List) {
            std::vector<Value>& items = copy.asList().items;
            items.reserve(original.asList().items.size());
            for (const Value& item : original.asList().items)
                items.push_back(copyOf(item));
        } else {
            std::vector<RecordField>& fields = copy.asRecord().fields;
            fields.reserve(original.asRecord().fields.size());
            for (const RecordField& field : original.asRecord().fields) {
                fields.push_back(RecordField{field.key, copyOf(field.value)});
            }
        }
    }
    return root;
}

}  // namespace quorvik::script
