#include "script/engine/script_object.h"

#include <unordered_set>

namespace quorvik::script {

ScriptObject::~ScriptObject() {
    if (unit && unit->topLevel == this) unit->topLevel = nullptr;
}

void ScriptObject::forEachValue(ValueVisitor& visitor) {
    for (Value& property : properties)
        visitor.visit(property);
    visitor.visit(parent);
}

const ast::Handler* ScriptObject::findHandler(std::string_view folded) const {
    if (folded == "run" && declaration->hasRunHandler) return &declaration->run;
    for (const ast::Handler& handler : declaration->handlers) {
        if (handler.name.folded == folded) return &handler;
    }
    return nullptr;
}

int ScriptObject::propertySlot(std::string_view folded) const {
    const auto& names = declaration->propertyNames;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].folded == folded) return int(i);
    }
    return -1;
}

namespace {

// Only these can point back at what holds them; texts, numbers and dates stay where they
// are and go with their container.
[[gnu::always_inline]] inline bool canHoldValues(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Script:
        case ValueKind::List:
        case ValueKind::Record:
        case ValueKind::Reference:
        case ValueKind::Handler:
            return true;
        default:
            return false;
    }
}

[[gnu::always_inline]] inline void moveOut(Value& value, std::vector<Value>& pending) {
    if (canHoldValues(value)) pending.push_back(std::move(value));
}

}  // namespace

void takeApart(std::vector<Value> pending) {
    std::unordered_set<const HeapObject*> seen;
    while (!pending.empty()) {
        Value value = std::move(pending.back());
        pending.pop_back();
        const HeapObject* object = value.heapObject();
        if (!object || !seen.insert(object).second) continue;
        switch (value.kind()) {
            case ValueKind::Script: {
                ScriptObject& script = asScriptObject(value);
                for (Value& property : script.properties)
                    moveOut(property, pending);
                moveOut(script.parent, pending);
                break;
            }
            case ValueKind::List:
                for (Value& item : value.asList().items)
                    moveOut(item, pending);
                break;
            case ValueKind::Record:
                for (RecordField& field : value.asRecord().fields)
                    moveOut(field.value, pending);
                break;
            case ValueKind::Reference:
                moveOut(asReferenceObject(value).container, pending);
                break;
            case ValueKind::Handler:
                moveOut(asHandlerObject(value).me, pending);
                moveOut(asHandlerObject(value).owner, pending);
                break;
            default:
                break;
        }
    }
}

}  // namespace quorvik::script
