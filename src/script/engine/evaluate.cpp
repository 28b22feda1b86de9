// Expressions.
#include <algorithm>
#include <cmath>

#include "core/descriptor/descriptor_types.h"
#include "script/engine/descriptor_bridge.h"
#include "script/engine/fast_arithmetic.h"
#include "script/engine/frame.h"
#include "script/engine/interpreter.h"
#include "script/engine/references.h"
#include "script/runtime/arithmetic.h"
#include "script/runtime/coercion.h"
#include "script/runtime/comparison.h"
#include "script/runtime/concatenation.h"
#include "script/runtime/elements.h"
#include "script/runtime/errors.h"
#include "script/runtime/properties.h"
#include "script/runtime/record_fields.h"

namespace quorvik::script {

namespace {

using namespace ast;

constexpr FourCharCode kTextItemDelimiters = "txdl"_4cc;
constexpr FourCharCode kResult = "rslt"_4cc;
constexpr FourCharCode kAppleScript = "ascr"_4cc;
constexpr FourCharCode kParent = "pare"_4cc;
constexpr FourCharCode kName = "pnam"_4cc;

ArithmeticOperator arithmeticOf(BinaryOp op) {
    switch (op) {
        case BinaryOp::Subtract:
            return ArithmeticOperator::Subtract;
        case BinaryOp::Multiply:
            return ArithmeticOperator::Multiply;
        case BinaryOp::Divide:
            return ArithmeticOperator::Divide;
        case BinaryOp::IntDivide:
            return ArithmeticOperator::IntegerDivide;
        case BinaryOp::Modulo:
            return ArithmeticOperator::Modulo;
        case BinaryOp::Power:
            return ArithmeticOperator::Power;
        default:
            return ArithmeticOperator::Add;
    }
}

ScriptResult<Value> booleanValue(ScriptResult<bool> result) {
    if (!result) return std::move(result).error();
    return Value::boolean(*result);
}

}  // namespace

ScriptResult<Value> Interpreter::dereference(const Value& value) {
    if (value.kind() != ValueKind::Reference) return value;
    const ReferenceObject& reference = asReferenceObject(value);
    // An item of a list, as `repeat with x in L` makes them, is read directly.
    if (reference.container.kind() == ValueKind::List &&
        reference.elementClass == ElementClass::Item) {
        const std::vector<Value>& items = reference.container.asList().items;
        if (reference.index > 0 && size_t(reference.index) <= items.size())
            return items[size_t(reference.index - 1)];
    }
    auto container = TRY(dereference(reference.container));
    return referencedValue(reference, container, context_);
}

// A variable's value straight from its slot (local, global or property) when it is set;
// nullptr for anything else, which takes the general path.
[[gnu::always_inline]] static inline const Value* setSlot(const Expr& expr,
                                                          std::span<const Value> slots,
                                                          const ScriptObject& owner) {
    if (expr.kind != ExprKind::Variable) return nullptr;
    const auto& variable = static_cast<const VariableExpr&>(expr);
    const Value* value = nullptr;
    switch (variable.binding.kind) {
        case Binding::Kind::Local:
            value = &slots[variable.binding.index];
            break;
        case Binding::Kind::Global:
            value = &owner.unit->globals[variable.binding.index];
            break;
        case Binding::Kind::Property:
            value = &owner.properties[variable.binding.index];
            break;
        default:
            return nullptr;
    }
    return value->isNothing() ? nullptr : value;
}

// A literal's value, or a set variable's that is not a reference: what an operator can
// read where it lies instead of copying it out.
[[gnu::always_inline]] static inline const Value* peekOperand(const Expr& expr,
                                                              const Frame& frame) {
    if (expr.kind == ExprKind::Literal) return &static_cast<const LiteralExpr&>(expr).value;
    const Value* value = setSlot(expr, frame.slots, *frame.owner);
    return value && value->kind() != ValueKind::Reference ? value : nullptr;
}

ScriptResult<Value> Interpreter::evaluate(const Expr& expr, Frame& frame) {
    // Literals and set locals are most operands: take them directly.
    if (expr.kind == ExprKind::Literal) return static_cast<const LiteralExpr&>(expr).value;
    if (const Value* local = setSlot(expr, frame.slots, *frame.owner)) return *local;
    // Operators and calls are next; the range goes on an error below.
    auto value =
        expr.kind == ExprKind::Binary ? evaluateBinary(static_cast<const BinaryExpr&>(expr), frame)
        : expr.kind == ExprKind::Call ? evaluateCall(static_cast<const CallExpr&>(expr), frame)
                                      : evaluateInner(expr, frame);
    if (!value && !value.error().range) {
        ScriptError error = std::move(value).error();
        error.range = expr.range;
        return error;
    }
    return value;
}

ScriptResult<Value> Interpreter::evaluateDereferenced(const Expr& expr, Frame& frame) {
    if (expr.kind == ExprKind::Literal) return static_cast<const LiteralExpr&>(expr).value;
    if (const Value* local = setSlot(expr, frame.slots, *frame.owner);
        local && local->kind() != ValueKind::Reference) {
        return *local;
    }
    if (expr.kind == ExprKind::Binary) {
        // Operators never give references.
        auto value = evaluateBinary(static_cast<const BinaryExpr&>(expr), frame);
        if (!value && !value.error().range) {
            ScriptError error = std::move(value).error();
            error.range = expr.range;
            return error;
        }
        return value;
    }
    auto value = evaluate(expr, frame);
    if (!value || value->kind() != ValueKind::Reference) return value;
    auto element = dereference(*value);
    if (!element && !element.error().range) {
        ScriptError error = std::move(element).error();
        error.range = expr.range;
        return error;
    }
    return element;
}

ScriptResult<Value> Interpreter::evaluateInner(const Expr& expr, Frame& frame) {
    switch (expr.kind) {
        case ExprKind::Literal:
            return static_cast<const LiteralExpr&>(expr).value;
        case ExprKind::List: {
            const auto& list = static_cast<const ListExpr&>(expr);
            std::vector<Value> items;
            items.reserve(list.items.size());
            for (const ExprPtr& item : list.items) {
                auto value = TRY(evaluateDereferenced(*item, frame));
                items.push_back(std::move(value));
            }
            return Value::list(std::move(items));
        }
        case ExprKind::Record: {
            const auto& record = static_cast<const RecordExpr&>(expr);
            Value result = Value::emptyRecord();
            for (const auto& [key, valueExpr] : record.fields) {
                auto value = TRY(evaluateDereferenced(*valueExpr, frame));
                result.asRecord().set(key, std::move(value));
            }
            return result;
        }
        case ExprKind::Variable:
            return readVariable(static_cast<const VariableExpr&>(expr), frame);
        case ExprKind::Unary: {
            const auto& unary = static_cast<const UnaryExpr&>(expr);
            auto operand = TRY(evaluateDereferenced(*unary.operand, frame));
            switch (unary.op) {
                case UnaryOp::Negate:
                    return negate(operand, context_);
                case UnaryOp::Plus:
                    return numberOf(operand, context_);
                case UnaryOp::Not: {
                    if (operand.kind() != ValueKind::Boolean) {
                        auto coerced = TRY(coerce(operand, "bool"_4cc, context_));
                        return Value::boolean(!coerced.asBoolean());
                    }
                    return Value::boolean(!operand.asBoolean());
                }
            }
            return operand;
        }
        case ExprKind::Binary:
            return evaluateBinary(static_cast<const BinaryExpr&>(expr), frame);
        case ExprKind::Element:
            return evaluateElement(static_cast<const ElementExpr&>(expr), frame);
        case ExprKind::RangeBetween:
            return evaluateRangeBetween(static_cast<const RangeBetweenExpr&>(expr), frame);
        case ExprKind::Property:
            return evaluateProperty(static_cast<const PropertyExpr&>(expr), frame);
        case ExprKind::Call:
            return evaluateCall(static_cast<const CallExpr&>(expr), frame);
        case ExprKind::Command:
            return evaluateCommand(static_cast<const CommandExpr&>(expr), frame);
        case ExprKind::RawEvent:
            return evaluateRawEvent(static_cast<const RawEventExpr&>(expr), frame);
        case ExprKind::Me:
            return frame.me;
        case ExprKind::It:
            return frame.target.isNothing() ? frame.me : frame.target;
        case ExprKind::ReferenceTo:
            return evaluateReferenceTo(static_cast<const ReferenceToExpr&>(expr), frame);
    }
    return Value();
}

ScriptResult<Value> Interpreter::readVariable(const VariableExpr& variable, Frame& frame) {
    const Value* slot = nullptr;
    switch (variable.binding.kind) {
        case Binding::Kind::Local:
            slot = &frame.slots[variable.binding.index];
            break;
        case Binding::Kind::Global:
            slot = &frame.owner->unit->globals[variable.binding.index];
            break;
        case Binding::Kind::Property:
            slot = &frame.owner->properties[variable.binding.index];
            break;
        case Binding::Kind::TopProperty:
            if (ScriptObject* top = frame.owner->unit->topLevel)
                slot = &top->properties[variable.binding.index];
            break;
        case Binding::Kind::Dynamic:
        case Binding::Kind::Unresolved: {
            auto found = scriptProperty(frame.me, variable.name);
            if (found) return found;
            break;
        }
    }
    if (slot && !slot->isNothing()) return *slot;
    // An unset name of a handler is the handler, as a value (set f to someHandler).
    if (variable.namesHandler || variable.binding.kind == Binding::Kind::Dynamic) {
        if (Value handler = handlerValue(frame.me, variable.name); !handler.isNothing())
            return handler;
    }
    return undefinedVariable(variable);
}

ScriptError Interpreter::undefinedVariable(const VariableExpr& variable) {
    return ScriptError{.number = error_number::kUndefinedVariable,
                       .message = "The variable " + variable.name.spelling + " is not defined.",
                       .range = variable.range};
}

// A property of a script object by name, looked up the parent chain.
ScriptResult<Value> Interpreter::scriptProperty(const Value& script, const Name& name) {
    const Value* object = &script;
    int hops = 0;
    while (object->kind() == ValueKind::Script && hops++ < kMaxCallDepth) {
        ScriptObject& current = asScriptObject(*object);
        if (const int slot = current.propertySlot(name.folded); slot >= 0) {
            const Value& value = current.properties[size_t(slot)];
            if (!value.isNothing()) return value;
        }
        object = &current.parent;
    }
    return cantGet(name.spelling + " of " + sourceText(script));
}

ScriptResult<Value> Interpreter::containerOf(const ExprPtr& container, Frame& frame) {
    if (!container) return frame.target.isNothing() ? frame.me : frame.target;
    return evaluateDereferenced(*container, frame);
}

bool Interpreter::isAppleScriptObject(const ExprPtr& container) const {
    if (!container || container->kind != ExprKind::Literal) return false;
    const Value& value = static_cast<const LiteralExpr&>(*container).value;
    return value.kind() == ValueKind::Constant && value.asCode() == kAppleScript;
}

Value Interpreter::textItemDelimiters() const {
    std::vector<Value> items;
    for (const std::string& delimiter : context_.textItemDelimiters)
        items.push_back(Value::text(delimiter));
    return Value::list(std::move(items));
}

ScriptResult<Value> Interpreter::evaluateBinary(const BinaryExpr& expr, Frame& frame) {
    switch (expr.op) {
        case BinaryOp::And:
        case BinaryOp::Or: {
            auto left = TRY(evaluateDereferenced(*expr.left, frame));
            if (left.kind() != ValueKind::Boolean)
                return cantMakeInto(left, "bool"_4cc, context_.display);
            const bool isAnd = expr.op == BinaryOp::And;
            if (left.asBoolean() != isAnd) return left;  // decided by the left operand
            auto right = TRY(evaluateDereferenced(*expr.right, frame));
            if (right.kind() == ValueKind::Boolean) return right;
            return coerce(right, "bool"_4cc, context_);
        }
        case BinaryOp::Equal:
        case BinaryOp::NotEqual: {
            auto left = TRY(evaluate(*expr.left, frame));
            auto right = TRY(evaluate(*expr.right, frame));
            return equality(expr.op, left, right);
        }
        default:
            break;
    }

    // Literal and variable operands are read in place; others are evaluated into holders.
    Value leftHolder, rightHolder;
    const Value* left = peekOperand(*expr.left, frame);
    if (!left) {
        auto value = TRY(evaluateDereferenced(*expr.left, frame));
        leftHolder = std::move(value);
        left = &leftHolder;
    }
    const Value* right = peekOperand(*expr.right, frame);
    if (!right) {
        // What the right operand runs (a handler call) may set the left's variable: keep
        // the value it had.
        if (left != &leftHolder) {
            leftHolder = *left;
            left = &leftHolder;
        }
        auto value = TRY(evaluateDereferenced(*expr.right, frame));
        rightHolder = std::move(value);
        right = &rightHolder;
    }
    return applyBinary(expr.op, left == &leftHolder ? std::move(leftHolder) : Value(*left), *right);
}

Value Interpreter::equality(BinaryOp op, const Value& left, const Value& right) const {
    // A reference equals only the same reference; scripts compare `contents of x`.
    bool same;
    const bool leftIsReference = left.kind() == ValueKind::Reference;
    const bool rightIsReference = right.kind() == ValueKind::Reference;
    if (leftIsReference && rightIsReference) {
        // The same specifier of the same script object (two made by one definition read
        // alike), or of equal lists, records or texts.
        const Value& leftContainer = asReferenceObject(left).container;
        const Value& rightContainer = asReferenceObject(right).container;
        same = (leftContainer.kind() != ValueKind::Script ||
                leftContainer.heapObject() == rightContainer.heapObject()) &&
               sourceText(left) == sourceText(right);
    } else if (leftIsReference || rightIsReference) {
        same = false;
    } else {
        same = equals(left, right, context_);
    }
    return Value::boolean(same == (op == BinaryOp::Equal));
}

ScriptResult<Value> Interpreter::applyBinary(BinaryOp op, Value leftValue,
                                             const Value& rightValue) {
    const Value* left = &leftValue;
    const Value* right = &rightValue;
    Value quick;
    if (left->kind() == ValueKind::Integer && right->kind() == ValueKind::Integer) {
        if (integerOperation(op, left->asInteger(), right->asInteger(), quick)) return quick;
    } else if (left->isNumber() && right->isNumber() &&
               numberOperation(op, left->asNumber(), right->asNumber(), quick)) {
        return quick;
    }
    switch (op) {
        case BinaryOp::Add:
        case BinaryOp::Subtract:
        case BinaryOp::Multiply:
        case BinaryOp::Divide:
        case BinaryOp::IntDivide:
        case BinaryOp::Modulo:
        case BinaryOp::Power:
            return arithmetic(arithmeticOf(op), *left, *right, context_);
        case BinaryOp::Concatenate:
            return concatenate(std::move(leftValue), *right, context_);
        case BinaryOp::Less:
        case BinaryOp::LessEqual:
        case BinaryOp::Greater:
        case BinaryOp::GreaterEqual: {
            auto order = TRY(compare(*left, *right, context_));
            const int c = order;
            const bool holds = op == BinaryOp::Less        ? c < 0
                               : op == BinaryOp::LessEqual ? c <= 0
                               : op == BinaryOp::Greater   ? c > 0
                                                           : c >= 0;
            return Value::boolean(holds);
        }
        case BinaryOp::Contains:
            return booleanValue(contains(*left, *right, context_));
        case BinaryOp::NotContains: {
            auto holds = TRY(contains(*left, *right, context_));
            return Value::boolean(!holds);
        }
        case BinaryOp::StartsWith:
            return booleanValue(startsWith(*left, *right, context_));
        case BinaryOp::EndsWith:
            return booleanValue(endsWith(*left, *right, context_));
        case BinaryOp::IsIn:
            return booleanValue(isIn(*left, *right, context_));
        case BinaryOp::IsNotIn: {
            auto holds = TRY(isIn(*left, *right, context_));
            return Value::boolean(!holds);
        }
        case BinaryOp::As: {
            if (right->kind() == ValueKind::Class) return coerce(*left, right->asCode(), context_);
            if (right->kind() == ValueKind::List) {
                std::vector<FourCharCode> types;
                for (const Value& item : right->asList().items) {
                    if (item.kind() != ValueKind::Class)
                        return cantMakeInto(item, "type"_4cc, context_.display);
                    types.push_back(item.asCode());
                }
                return coerceToFirstOf(*left, types, context_);
            }
            return cantMakeInto(*right, "type"_4cc, context_.display);
        }
        default:
            break;
    }
    return Value();
}

ScriptResult<Value> Interpreter::evaluateElement(const ElementExpr& expr, Frame& frame) {
    auto container = TRY(containerOf(expr.container, frame));
    switch (expr.form) {
        case ElementForm::Index: {
            auto indexValue = TRY(evaluateDereferenced(*expr.index, frame));
            auto index = TRY(integerOf(indexValue, context_));
            return elementAt(container, expr.elementClass, index, context_);
        }
        case ElementForm::Range: {
            auto fromValue = TRY(evaluateDereferenced(*expr.index, frame));
            auto toValue = TRY(evaluateDereferenced(*expr.rangeEnd, frame));
            auto from = TRY(integerOf(fromValue, context_));
            auto to = TRY(integerOf(toValue, context_));
            return elementRange(container, expr.elementClass, from, to, context_);
        }
        case ElementForm::Every:
            return everyElement(container, expr.elementClass, context_);
        case ElementForm::Middle:
            return middleElement(container, expr.elementClass, context_);
        case ElementForm::Some:
            return someElement(container, expr.elementClass, context_);
        case ElementForm::Beginning:
        case ElementForm::End:
            return cantGet(std::string(expr.form == ElementForm::Beginning ? "beginning" : "end") +
                           " of " + sourceText(container));
    }
    return Value();
}

ScriptResult<Value> Interpreter::evaluateRangeBetween(const RangeBetweenExpr& expr, Frame& frame) {
    auto container = TRY(containerOf(expr.container, frame));
    auto fromValue = TRY(evaluateDereferenced(*expr.from, frame));
    auto toValue = TRY(evaluateDereferenced(*expr.to, frame));
    auto from = TRY(integerOf(fromValue, context_));
    auto to = TRY(integerOf(toValue, context_));
    if (container.kind() == ValueKind::Text && expr.resultClass == ElementClass::Text) {
        return textBetween(container, expr.fromClass, from, expr.toClass, to, context_);
    }
    return elementRange(container, expr.resultClass, from, to, context_);
}

ScriptResult<Value> Interpreter::evaluateProperty(const PropertyExpr& expr, Frame& frame) {
    if (expr.code == kResult) return frame.result;
    if (expr.code == kTextItemDelimiters &&
        (!expr.container || isAppleScriptObject(expr.container))) {
        return textItemDelimiters();
    }
    if (expr.code == "pcnt"_4cc && expr.container) {
        auto value = TRY(evaluate(*expr.container, frame));
        return dereference(value);
    }
    auto container = TRY(containerOf(expr.container, frame));
    return readProperty(expr, container);
}

ScriptResult<Value> Interpreter::readProperty(const PropertyExpr& expr, const Value& container) {
    if (container.kind() == ValueKind::Script) {
        ScriptObject& script = asScriptObject(container);
        if (expr.code == kParent) return script.parent;
        if (expr.code == kName) return Value::text(script.declaration->name.spelling);
        if (expr.code == "pcls"_4cc) return Value::classCode("scpt"_4cc);
        if (expr.code) return cantGet(propertyTerm(*expr.code) + " of " + sourceText(container));
        return scriptProperty(container, expr.label);
    }
    if (expr.code) return propertyOf(container, *expr.code, context_);
    if (container.kind() == ValueKind::Record) {
        return recordField(container, expr.labelKey, context_);
    }
    return cantGet(expr.label.spelling + " of " + sourceText(container));
}

// Where a call looks for its handler: the script it is told to (`tell`, `of`, `'s`),
// `me`, or for `continue` the parent of the script whose handler is running.
ScriptResult<Value> Interpreter::callReceiver(const CallExpr& expr, Frame& frame) {
    switch (expr.target) {
        case CallTarget::Me:
            return frame.me;
        case CallTarget::Expression:
            return evaluateDereferenced(*expr.targetExpr, frame);
        case CallTarget::Continue:
            return frame.owner->parent;
        case CallTarget::Implicit:
            break;
    }
    // Inside `tell` a call goes to the target; elsewhere to the script itself.
    return frame.target.isNothing() ? frame.me : frame.target;
}

ScriptResult<Value> Interpreter::evaluateCall(const CallExpr& expr, Frame& frame) {
    if (expr.labeled) return evaluateLabeledCall(expr, frame);
    // The arguments become the called handler's frame.
    const StackSlots arguments(stack_, expr.arguments.size());
    for (size_t i = 0; i < expr.arguments.size(); ++i) {
        auto value = TRY(evaluate(*expr.arguments[i], frame));
        arguments.values()[i] = std::move(value);
    }
    auto receiver = TRY(callReceiver(expr, frame));
    return invoke(expr, receiver, arguments.values(), frame);
}

ScriptResult<Value> Interpreter::invoke(const CallExpr& expr, const Value& receiver,
                                        std::span<Value> arguments, Frame& frame) {
    if (const Value* held = heldHandler(expr, frame))
        return callHandlerValue(*held, arguments, expr.range);
    if (expr.target == CallTarget::Continue) {
        // The parent's handler, with `me` still the script that continued.
        const Value* object = &receiver;
        for (int hops = 0; object->kind() == ValueKind::Script && hops < kMaxCallDepth; ++hops) {
            ScriptObject& script = asScriptObject(*object);
            if (const ast::Handler* handler = script.findHandler(expr.name.folded)) {
                return callHandler(frame.me, script, *handler, arguments, expr.range);
            }
            object = &script.parent;
        }
        return dispatch(receiver, expr.name, arguments, expr.range);
    }
    // The handler a call site reached last time, while the receiver's script is the same.
    if (receiver.kind() == ValueKind::Script) {
        ScriptObject& script = asScriptObject(receiver);
        if (expr.cache.declaration == script.declaration && expr.cache.handler) {
            return callHandler(receiver, script, *expr.cache.handler, arguments, expr.range);
        }
        if (const ast::Handler* handler = script.findHandler(expr.name.folded)) {
            expr.cache = {script.declaration, handler};
            return callHandler(receiver, script, *handler, arguments, expr.range);
        }
    }
    return dispatch(receiver, expr.name, arguments, expr.range);
}

// foo of x above 3 given rounding:true: the arguments go to the parameters with the same
// labels, in any order; a parameter not given takes its default; extra labels are ignored.
ScriptResult<Value> Interpreter::evaluateLabeledCall(const CallExpr& expr, Frame& frame) {
    std::vector<std::pair<std::string_view, Value>> given;
    for (const auto& [label, argumentExpr] : expr.labeledArguments) {
        auto value = TRY(evaluate(*argumentExpr, frame));
        given.emplace_back(label, std::move(value));
    }
    auto start = TRY(callReceiver(expr, frame));
    const Value receiver = expr.target == CallTarget::Continue ? frame.me : start;
    const Value* object = &start;
    for (int hops = 0; object->kind() == ValueKind::Script && hops < kMaxCallDepth; ++hops) {
        ScriptObject& script = asScriptObject(*object);
        const ast::Handler* handler = script.findHandler(expr.name.folded);
        if (!handler) {
            object = &script.parent;
            continue;
        }
        std::vector<Value> arguments;
        for (size_t i = 0; i < handler->parameters.size(); ++i) {
            const ast::ParameterSpec& form = handler->parameterSpecs[i];
            auto found = std::find_if(given.begin(), given.end(), [&](const auto& argument) {
                return argument.first == form.label;
            });
            if (found != given.end()) {
                arguments.push_back(found->second);
            } else if (form.defaultValue) {
                Frame defaults{.me = receiver,
                               .owner = &script,
                               .slots = {},
                               .target = {},
                               .result = {},
                               .returned = {}};
                auto value = TRY(evaluate(*form.defaultValue, defaults));
                arguments.push_back(std::move(value));
            } else {
                const std::string label =
                    form.label.rfind("given:", 0) == 0 ? form.label.substr(6) : form.label;
                return ScriptError{.number = error_number::kWrongParameters,
                                   .message = "The parameters of " + expr.name.spelling +
                                              " don’t include " + label + ".",
                                   .range = expr.range};
            }
        }
        return callHandler(receiver, script, *handler, arguments, expr.range);
    }
    return ScriptError{.number = error_number::kNotHandled,
                       .message = sourceText(receiver) + " doesn’t understand the “" +
                                  expr.name.spelling + "” message.",
                       .range = expr.range};
}

ScriptResult<Value> Interpreter::evaluateRawEvent(const RawEventExpr& expr, Frame& frame) {
    AppleEvent event(expr.eventClass, expr.eventID);
    if (expr.direct) {
        auto value = TRY(evaluateDereferenced(*expr.direct, frame));
        auto descriptor = TRY(toDescriptor(value, context_));
        event.setDirectParameter(std::move(descriptor));
    }
    for (const auto& [keyword, parameterExpr] : expr.parameters) {
        auto value = TRY(evaluateDereferenced(*parameterExpr, frame));
        auto descriptor = TRY(toDescriptor(value, context_));
        event.setParameter(keyword, std::move(descriptor));
    }
    const AppleEvent reply = host_.sendEvent(event);
    if (const auto number = reply.errorNumber(); number && *number != 0) {
        return ScriptError{.number = *number, .message = reply.errorMessage().value_or("")};
    }
    if (const Descriptor* answer = reply.directParameter()) return fromDescriptor(*answer);
    return Value();  // no result
}

// `a reference to`: an element by index, a record's field, a script object's property, or
// a variable that is a property or a global. Anything else (a local, a range of elements,
// a property of a text) gives its value.
ScriptResult<Value> Interpreter::evaluateReferenceTo(const ReferenceToExpr& expr, Frame& frame) {
    switch (expr.target->kind) {
        case ExprKind::Element: {
            const auto& element = static_cast<const ElementExpr&>(*expr.target);
            if (element.form != ElementForm::Index) break;
            auto container = TRY(containerOf(element.container, frame));
            auto indexValue = TRY(evaluateDereferenced(*element.index, frame));
            auto index = TRY(integerOf(indexValue, context_));
            return Value::object(
                new ReferenceObject(std::move(container), element.elementClass, index));
        }
        case ExprKind::Property: {
            const auto& property = static_cast<const PropertyExpr&>(*expr.target);
            if (property.code == kResult || property.code == kTextItemDelimiters ||
                property.code == "pcnt"_4cc) {
                break;
            }
            auto container = TRY(containerOf(property.container, frame));
            if (auto reference = propertyReference(property, container))
                return std::move(*reference);
            return readProperty(property, container);
        }
        case ExprKind::Variable:
            return variableReference(static_cast<const VariableExpr&>(*expr.target), frame);
        default:
            break;
    }
    return evaluate(*expr.target, frame);
}

// A reference to a record's field (a label, or a term the record has a field for: `length
// of r` is the record's length otherwise) or to a script object's property by label.
std::optional<Value> Interpreter::propertyReference(const PropertyExpr& property,
                                                    const Value& container) {
    if (container.kind() == ValueKind::Record) {
        if (!property.code) return Value::object(new ReferenceObject(container, property.labelKey));
        const RecordKey key = RecordKey::code(*property.code);
        if (!findRecordField(container.asRecord(), key)) return std::nullopt;
        return Value::object(new ReferenceObject(container, key));
    }
    if (container.kind() == ValueKind::Script && !property.code) {
        if (auto slot = propertySlotOf(container, property.label.folded)) return std::move(*slot);
    }
    return std::nullopt;
}

// The script object up the parent chain from `script` that has the property, as a
// reference to its slot.
std::optional<Value> Interpreter::propertySlotOf(const Value& script, std::string_view folded) {
    const Value* object = &script;
    for (int hops = 0; object->kind() == ValueKind::Script && hops < kMaxCallDepth; ++hops) {
        ScriptObject& current = asScriptObject(*object);
        if (const int slot = current.propertySlot(folded); slot >= 0) {
            return Value::object(
                new ReferenceObject(ReferenceObject::Form::Property, *object, slot));
        }
        object = &current.parent;
    }
    return std::nullopt;
}

ScriptResult<Value> Interpreter::variableReference(const VariableExpr& variable, Frame& frame) {
    using Form = ReferenceObject::Form;
    const uint32_t slot = variable.binding.index;
    switch (variable.binding.kind) {
        case Binding::Kind::Property:
            return Value::object(
                new ReferenceObject(Form::Property, Value::object(frame.owner), slot));
        case Binding::Kind::TopProperty:
            if (ScriptObject* top = frame.owner->unit->topLevel)
                return Value::object(new ReferenceObject(Form::Property, Value::object(top), slot));
            break;
        case Binding::Kind::Global: {
            // The globals are the script's: shown as those of its top-level object.
            ScriptObject* top = frame.owner->unit->topLevel;
            return Value::object(
                new ReferenceObject(Form::Global, Value::object(top ? top : frame.owner), slot));
        }
        case Binding::Kind::Dynamic:
        case Binding::Kind::Unresolved:
            if (auto reference = propertySlotOf(frame.me, variable.name.folded))
                return std::move(*reference);
            break;
        case Binding::Kind::Local:
            break;
    }
    return readVariable(variable, frame);
}

}  // namespace quorvik::script
