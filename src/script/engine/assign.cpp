// Assignment: set and copy to variables, elements, properties and patterns.
#include "core/dates/date_properties.h"
#include "script/engine/frame.h"
#include "script/engine/interpreter.h"
#include "script/engine/references.h"
#include "script/runtime/coercion.h"
#include "script/runtime/elements.h"
#include "script/runtime/errors.h"
#include "script/runtime/mutation.h"
#include "script/runtime/properties.h"

namespace quorvik::script {

namespace {

using namespace ast;

constexpr FourCharCode kTextItemDelimiters = "txdl"_4cc;

}  // namespace

ScriptResult<void> Interpreter::assign(const Expr& target, Value value, Frame& frame) {
    switch (target.kind) {
        case ExprKind::Variable:
            return assignVariable(static_cast<const VariableExpr&>(target), std::move(value),
                                  frame);
        case ExprKind::Property:
            return assignProperty(static_cast<const PropertyExpr&>(target), std::move(value),
                                  frame);
        case ExprKind::Element:
            return assignElement(static_cast<const ElementExpr&>(target), std::move(value), frame);
        case ExprKind::List: {
            // set {a, b} to {b, a}: the right side is complete before anything changes.
            const auto& pattern = static_cast<const ListExpr&>(target);
            auto source = TRY(dereference(value));
            auto list = TRY(coerce(source, "list"_4cc, context_));
            const std::vector<Value> items = list.asList().items;
            if (items.size() < pattern.items.size()) {
                return cantGet("item " + std::to_string(items.size() + 1) + " of " +
                               sourceText(list));
            }
            for (size_t i = 0; i < pattern.items.size(); ++i) {
                TRY(assign(*pattern.items[i], items[i], frame));
            }
            return {};
        }
        case ExprKind::Record: {
            const auto& pattern = static_cast<const RecordExpr&>(target);
            auto source = TRY(dereference(value));
            if (source.kind() != ValueKind::Record)
                return cantMakeInto(source, "reco"_4cc, context_.display);
            for (const auto& [key, variable] : pattern.fields) {
                auto field = TRY(recordField(source, key, context_));
                TRY(assign(*variable, std::move(field), frame));
            }
            return {};
        }
        default:
            break;
    }
    ScriptError error{.number = error_number::kCantSet,
                      .message = "Can’t set that. Access not allowed.",
                      .range = target.range};
    return error;
}

ScriptResult<void> Interpreter::assignVariable(const VariableExpr& variable, Value value,
                                               Frame& frame) {
    switch (variable.binding.kind) {
        case Binding::Kind::Local:
            frame.slots[variable.binding.index] = std::move(value);
            return {};
        case Binding::Kind::Global:
            frame.owner->unit->globals[variable.binding.index] = std::move(value);
            return {};
        case Binding::Kind::Property:
            frame.owner->properties[variable.binding.index] = std::move(value);
            return {};
        case Binding::Kind::TopProperty:
            if (ScriptObject* top = frame.owner->unit->topLevel) {
                top->properties[variable.binding.index] = std::move(value);
                return {};
            }
            return undefinedVariable(variable);
        case Binding::Kind::Dynamic:
        case Binding::Kind::Unresolved:
            break;
    }
    // A name the resolver could not place: a property of me or of a parent.
    const Value* object = &frame.me;
    int hops = 0;
    while (object->kind() == ValueKind::Script && hops++ < kMaxCallDepth) {
        ScriptObject& script = asScriptObject(*object);
        if (const int slot = script.propertySlot(variable.name.folded); slot >= 0) {
            script.properties[size_t(slot)] = std::move(value);
            return {};
        }
        object = &script.parent;
    }
    return ScriptError{.number = error_number::kUndefinedVariable,
                       .message = "The variable " + variable.name.spelling + " is not defined.",
                       .range = variable.range};
}

ScriptResult<void> Interpreter::setTextItemDelimiters(const Value& value) {
    auto source = TRY(dereference(value));
    std::vector<std::string> delimiters;
    if (source.kind() == ValueKind::List) {
        for (const Value& item : source.asList().items) {
            auto text = TRY(textOf(item, context_));
            delimiters.push_back(std::move(text));
        }
    } else {
        auto text = TRY(textOf(source, context_));
        delimiters.push_back(std::move(text));
    }
    context_.textItemDelimiters = std::move(delimiters);
    return {};
}

ScriptResult<void> Interpreter::assignProperty(const PropertyExpr& target, Value value,
                                               Frame& frame) {
    if (target.code == kTextItemDelimiters &&
        (!target.container || isAppleScriptObject(target.container))) {
        return setTextItemDelimiters(value);
    }
    auto value2 = TRY(dereference(value));
    Value newValue = std::move(value2);
    if (target.code == "pcnt"_4cc && target.container) {
        auto reference = TRY(evaluate(*target.container, frame));
        if (reference.kind() == ValueKind::Reference) {
            const ReferenceObject& ref = asReferenceObject(reference);
            auto container = TRY(dereference(ref.container));
            return setReferencedValue(ref, container, std::move(newValue), context_);
        }
    }
    auto container = TRY(containerOf(target.container, frame));
    if (container.kind() == ValueKind::Script) {
        ScriptObject& script = asScriptObject(container);
        if (target.code == "pare"_4cc) {
            script.parent = std::move(newValue);
            return {};
        }
        const Value* object = &container;
        int hops = 0;
        while (!target.code && object->kind() == ValueKind::Script && hops++ < kMaxCallDepth) {
            ScriptObject& current = asScriptObject(*object);
            if (const int slot = current.propertySlot(target.label.folded); slot >= 0) {
                current.properties[size_t(slot)] = std::move(newValue);
                return {};
            }
            object = &current.parent;
        }
        return cantSet((target.code ? propertyTerm(*target.code) : target.label.spelling) + " of " +
                           sourceText(container),
                       newValue, context_.display);
    }
    if (container.kind() == ValueKind::Date && target.code)
        return setDateProperty(container, *target.code, newValue);
    if (container.kind() == ValueKind::Record) {
        const RecordKey key =
            target.code ? RecordKey::code(*target.code) : RecordKey::label(target.label.spelling);
        return setRecordField(container, key, std::move(newValue), context_.display);
    }
    return cantSet((target.code ? propertyTerm(*target.code) : target.label.spelling) + " of " +
                       sourceText(container),
                   newValue, context_.display);
}

// set day of d to 10: dates change in place, so every name sharing the date sees it.
ScriptResult<void> Interpreter::setDateProperty(const Value& date, FourCharCode property,
                                                const Value& newValue) {
    ScriptResult<int64_t> number = int64_t(0);
    if (property == property_code::kMonth && newValue.kind() == ValueKind::Constant &&
        monthOfConstant(newValue.asCode())) {
        number = *monthOfConstant(newValue.asCode());
    } else {
        number = integerOf(newValue, context_);
    }
    if (!number) return std::move(number).error();
    const core::dates::ScriptDate current{date.asDateSeconds()};
    Result<core::dates::ScriptDate> changed = fail("no such date property");
    switch (property.value()) {
        case property_code::kYear.value():
            changed = core::dates::withYear(current, *number);
            break;
        case property_code::kMonth.value():
            changed = core::dates::withMonth(current, *number);
            break;
        case property_code::kDay.value():
            changed = core::dates::withDay(current, *number);
            break;
        case property_code::kHours.value():
            changed = core::dates::withHours(current, *number);
            break;
        case property_code::kMinutes.value():
            changed = core::dates::withMinutes(current, *number);
            break;
        case property_code::kSeconds.value():
            changed = core::dates::withSeconds(current, *number);
            break;
        case property_code::kTime.value():
            changed = core::dates::withTime(current, *number);
            break;
        default:
            return cantSet(propertyTerm(property) + " of " + sourceText(date), newValue,
                           context_.display);
    }
    if (!changed) {
        return ScriptError{.number = error_number::kInvalidDate,
                           .message = changed.error().message};
    }
    date.setDateSeconds(changed->secondsSince1904);
    return {};
}

ScriptResult<void> Interpreter::assignElement(const ElementExpr& target, Value value,
                                              Frame& frame) {
    auto container = TRY(containerOf(target.container, frame));
    auto element = TRY(dereference(value));
    if (container.kind() == ValueKind::List) {
        ListObject& list = container.asList();
        switch (target.form) {
            case ElementForm::Beginning:
                insertAtBeginning(list, std::move(element));
                return {};
            case ElementForm::End:
                insertAtEnd(list, std::move(element));
                return {};
            case ElementForm::Index: {
                if (target.elementClass != ElementClass::Item) break;
                auto indexValue = TRY(evaluateDereferenced(*target.index, frame));
                auto index = TRY(integerOf(indexValue, context_));
                return setElement(container, index, std::move(element), context_.display);
            }
            default:
                break;
        }
    }
    std::string specifier = target.form == ElementForm::End ? "end"
                            : target.form == ElementForm::Beginning
                                ? "beginning"
                                : std::string(elementName(target.elementClass));
    if (target.form == ElementForm::Index && target.index) {
        auto indexValue = evaluateDereferenced(*target.index, frame);
        if (indexValue) specifier += " " + sourceText(*indexValue);
    }
    return cantSet(specifier + " of " + sourceText(container), element, context_.display);
}

}  // namespace quorvik::script
