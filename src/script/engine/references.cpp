#include "script/engine/references.h"

#include "script/runtime/display.h"
#include "script/runtime/elements.h"
#include "script/runtime/errors.h"
#include "script/runtime/mutation.h"
#include "script/runtime/properties.h"

namespace quorvik::script {

namespace {

using Form = ReferenceObject::Form;

// The slot a Property or Global reference names, with its name; nullptr when the
// container is no script object.
Value* slotOf(const ReferenceObject& reference, const Value& container, std::string& name) {
    if (container.kind() != ValueKind::Script) return nullptr;
    ScriptObject& script = asScriptObject(container);
    const auto slot = size_t(reference.index);
    if (reference.form == Form::Property) {
        name = script.declaration->propertyNames[slot].spelling;
        return &script.properties[slot];
    }
    name = script.unit->top->globalNames[slot].spelling;
    return &script.unit->globals[slot];
}

ScriptError notDefined(const std::string& name) {
    return ScriptError{.number = error_number::kUndefinedVariable,
                       .message = "The variable " + name + " is not defined."};
}

}  // namespace

ScriptResult<Value> referencedValue(const ReferenceObject& reference, const Value& container,
                                    const OperationContext& context) {
    switch (reference.form) {
        case Form::Element:
            return elementAt(container, reference.elementClass, reference.index, context);
        case Form::Field:
            return recordField(container, *reference.key, context);
        case Form::Property:
        case Form::Global: {
            std::string name;
            const Value* slot = slotOf(reference, container, name);
            if (!slot) break;
            if (slot->isNothing()) return notDefined(name);
            return *slot;
        }
    }
    return cantGet(referenceSpecifier(reference, sourceForm(container, context.display)));
}

ScriptResult<void> setReferencedValue(const ReferenceObject& reference, const Value& container,
                                      Value newValue, const OperationContext& context) {
    switch (reference.form) {
        case Form::Element:
            if (reference.elementClass != ElementClass::Item) break;
            return setElement(container, reference.index, std::move(newValue), context.display);
        case Form::Field:
            return setRecordField(container, *reference.key, std::move(newValue), context.display);
        case Form::Property:
        case Form::Global: {
            std::string name;
            Value* slot = slotOf(reference, container, name);
            if (!slot) break;
            *slot = std::move(newValue);
            return {};
        }
    }
    return cantSet(referenceSpecifier(reference, sourceForm(container, context.display)), newValue,
                   context.display);
}

std::string referenceSpecifier(const ReferenceObject& reference,
                               const std::string& containerSource) {
    std::string name;
    switch (reference.form) {
        case Form::Element:
            name = std::string(elementName(reference.elementClass)) + " " +
                   std::to_string(reference.index);
            break;
        case Form::Field:
            name = labelSourceForm(*reference.key);
            break;
        case Form::Property:
        case Form::Global:
            slotOf(reference, reference.container, name);
            break;
    }
    return name + " of " + containerSource;
}

}  // namespace quorvik::script
