// What the machine's statements do beyond control flow: counting loops, appending to a
// text in place, raising and catching errors, and the scopes of `tell` and `considering`.
#include "script/engine/frame.h"
#include "script/engine/interpreter.h"
#include "script/engine/machine.h"
#include "script/runtime/coercion.h"
#include "script/runtime/concatenation.h"

namespace quorvik::script {

ScriptResult<bool> Machine::appendToText(Value& slot, std::span<const Value> pieces, Frame& frame) {
    if (slot.kind() != ValueKind::Text) return false;
    // Only pieces that surely become text are appended in place.
    for (const Value& piece : pieces) {
        if (piece.kind() != ValueKind::Text && piece.kind() != ValueKind::Integer &&
            piece.kind() != ValueKind::Real) {
            return false;
        }
    }
    // The frame's result may hold the text too; let go of it so the text has one owner.
    if (frame.result.heapObject() == slot.heapObject()) frame.result = Value();
    for (const Value& piece : pieces) {
        auto joined = TRY(concatenate(std::move(slot), piece, interpreter_.context()));
        slot = std::move(joined);
    }
    frame.result = slot;
    return true;
}

ScriptResult<Machine::CountingBounds> Machine::countingBounds(const ast::RepeatStmt& repeat,
                                                              const Value& from, const Value& to,
                                                              const Value& by) {
    auto bound = [&](const Value& value) -> ScriptResult<Value> {
        if (value.isNumber()) return value;
        return coerce(value, "long"_4cc, interpreter_.context());
    };
    auto start = bound(from);
    auto last = bound(to);
    auto step = bound(by);
    if (!start) return withRange(std::move(start).error(), repeat.from->range);
    if (!last) return withRange(std::move(last).error(), repeat.to->range);
    if (!step) return withRange(std::move(step).error(), repeat.by->range);
    if (start->kind() == ValueKind::Integer && last->kind() == ValueKind::Integer &&
        step->kind() == ValueKind::Integer) {
        return CountingBounds{std::move(*start), std::move(*last), std::move(*step)};
    }
    return CountingBounds{Value::real(start->asNumber()), Value::real(last->asNumber()),
                          Value::real(step->asNumber())};
}

ScriptResult<void> Machine::bindCaughtError(const ast::TryStmt& statement, ScriptError error,
                                            Frame& frame) {
    auto bind = [&](const std::unique_ptr<ast::VariableExpr>& variable,
                    Value value) -> ScriptResult<void> {
        if (!variable) return {};
        return interpreter_.assignVariable(*variable, std::move(value), frame);
    };
    TRY(bind(statement.messageVariable, Value::text(error.message)));
    TRY(bind(statement.numberVariable, Value::integer(error.number)));
    TRY(bind(statement.fromVariable, error.offendingObject));
    TRY(bind(statement.partialResultVariable, error.partialResult));
    return bind(statement.toVariable,
                error.expectedType ? Value::classCode(*error.expectedType) : Value());
}

ScriptError Machine::raisedError(const ast::ErrorStmt& statement, Value message, Value number,
                                 Value partialResult, Value from, Value to) {
    ScriptError error{.number = error_number::kUnknown, .message = "", .range = statement.range};
    if (statement.message) {
        auto text = textOf(message, interpreter_.context());
        if (!text) return withRange(std::move(text).error(), statement.message->range);
        error.message = std::move(*text);
    }
    if (statement.number) {
        auto integer = integerOf(number, interpreter_.context());
        if (!integer) return withRange(std::move(integer).error(), statement.number->range);
        error.number = int32_t(*integer);
    }
    error.partialResult = std::move(partialResult);
    error.offendingObject = std::move(from);
    if (to.kind() == ValueKind::Class) error.expectedType = to.asCode();
    return error;
}

void Machine::beginScope(Frame& frame) {
    scopes_.push_back(
        {.target = frame.target, .considerations = interpreter_.context().considerations});
    ++openScopes_;
}

void Machine::considerAttributes(const ast::ConsideringStmt& statement) {
    text::Considerations& considerations = interpreter_.context().considerations;
    for (const auto& [attribute, consider] : statement.attributes) {
        switch (attribute) {
            case ast::TextAttribute::Case:
                considerations.caseSensitive = consider;
                break;
            case ast::TextAttribute::Diacriticals:
                considerations.diacriticals = consider;
                break;
            case ast::TextAttribute::WhiteSpace:
                considerations.whiteSpace = consider;
                break;
            case ast::TextAttribute::Hyphens:
                considerations.hyphens = consider;
                break;
            case ast::TextAttribute::Punctuation:
                considerations.punctuation = consider;
                break;
            case ast::TextAttribute::NumericStrings:
                considerations.numericStrings = consider;
                break;
            case ast::TextAttribute::ApplicationResponses:
                break;
        }
    }
}

void Machine::endScopesDownTo(size_t depth, Frame& frame) {
    while (openScopes_ > depth) {
        SavedScope& scope = scopes_.back();
        frame.target = std::move(scope.target);
        interpreter_.context().considerations = scope.considerations;
        scopes_.pop_back();
        --openScopes_;
    }
}

}  // namespace quorvik::script
