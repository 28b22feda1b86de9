// The register machine: runs a compiled handler body (bytecode.h) in the handler's frame.
// Control flow, loops, `try`, and the `tell` and `considering` scopes are its own; for
// calls, assignments and the expressions without instructions it asks the interpreter.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "script/engine/bytecode.h"
#include "script/engine/frame.h"
#include "script/runtime/script_error.h"
#include "script/runtime/value.h"
#include "script/syntax/ast.h"
#include "script/text/considerations.h"

namespace quorvik::script {

class Interpreter;

// How a body ended: at its end or by `return`.
enum class Flow : uint8_t { Normal, Return };

class Machine {
  public:
    // `stopRequested` is the interpreter's stop flag, which loops test on every pass.
    Machine(Interpreter& interpreter, const std::atomic<bool>& stopRequested)
        : interpreter_(interpreter), stopRequested_(stopRequested) {}
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Runs a handler's body until it ends or fails. The scopes it opens are ended however
    // it ends, so the caller sees its own target and text attributes again. Inline: every
    // handler call comes through here.
    ScriptResult<Flow> run(const bytecode::Chunk& chunk, Frame& frame) {
        const size_t outerScopes = openScopes_;
        auto flow = chunk.catches.empty() ? runFrom(chunk, frame, 0, nullptr)
                                          : runCatching(chunk, frame, outerScopes);
        // A return or an error leaves the scopes of the body open.
        if (openScopes_ != outerScopes) [[unlikely]]
            endScopesDownTo(outerScopes, frame);
        return flow;
    }

  private:
    // Runs a body that has `try` statements: an error inside one goes to its `on error`
    // or past it, with the scopes opened since outerScopes inside the `try` ended.
    ScriptResult<Flow> runCatching(const bytecode::Chunk& chunk, Frame& frame, size_t outerScopes);
    // Runs from pc until the body ends or fails; on failure *failedAt (when given) is the
    // position past the failing step.
    ScriptResult<Flow> runFrom(const bytecode::Chunk& chunk, Frame& frame, uint32_t pc,
                               uint32_t* failedAt);

    // An operand as evaluated, to keep: a temporary is moved out of its register, an unset
    // variable fails.
    ScriptResult<Value> takeOperand(const bytecode::Operand& operand, const ast::Expr& node,
                                    const bytecode::Chunk& chunk, Frame& frame);
    // An operand as an operator sees it: as taken, and a reference gives its element.
    ScriptResult<Value> operatorOperand(const bytecode::Operand& operand, const ast::Expr& node,
                                        const bytecode::Chunk& chunk, Frame& frame);
    ScriptResult<Value> binaryOperation(const bytecode::Instruction& instruction,
                                        const bytecode::Chunk& chunk, Frame& frame);
    ScriptResult<bool> truthOf(const bytecode::Operand& operand, const ast::Expr& node,
                               const bytecode::Chunk& chunk, Frame& frame);

    // `repeat with v from a to b by c` with its bounds evaluated: numbers stay, anything
    // else must become an integer; three integers count as integers, else all are reals.
    struct CountingBounds {
        Value start, last, step;
    };
    ScriptResult<CountingBounds> countingBounds(const ast::RepeatStmt& repeat, const Value& from,
                                                const Value& to, const Value& by);
    ScriptResult<void> startCounting(const bytecode::Instruction& instruction,
                                     const bytecode::Chunk& chunk, Frame& frame);
    // Sets a loop's variable: in place when it is bound to a slot.
    ScriptResult<void> setLoopVariable(const bytecode::Instruction& instruction, Value value,
                                       Frame& frame);
    // Appends evaluated pieces to the text in a variable's slot, in place; false (and
    // nothing changed) when the slot holds no text or a piece would not become text.
    ScriptResult<bool> appendToText(Value& slot, std::span<const Value> pieces, Frame& frame);

    // Sets the variables of `on error` to what the caught error says.
    ScriptResult<void> bindCaughtError(const ast::TryStmt& statement, ScriptError error,
                                       Frame& frame);
    // The error an `error` statement raises, from its parts as evaluated (or the error of a
    // part that does not become a text or a number).
    ScriptError raisedError(const ast::ErrorStmt& statement, Value message, Value number,
                            Value partialResult, Value from, Value to);

    // `tell` and `considering` scopes: what they change, saved when they begin and put
    // back when they end.
    struct SavedScope {
        Value target;
        text::Considerations considerations;
    };
    void beginScope(Frame& frame);
    void considerAttributes(const ast::ConsideringStmt& statement);
    // Ends the innermost scopes until `depth` are left.
    void endScopesDownTo(size_t depth, Frame& frame);

    Interpreter& interpreter_;
    const std::atomic<bool>& stopRequested_;
    // The open scopes of all running frames, innermost last.
    std::vector<SavedScope> scopes_;
    // scopes_.size(), kept apart: every handler call reads it twice, and a counter is cheaper
    // to read than a vector's size.
    size_t openScopes_ = 0;
};

}  // namespace quorvik::script
