// The interpreter: runs handlers of script objects. Their bodies are compiled to instructions
// (compiler.cpp) that the register machine runs (machine.cpp); the expressions it does not
// translate are evaluated here from their resolved syntax trees (evaluate.cpp).
//
// Variables live in slots (a frame's locals, a script's properties, the unit's globals), so
// the hot paths do no name lookups. Each running handler has a Frame; `tell` sets the
// frame's target, `considering` the operation context's attributes, each in a scope that
// the machine ends however its body is left. Errors travel as ScriptResult values, never as
// C++ exceptions.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "script/engine/machine.h"
#include "script/engine/script_host.h"
#include "script/engine/script_object.h"
#include "script/engine/value_stack.h"
#include "script/runtime/operation_context.h"
#include "script/runtime/script_error.h"

namespace quorvik::script {

struct Frame;  // a running handler's state (frame.h)

// Handler calls nest at most this deep; a deeper recursion fails with "Stack overflow."
// (-2706) instead of exhausting the C++ stack.
inline constexpr int kMaxCallDepth = 1000;

class Interpreter {
  public:
    Interpreter(ScriptHost& host, std::shared_ptr<std::atomic<bool>> interruptFlag);

    OperationContext& context() { return context_; }
    const OperationContext& context() const { return context_; }

    // Makes the top-level script object of a unit and runs its property initialisers.
    ScriptResult<Value> instantiate(const std::shared_ptr<ScriptUnit>& unit);

    // Runs the named handler (folded name) of a script object with positional arguments.
    // A missing handler fails with -1708.
    ScriptResult<Value> callByName(const Value& script, std::string_view foldedName,
                                   std::vector<Value> arguments, SourceRange range = {});

    // The value an operator sees: a reference's element, anything else as it is.
    ScriptResult<Value> dereference(const Value& value);

    // Source form and log form, with script names and reference specifiers filled in.
    std::string sourceText(const Value& value) const;
    std::string logText(const Value& value) const;

  private:
    // The machine runs handler bodies and asks the interpreter for calls, assignments and
    // expressions.
    friend class Machine;

    ScriptResult<Value> callHandler(const Value& me, ScriptObject& owner,
                                    const ast::Handler& handler, std::span<Value> arguments,
                                    SourceRange range);
    ScriptResult<Value> dispatch(const Value& receiver, const ast::Name& name,
                                 std::span<Value> arguments, SourceRange range);
    // Runs the handler a handler value holds, in the script it was taken from.
    ScriptResult<Value> callHandlerValue(const Value& handler, std::span<Value> arguments,
                                         SourceRange range);
    // The handler of that name on a script object or up its parent chain, as a value;
    // Nothing when there is none.
    Value handlerValue(const Value& script, const ast::Name& name) const;
    // The handler value in the variable a call is named after (set f to someHandler, then
    // f()); nullptr when the call names no such variable or it holds no handler.
    const Value* heldHandler(const ast::CallExpr& call, Frame& frame);
    // A new script object; its property initialisers run in the enclosing frame, where the
    // object is defined.
    ScriptResult<Value> newScriptObject(const std::shared_ptr<ScriptUnit>& unit,
                                        const ast::ScriptDecl& declaration,
                                        const Value& defaultParent, Frame& enclosing);
    ScriptResult<void> initializeProperties(ScriptObject& script, Frame& frame);

    ScriptResult<void> defineScript(const ast::ScriptDefinitionStmt& definition, Frame& frame);
    // A stop requested from another thread fails the run with -128 (stopped()); checked at
    // every call and loop pass, so the test is inline and the error is made only when it
    // fails.
    bool stopRequested() const { return interrupt_->load(std::memory_order_relaxed); }
    [[gnu::always_inline]] ScriptResult<void> checkInterrupt() const {
        if (!stopRequested()) [[likely]]
            return {};
        return stopped();
    }
    static ScriptError stopped();

    // Expressions (evaluate.cpp)
    ScriptResult<Value> evaluate(const ast::Expr& expr, Frame& frame);
    ScriptResult<Value> evaluateInner(const ast::Expr& expr, Frame& frame);
    ScriptResult<Value> evaluateDereferenced(const ast::Expr& expr, Frame& frame);
    ScriptResult<Value> evaluateBinary(const ast::BinaryExpr& expr, Frame& frame);
    // An operator other than and, or, = and ≠ on evaluated, dereferenced operands; a left
    // operand given as a temporary lets concatenation append to it in place.
    ScriptResult<Value> applyBinary(ast::BinaryOp op, Value left, const Value& right);
    // = and ≠ on operands as evaluated: a reference equals only the same reference.
    Value equality(ast::BinaryOp op, const Value& left, const Value& right) const;
    ScriptResult<Value> evaluateElement(const ast::ElementExpr& expr, Frame& frame);
    ScriptResult<Value> evaluateRangeBetween(const ast::RangeBetweenExpr& expr, Frame& frame);
    ScriptResult<Value> evaluateProperty(const ast::PropertyExpr& expr, Frame& frame);
    // A property (a term or a label) of a container already evaluated and dereferenced.
    ScriptResult<Value> readProperty(const ast::PropertyExpr& expr, const Value& container);
    ScriptResult<Value> evaluateCall(const ast::CallExpr& expr, Frame& frame);
    ScriptResult<Value> evaluateLabeledCall(const ast::CallExpr& expr, Frame& frame);
    ScriptResult<Value> callReceiver(const ast::CallExpr& expr, Frame& frame);
    // Calls the handler a positional call names on its receiver (or on the parent, for
    // `continue`), through the call site's cache.
    ScriptResult<Value> invoke(const ast::CallExpr& expr, const Value& receiver,
                               std::span<Value> arguments, Frame& frame);
    ScriptResult<Value> evaluateRawEvent(const ast::RawEventExpr& expr, Frame& frame);
    ScriptResult<Value> evaluateReferenceTo(const ast::ReferenceToExpr& expr, Frame& frame);
    std::optional<Value> propertyReference(const ast::PropertyExpr& property,
                                           const Value& container);
    std::optional<Value> propertySlotOf(const Value& script, std::string_view folded);
    ScriptResult<Value> variableReference(const ast::VariableExpr& variable, Frame& frame);
    ScriptResult<Value> readVariable(const ast::VariableExpr& variable, Frame& frame);
    static ScriptError undefinedVariable(const ast::VariableExpr& variable);
    ScriptResult<Value> containerOf(const ast::ExprPtr& container, Frame& frame);
    ScriptResult<Value> scriptProperty(const Value& script, const ast::Name& name);
    Value textItemDelimiters() const;
    bool isAppleScriptObject(const ast::ExprPtr& container) const;

    // Built-in commands (builtin_commands.cpp)
    ScriptResult<Value> evaluateCommand(const ast::CommandExpr& expr, Frame& frame);
    ScriptResult<Value> randomNumber(const ast::CommandExpr& expr, Frame& frame);
    // `run script` of a text or a script object, the parameters as a list (run_script.cpp).
    ScriptResult<Value> runScript(const Value& script, const Value& parameters, SourceRange range);
    ScriptResult<Value> runScriptObject(const Value& script, const Value& parameters,
                                        SourceRange range);
    ScriptResult<Value> runScriptText(const Value& script, const Value& parameters,
                                      SourceRange range);

    // Assignment (assign.cpp)
    ScriptResult<void> assign(const ast::Expr& target, Value value, Frame& frame);
    ScriptResult<void> assignVariable(const ast::VariableExpr& variable, Value value, Frame& frame);
    ScriptResult<void> assignProperty(const ast::PropertyExpr& target, Value value, Frame& frame);
    ScriptResult<void> assignElement(const ast::ElementExpr& target, Value value, Frame& frame);
    ScriptResult<void> setTextItemDelimiters(const Value& value);
    ScriptResult<void> setDateProperty(const Value& date, FourCharCode property,
                                       const Value& newValue);
    // `copy`: lists, records, dates and script objects copied all the way down, to at most
    // kMaxCopyDepth levels and within the stack budget (deeper fails with "Stack overflow."
    // rather than exhausting the stack, whatever the size of a level's C++ frames).
    static constexpr size_t kMaxCopyDepth = 10000;
    ScriptResult<Value> copyValue(const Value& value, size_t depth = 0);
    uintptr_t copyStackLimit_ = 0;  // the lowest address a copy may reach

    ScriptHost& host_;
    std::shared_ptr<std::atomic<bool>> interrupt_;
    OperationContext context_;
    std::mt19937_64 random_;
    int callDepth_ = 0;

    // Nested handler calls may use this much stack at most, and leave this much of the
    // thread's stack free for the expressions and library calls below the last check.
    static constexpr size_t kStackBudget = size_t(4) << 20;
    static constexpr size_t kStackReserve = size_t(512) << 10;
    bool stackHasRoom() {
        if (callDepth_ == 0) return measureStack();
        char marker;
        const auto here = reinterpret_cast<uintptr_t>(&marker);
        return here >= stackBase_ || stackBase_ - here < stackBudget_;
    }
    bool measureStack();
    // The lowest address that calls from `here` down may use: kStackBudget below it, and
    // never closer than kStackReserve to the thread's end.
    static uintptr_t stackLimitBelow(uintptr_t here);
    uintptr_t stackBase_ = 0;
    size_t stackBudget_ = 0;

    // The slots of running frames and of arguments being gathered.
    ValueStack stack_;
    Machine machine_{*this, *interrupt_};
};

}  // namespace quorvik::script
