// Script objects and references: the two kinds of runtime value that belong to the
// evaluator rather than to the value operations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/runtime/elements.h"
#include "script/runtime/value.h"
#include "script/syntax/ast.h"

namespace quorvik::script {

// What a compiled script's objects share: the syntax tree they run (kept alive while any
// of them lives) and the script's global variables.
struct ScriptUnit {
    std::string source;
    std::shared_ptr<ast::ScriptDecl> top;
    std::vector<Value> globals;  // slots of top->globalNames
    // The top-level script object, while it lives (it clears this when it goes).
    class ScriptObject* topLevel = nullptr;
};

// A script object: the top-level script, or one made by `script Name … end script`.
class ScriptObject final : public TrackedObject {
  public:
    ScriptObject(std::shared_ptr<ScriptUnit> owningUnit, const ast::ScriptDecl* scriptDeclaration)
        : TrackedObject(ValueKind::Script),
          unit(std::move(owningUnit)),
          declaration(scriptDeclaration),
          properties(scriptDeclaration->propertyNames.size()) {}
    ~ScriptObject() override;
    // The properties and the parent. The unit's globals are not the object's: the collector
    // takes them as held from outside.
    void forEachValue(ValueVisitor& visitor) override;

    std::shared_ptr<ScriptUnit> unit;
    const ast::ScriptDecl* declaration;
    std::vector<Value> properties;  // slots of declaration->propertyNames
    Value parent;                   // Nothing: no parent script

    const ast::Handler* findHandler(std::string_view folded) const;
    // The property slot of a name, or -1.
    int propertySlot(std::string_view folded) const;
};

// A reference: to an element (`item 2 of L`, as `repeat with x in L` and `a reference to`
// make them), to a record's field (`price of rec`), or to a script object's property or a
// global of its script (`counter of «script»`). Operators look through it to what it names;
// `=` does not. Only element references have a list as their container, so a list container
// alone marks the fast path of list items.
class ReferenceObject final : public TrackedObject {
  public:
    enum class Form : uint8_t {
        Element,   // elementClass `index` of the container
        Field,     // the field `key` of the container, a record
        Property,  // property slot `index` of the container, a script object
        Global,    // global slot `index` of the container's script
    };

    ReferenceObject(Value referencedContainer, ElementClass referencedClass,
                    int64_t referencedIndex)
        : TrackedObject(ValueKind::Reference),
          container(std::move(referencedContainer)),
          elementClass(referencedClass),
          index(referencedIndex) {}
    void forEachValue(ValueVisitor& visitor) override { visitor.visit(container); }
    ReferenceObject(Value record, RecordKey fieldKey)
        : TrackedObject(ValueKind::Reference),
          container(std::move(record)),
          form(Form::Field),
          key(std::make_unique<const RecordKey>(std::move(fieldKey))) {}
    // A Property or Global reference.
    ReferenceObject(Form slotForm, Value script, int64_t slot)
        : TrackedObject(ValueKind::Reference),
          container(std::move(script)),
          form(slotForm),
          index(slot) {}

    Value container;
    Form form = Form::Element;
    ElementClass elementClass = ElementClass::Item;
    int64_t index = 0;
    std::unique_ptr<const RecordKey> key;  // Field only
};

// A handler as a value: `set f to someHandler` and `f()` later runs it with `me` the script
// it was taken from.
class HandlerObject final : public TrackedObject {
  public:
    HandlerObject(Value takenFrom, Value declaredIn, const ast::Handler* heldHandler)
        : TrackedObject(ValueKind::Handler),
          me(std::move(takenFrom)),
          owner(std::move(declaredIn)),
          handler(heldHandler) {}
    void forEachValue(ValueVisitor& visitor) override {
        visitor.visit(me);
        visitor.visit(owner);
    }

    Value me;     // the script object the handler was taken from
    Value owner;  // the script object (on me's parent chain) that declares it
    const ast::Handler* handler;
};

// Script objects point at one another (a parent, a property holding `me`, a global holding
// a script object), and reference counts never free such cycles. This lets go of every
// property, parent, item and field reachable from the roots that can hold values itself (a
// script, list, record or reference), once each, so that the cycles among them are freed
// at once when a script goes; the cycle collector frees those that runs drop.
void takeApart(std::vector<Value> roots);

inline ScriptObject& asScriptObject(const Value& value) {
    return static_cast<ScriptObject&>(*value.heapObject());
}

inline HandlerObject& asHandlerObject(const Value& value) {
    return static_cast<HandlerObject&>(*value.heapObject());
}

inline ReferenceObject& asReferenceObject(const Value& value) {
    return static_cast<ReferenceObject&>(*value.heapObject());
}

}  // namespace quorvik::script
