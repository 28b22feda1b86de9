// The register machine that runs compiled handler bodies. Integer arithmetic and
// comparisons, variable reads and writes, handler calls, conditions, loops, scopes and
// errors run here; expressions without instructions of their own go through the
// expression evaluator, and operations on values through the runtime, so both give the
// same results and the same errors.
#include "script/engine/machine.h"

#include <algorithm>

#include "core/descriptor/descriptor_types.h"
#include "script/engine/bytecode.h"
#include "script/engine/fast_arithmetic.h"
#include "script/engine/frame.h"
#include "script/engine/interpreter.h"
#include "script/runtime/coercion.h"
#include "script/runtime/errors.h"
#include "script/runtime/mutation.h"
#include "script/runtime/numeric.h"

namespace quorvik::script {

namespace {

using bytecode::Chunk;
using bytecode::Instruction;
using bytecode::Op;
using bytecode::Operand;

inline const Value& read(const Operand& operand, const Chunk& chunk, const Frame& frame) {
    switch (operand.source) {
        case Operand::Source::Register:
            break;
        case Operand::Source::Constant:
            return chunk.constants[operand.index];
        case Operand::Source::Global:
            return frame.owner->unit->globals[operand.index];
        case Operand::Source::Property:
            return frame.owner->properties[operand.index];
    }
    return frame.slots[operand.index];
}

// The variable a Store writes: a register, a global or a property, never a constant.
inline Value& variableOf(const Operand& operand, Frame& frame) {
    switch (operand.source) {
        case Operand::Source::Global:
            return frame.owner->unit->globals[operand.index];
        case Operand::Source::Property:
            return frame.owner->properties[operand.index];
        default:
            return frame.slots[operand.index];
    }
}

inline bool isTemporary(const Operand& operand, const Chunk& chunk) {
    return operand.source == Operand::Source::Register && operand.index >= chunk.firstTemporary;
}

// The variable an operand reads when it is not set; nullptr when there is a value, or when
// the operand is a temporary (a handler that gave nothing leaves one unset, which is no
// error until the value is used).
inline const ast::VariableExpr* unsetVariable(const Value& value, const Operand& operand,
                                              const ast::Expr& node, const Chunk& chunk) {
    if (!value.isNothing() || isTemporary(operand, chunk) || node.kind != ast::ExprKind::Variable) {
        return nullptr;
    }
    return &static_cast<const ast::VariableExpr&>(node);
}

// Whether a counting loop has a pass left: its current value against its last, in the
// direction of its step.
inline bool countingGoesOn(const Value& current, const Value& last, const Value& step) {
    if (current.kind() == ValueKind::Integer && last.kind() == ValueKind::Integer &&
        step.kind() == ValueKind::Integer) {
        return step.asInteger() > 0 ? current.asInteger() <= last.asInteger()
                                    : current.asInteger() >= last.asInteger();
    }
    return step.asNumber() > 0 ? current.asNumber() <= last.asNumber()
                               : current.asNumber() >= last.asNumber();
}

}  // namespace

ScriptResult<Value> Machine::takeOperand(const Operand& operand, const ast::Expr& node,
                                         const Chunk& chunk, Frame& frame) {
    if (isTemporary(operand, chunk)) return std::move(frame.slots[operand.index]);
    const Value& value = read(operand, chunk, frame);
    if (const ast::VariableExpr* unset = unsetVariable(value, operand, node, chunk))
        return Interpreter::undefinedVariable(*unset);
    return value;
}

ScriptResult<Value> Machine::operatorOperand(const Operand& operand, const ast::Expr& node,
                                             const Chunk& chunk, Frame& frame) {
    auto value = takeOperand(operand, node, chunk, frame);
    if (!value || value->kind() != ValueKind::Reference) return value;
    auto element = interpreter_.dereference(*value);
    if (!element) return withRange(std::move(element).error(), node.range);
    return element;
}

ScriptResult<Value> Machine::binaryOperation(const Instruction& instruction, const Chunk& chunk,
                                             Frame& frame) {
    const auto& node = static_cast<const ast::BinaryExpr&>(*instruction.expr);
    auto left = TRY(operatorOperand(instruction.x, *node.left, chunk, frame));
    auto right = TRY(operatorOperand(instruction.y, *node.right, chunk, frame));
    return interpreter_.applyBinary(instruction.binary, std::move(left), right);
}

ScriptResult<bool> Machine::truthOf(const Operand& operand, const ast::Expr& node,
                                    const Chunk& chunk, Frame& frame) {
    auto value = TRY(operatorOperand(operand, node, chunk, frame));
    if (value.kind() == ValueKind::Boolean) return value.asBoolean();
    auto coerced = coerce(value, "bool"_4cc, interpreter_.context());
    if (!coerced) return withRange(std::move(coerced).error(), node.range);
    return coerced->asBoolean();
}

// `repeat with v from a to b by c`: the bounds are evaluated once, into the loop's state.
ScriptResult<void> Machine::startCounting(const Instruction& instruction, const Chunk& chunk,
                                          Frame& frame) {
    const auto& repeat = static_cast<const ast::RepeatStmt&>(*instruction.stmt);
    auto from = TRY(operatorOperand(instruction.x, *repeat.from, chunk, frame));
    auto to = TRY(operatorOperand(instruction.y, *repeat.to, chunk, frame));
    Value by = Value::integer(1);
    if (instruction.count) {
        auto step = TRY(operatorOperand(instruction.z, *repeat.by, chunk, frame));
        by = std::move(step);
    }
    auto bounds = TRY(countingBounds(repeat, from, to, by));
    Value* state = &frame.slots[instruction.a];
    state[0] = std::move(bounds.start);
    state[1] = std::move(bounds.last);
    state[2] = std::move(bounds.step);
    return {};
}

ScriptResult<void> Machine::setLoopVariable(const Instruction& instruction, Value value,
                                            Frame& frame) {
    if (instruction.count) {
        variableOf(instruction.y, frame) = std::move(value);
        return {};
    }
    const auto& repeat = static_cast<const ast::RepeatStmt&>(*instruction.stmt);
    return interpreter_.assignVariable(*repeat.variable, std::move(value), frame);
}

ScriptResult<Flow> Machine::runCatching(const Chunk& chunk, Frame& frame, size_t outerScopes) {
    uint32_t pc = 0;
    for (;;) {
        auto flow = runFrom(chunk, frame, pc, &pc);
        if (flow) return flow;
        // A stop requested from outside is not the script's to catch.
        if (stopRequested_.load(std::memory_order_relaxed)) return flow;
        const uint32_t failed = pc - 1;
        const int32_t number = flow.error().number;
        const auto entry =
            std::find_if(chunk.catches.begin(), chunk.catches.end(), [&](const auto& c) {
                return c.begin <= failed && failed < c.end &&
                       (!c.statement->onlyNumber || *c.statement->onlyNumber == number);
            });
        if (entry == chunk.catches.end()) return flow;
        endScopesDownTo(outerScopes + entry->scopeDepth, frame);
        if (!entry->statement->hasHandler) {
            pc = entry->after;
            continue;
        }
        TRY(bindCaughtError(*entry->statement, std::move(flow).error(), frame));
        pc = entry->handler;
    }
}

ScriptResult<Flow> Machine::runFrom(const Chunk& chunk, Frame& frame, uint32_t pc,
                                    uint32_t* failedAt) {
    // Where the body stopped, for a caller that catches errors.
    struct Position {
        uint32_t* out;
        const uint32_t& pc;
        ~Position() {
            if (out) *out = pc;
        }
    } position{failedAt, pc};
    Value* const registers = frame.slots.data();
    // Operands are read through a table indexed by their source: registers, constants,
    // globals and properties stay where they are while the body runs.
    const Value* const sources[] = {registers, chunk.constants.data(),
                                    frame.owner->unit->globals.data(),
                                    frame.owner->properties.data()};
    auto fetch = [&sources](const Operand& operand) -> const Value& {
        return sources[size_t(operand.source)][operand.index];
    };
    // Puts an operand's value into `into`, moving a temporary; the variable when it is unset.
    auto keep = [&](const Operand& operand, const ast::Expr& node,
                    Value& into) -> const ast::VariableExpr* {
        if (isTemporary(operand, chunk)) {
            into = std::move(registers[operand.index]);
            return nullptr;
        }
        const Value& value = fetch(operand);
        if (const ast::VariableExpr* unset = unsetVariable(value, operand, node, chunk))
            return unset;
        into = value;
        return nullptr;
    };
    const Instruction* const code = chunk.code.data();
    for (;;) {
        const Instruction& instruction = code[pc++];
        switch (instruction.op) {
            case Op::Load: {
                const Value& value = fetch(instruction.x);
                if (const auto* unset =
                        unsetVariable(value, instruction.x, *instruction.expr, chunk))
                    return Interpreter::undefinedVariable(*unset);
                registers[instruction.a] = value;
                break;
            }
            case Op::Evaluate: {
                auto value = TRY(interpreter_.evaluate(*instruction.expr, frame));
                registers[instruction.a] = std::move(value);
                break;
            }
            case Op::Binary: {
                const Value& left = fetch(instruction.x);
                const Value& right = fetch(instruction.y);
                if (left.kind() == ValueKind::Integer && right.kind() == ValueKind::Integer) {
                    if (integerOperation(instruction.binary, left.asInteger(), right.asInteger(),
                                         registers[instruction.a])) {
                        break;
                    }
                } else if (left.isNumber() && right.isNumber() &&
                           numberOperation(instruction.binary, left.asNumber(), right.asNumber(),
                                           registers[instruction.a])) {
                    break;
                }
                auto value = binaryOperation(instruction, chunk, frame);
                if (!value) return withRange(std::move(value).error(), instruction.expr->range);
                registers[instruction.a] = std::move(*value);
                break;
            }
            case Op::Equality: {
                const auto& node = static_cast<const ast::BinaryExpr&>(*instruction.expr);
                const Value& left = fetch(instruction.x);
                if (const auto* unset = unsetVariable(left, instruction.x, *node.left, chunk))
                    return Interpreter::undefinedVariable(*unset);
                const Value& right = fetch(instruction.y);
                if (const auto* unset = unsetVariable(right, instruction.y, *node.right, chunk))
                    return Interpreter::undefinedVariable(*unset);
                registers[instruction.a] = interpreter_.equality(instruction.binary, left, right);
                break;
            }
            case Op::Contents: {
                const auto& node = static_cast<const ast::PropertyExpr&>(*instruction.expr);
                const Value& value = fetch(instruction.x);
                if (const auto* unset = unsetVariable(value, instruction.x, *node.container, chunk))
                    return Interpreter::undefinedVariable(*unset);
                auto contents = interpreter_.dereference(value);
                if (!contents) return withRange(std::move(contents).error(), node.range);
                registers[instruction.a] = std::move(*contents);
                break;
            }
            case Op::Property: {
                const auto& node = static_cast<const ast::PropertyExpr&>(*instruction.expr);
                auto container = TRY(operatorOperand(instruction.x, *node.container, chunk, frame));
                auto value = interpreter_.readProperty(node, container);
                if (!value) return withRange(std::move(value).error(), node.range);
                registers[instruction.a] = std::move(*value);
                break;
            }
            case Op::Call: {
                const auto& call = static_cast<const ast::CallExpr&>(*instruction.expr);
                // Inside `tell` a call goes to the target; elsewhere to the script itself.
                const Value& receiver = call.target == ast::CallTarget::Me ? frame.me
                                        : call.target == ast::CallTarget::Continue
                                            ? frame.owner->parent
                                        : frame.target.isNothing() ? frame.me
                                                                   : frame.target;
                const std::span<Value> arguments(registers + instruction.b, instruction.count);
                // A call named after a variable may run the handler value it holds; most
                // calls name none, and skip the look.
                const Value* held = call.variable.kind == ast::Binding::Kind::Unresolved
                                        ? nullptr
                                        : interpreter_.heldHandler(call, frame);
                if (held) {
                    auto value = interpreter_.callHandlerValue(*held, arguments, call.range);
                    if (!value) return withRange(std::move(value).error(), call.range);
                    registers[instruction.a] = std::move(*value);
                    break;
                }
                // The handler this call reached last time, while the script is the same.
                const ast::Handler* cached = nullptr;
                if (receiver.kind() == ValueKind::Script &&
                    call.target != ast::CallTarget::Continue &&
                    call.cache.declaration == asScriptObject(receiver).declaration) {
                    cached = call.cache.handler;
                }
                auto value = cached ? interpreter_.callHandler(receiver, asScriptObject(receiver),
                                                               *cached, arguments, call.range)
                                    : interpreter_.invoke(call, receiver, arguments, frame);
                if (!value) return withRange(std::move(value).error(), call.range);
                registers[instruction.a] = std::move(*value);
                break;
            }
            case Op::SetResult:
                frame.result = std::move(registers[instruction.a]);
                break;
            case Op::Store: {
                Value& variable = variableOf(instruction.x, frame);
                if (const auto* unset = keep(instruction.y, *instruction.expr, variable))
                    return Interpreter::undefinedVariable(*unset);
                frame.result = variable;
                break;
            }
            case Op::AppendText: {
                auto appended = TRY(appendToText(
                    variableOf(instruction.x, frame),
                    std::span<const Value>(registers + instruction.a, instruction.count), frame));
                if (appended) pc = instruction.target;
                break;
            }
            case Op::Assign: {
                const auto& set = static_cast<const ast::SetStmt&>(*instruction.stmt);
                Value value;
                if (const auto* unset = keep(instruction.y, *set.value, value))
                    return Interpreter::undefinedVariable(*unset);
                frame.result = value;
                if (instruction.count) {
                    const Value& list = fetch(instruction.x);
                    if (list.kind() == ValueKind::List && value.kind() != ValueKind::Reference) {
                        insertAtEnd(list.asList(), std::move(value));
                        break;
                    }
                }
                if (auto assigned = interpreter_.assign(*set.target, std::move(value), frame);
                    !assigned)
                    return withRange(std::move(assigned).error(), set.target->range);
                break;
            }
            case Op::Return:
                if (!instruction.count) {
                    frame.returned = Value();
                } else if (const auto* unset =
                               keep(instruction.x, *instruction.expr, frame.returned)) {
                    return Interpreter::undefinedVariable(*unset);
                }
                return Flow::Return;
            case Op::Jump:
                pc = instruction.target;
                break;
            case Op::JumpUnless:
            case Op::JumpIf: {
                const Value& value = fetch(instruction.x);
                bool holds;
                if (value.kind() == ValueKind::Boolean) {
                    holds = value.asBoolean();
                } else {
                    auto truth = TRY(truthOf(instruction.x, *instruction.expr, chunk, frame));
                    holds = truth;
                }
                if (holds == (instruction.op == Op::JumpIf)) pc = instruction.target;
                break;
            }
            case Op::CompareJumpUnless: {
                const Value& left = fetch(instruction.x);
                const Value& right = fetch(instruction.y);
                bool holds;
                if (left.kind() == ValueKind::Integer && right.kind() == ValueKind::Integer) {
                    const int64_t a = left.asInteger(), b = right.asInteger();
                    holds = instruction.binary == ast::BinaryOp::Less        ? a < b
                            : instruction.binary == ast::BinaryOp::LessEqual ? a <= b
                            : instruction.binary == ast::BinaryOp::Greater   ? a > b
                                                                             : a >= b;
                } else {
                    // Comparisons give booleans, so no coercion follows.
                    auto value = binaryOperation(instruction, chunk, frame);
                    if (!value) return withRange(std::move(value).error(), instruction.expr->range);
                    holds = value->asBoolean();
                }
                if (!holds) pc = instruction.target;
                break;
            }
            case Op::LogicLeft: {
                const auto& node = static_cast<const ast::BinaryExpr&>(*instruction.expr);
                Value& value = registers[instruction.a];
                if (value.kind() == ValueKind::Reference) {
                    auto element = interpreter_.dereference(value);
                    if (!element) return withRange(std::move(element).error(), node.left->range);
                    value = std::move(*element);
                }
                if (value.kind() != ValueKind::Boolean) {
                    return withRange(
                        cantMakeInto(value, "bool"_4cc, interpreter_.context().display),
                        node.range);
                }
                // false and …, true or …: decided by the left operand.
                if (value.asBoolean() != (node.op == ast::BinaryOp::And)) pc = instruction.target;
                break;
            }
            case Op::LogicRight: {
                const auto& node = static_cast<const ast::BinaryExpr&>(*instruction.expr);
                Value& value = registers[instruction.a];
                if (value.kind() == ValueKind::Reference) {
                    auto element = interpreter_.dereference(value);
                    if (!element) return withRange(std::move(element).error(), node.right->range);
                    value = std::move(*element);
                }
                if (value.kind() == ValueKind::Boolean) break;
                auto coerced = coerce(value, "bool"_4cc, interpreter_.context());
                if (!coerced) return withRange(std::move(coerced).error(), node.range);
                value = std::move(*coerced);
                break;
            }
            case Op::Copy: {
                const auto& copy = static_cast<const ast::CopyStmt&>(*instruction.stmt);
                auto value = TRY(operatorOperand(instruction.y, *copy.value, chunk, frame));
                auto duplicate = interpreter_.copyValue(value);
                if (!duplicate) return withRange(std::move(duplicate).error(), copy.value->range);
                frame.result = *duplicate;
                if (auto assigned = interpreter_.assign(*copy.target, std::move(*duplicate), frame);
                    !assigned)
                    return withRange(std::move(assigned).error(), copy.target->range);
                break;
            }
            case Op::Raise: {
                const auto& statement = static_cast<const ast::ErrorStmt&>(*instruction.stmt);
                Value* parts = &registers[instruction.a];
                // The message and the number are read through references; the rest as given.
                for (const auto& [part, node] : {std::pair{&parts[0], statement.message.get()},
                                                 std::pair{&parts[1], statement.number.get()}}) {
                    if (!node || part->kind() != ValueKind::Reference) continue;
                    auto element = interpreter_.dereference(*part);
                    if (!element) return withRange(std::move(element).error(), node->range);
                    *part = std::move(*element);
                }
                return raisedError(statement, std::move(parts[0]), std::move(parts[1]),
                                   std::move(parts[2]), std::move(parts[3]), std::move(parts[4]));
            }
            case Op::DefineScript: {
                const auto& definition =
                    static_cast<const ast::ScriptDefinitionStmt&>(*instruction.stmt);
                TRY(interpreter_.defineScript(definition, frame));
                break;
            }
            case Op::TellBegin: {
                const auto& tell = static_cast<const ast::TellStmt&>(*instruction.stmt);
                auto target = TRY(operatorOperand(instruction.x, *tell.target, chunk, frame));
                beginScope(frame);
                frame.target = std::move(target);
                break;
            }
            case Op::ConsiderBegin:
                beginScope(frame);
                considerAttributes(static_cast<const ast::ConsideringStmt&>(*instruction.stmt));
                break;
            case Op::EndScope:
                endScopesDownTo(openScopes_ - instruction.count, frame);
                break;
            case Op::End:
                return Flow::Normal;
            case Op::Interrupted:
                if (stopRequested_.load(std::memory_order_relaxed)) [[unlikely]]
                    return withRange(Interpreter::stopped(), instruction.stmt->range);
                break;
            case Op::TimesStart: {
                const auto& repeat = static_cast<const ast::RepeatStmt&>(*instruction.stmt);
                auto countValue = TRY(operatorOperand(instruction.x, *repeat.count, chunk, frame));
                auto count = integerOf(countValue, interpreter_.context());
                if (!count) return withRange(std::move(count).error(), repeat.count->range);
                // Counters are reals, which hold every count a loop can reach exactly.
                registers[instruction.a] = Value::real(double(*count));
                break;
            }
            case Op::TimesNext: {
                const double passesLeft = registers[instruction.a].asReal();
                if (passesLeft < 1) {
                    pc = instruction.target;
                    break;
                }
                registers[instruction.a] = Value::real(passesLeft - 1);
                if (stopRequested_.load(std::memory_order_relaxed)) [[unlikely]]
                    return withRange(Interpreter::stopped(), instruction.stmt->range);
                break;
            }
            case Op::ForStart: {
                TRY(startCounting(instruction, chunk, frame));
                if (registers[instruction.a + 2].asNumber() == 0) pc = instruction.target;
                break;
            }
            case Op::ForNext: {
                const Value* state = &registers[instruction.a];
                if (!countingGoesOn(state[0], state[1], state[2])) {
                    pc = instruction.target;
                    break;
                }
                const auto& repeat = static_cast<const ast::RepeatStmt&>(*instruction.stmt);
                TRY(setLoopVariable(instruction, state[0], frame));
                if (stopRequested_.load(std::memory_order_relaxed)) [[unlikely]]
                    return withRange(Interpreter::stopped(), repeat.range);
                break;
            }
            case Op::ForStep: {
                Value& current = registers[instruction.a];
                const Value& step = registers[instruction.a + 2];
                current = current.kind() == ValueKind::Integer && step.kind() == ValueKind::Integer
                              ? Value::integer(current.asInteger() + step.asInteger())
                              : Value::real(current.asNumber() + step.asNumber());
                pc = instruction.target;
                break;
            }
            case Op::InStart: {
                const auto& repeat = static_cast<const ast::RepeatStmt&>(*instruction.stmt);
                auto listValue = TRY(operatorOperand(instruction.x, *repeat.list, chunk, frame));
                Value list = std::move(listValue);
                if (list.kind() != ValueKind::List) {
                    auto coerced = coerce(list, "list"_4cc, interpreter_.context());
                    if (!coerced) return withRange(std::move(coerced).error(), repeat.list->range);
                    list = std::move(*coerced);
                }
                const double count = double(list.asList().items.size());
                registers[instruction.a] = std::move(list);
                registers[instruction.a + 1] = Value::real(0);
                registers[instruction.a + 2] = Value::real(count);
                break;
            }
            case Op::InNext: {
                Value* state = &registers[instruction.a];
                const double index = state[1].asReal() + 1;
                if (index > state[2].asReal()) {
                    pc = instruction.target;
                    break;
                }
                state[1] = Value::real(index);
                if (instruction.count) {
                    // The reference of the last pass, when nothing else holds it, is moved
                    // on to the next item instead of being made anew.
                    Value& variable = variableOf(instruction.y, frame);
                    if (variable.kind() == ValueKind::Reference &&
                        variable.heapObject()->referenceCount() == 1) {
                        ReferenceObject& last = asReferenceObject(variable);
                        if (last.container.heapObject() == state[0].heapObject() &&
                            last.elementClass == ElementClass::Item) {
                            last.index = int64_t(index);
                            if (stopRequested_.load(std::memory_order_relaxed)) [[unlikely]]
                                return withRange(Interpreter::stopped(), instruction.stmt->range);
                            break;
                        }
                    }
                }
                const auto& repeat = static_cast<const ast::RepeatStmt&>(*instruction.stmt);
                Value reference = Value::object(
                    new ReferenceObject(state[0], ElementClass::Item, int64_t(index)));
                TRY(setLoopVariable(instruction, std::move(reference), frame));
                if (stopRequested_.load(std::memory_order_relaxed)) [[unlikely]]
                    return withRange(Interpreter::stopped(), repeat.range);
                break;
            }
        }
    }
}

}  // namespace quorvik::script
