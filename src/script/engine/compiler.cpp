// Handler bodies to instructions. Temporaries are allocated like a stack above the locals:
// whatever an expression needs is released once its value has been used.
#include "script/engine/compiler.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "script/engine/text_append.h"

namespace quorvik::script::bytecode {

namespace {

using namespace ast;

class Compiler {
  public:
    explicit Compiler(const Handler& handler)
        : nextRegister_(handler.frameSize), registerCount_(handler.frameSize) {
        chunk_.firstTemporary = handler.frameSize;
        chunk_.plainParameters =
            std::none_of(handler.parameterSpecs.begin(), handler.parameterSpecs.end(),
                         [](const ParameterSpec& form) { return form.asClass || form.pattern; });
    }

    std::shared_ptr<const Chunk> compile(const Handler& handler) {
        compileBlock(handler.body);
        emit({.op = Op::End});
        chunk_.registerCount = registerCount_;
        return std::make_shared<const Chunk>(std::move(chunk_));
    }

  private:
    // Every `exit repeat` of a loop jumps to its end, patched once the end is known, after
    // ending the scopes opened inside the loop.
    struct Loop {
        std::vector<uint32_t> exits;
        uint32_t scopeDepth = 0;
    };

    uint32_t allocate(uint32_t count = 1) {
        const uint32_t first = nextRegister_;
        nextRegister_ += count;
        registerCount_ = std::max(registerCount_, nextRegister_);
        return first;
    }
    void releaseFrom(uint32_t first) { nextRegister_ = first; }

    uint32_t emit(Instruction instruction) {
        if (!instruction.stmt) instruction.stmt = statement_;
        chunk_.code.push_back(instruction);
        return uint32_t(chunk_.code.size() - 1);
    }
    uint32_t here() const { return uint32_t(chunk_.code.size()); }
    void patch(uint32_t at, uint32_t target) { chunk_.code[at].target = target; }

    // Literals and variables bound to slots are read where they lie.
    static bool isDirect(const Expr& expr) {
        if (expr.kind == ExprKind::Literal) return true;
        if (expr.kind != ExprKind::Variable) return false;
        const auto& variable = static_cast<const VariableExpr&>(expr);
        // A variable named after a handler may read as the handler: the evaluator decides.
        if (variable.namesHandler) return false;
        const Binding::Kind kind = variable.binding.kind;
        return kind == Binding::Kind::Local || kind == Binding::Kind::Global ||
               kind == Binding::Kind::Property;
    }

    Operand directOperand(const Expr& expr) {
        if (expr.kind == ExprKind::Literal) {
            chunk_.constants.push_back(static_cast<const LiteralExpr&>(expr).value);
            return {Operand::Source::Constant, uint32_t(chunk_.constants.size() - 1)};
        }
        return variableOperand(static_cast<const VariableExpr&>(expr));
    }

    // The variable of `end of L`, when L is a variable bound to a slot.
    static const VariableExpr* endOfListVariable(const Expr& target) {
        if (target.kind != ExprKind::Element) return nullptr;
        const auto& element = static_cast<const ElementExpr&>(target);
        if (element.form != ElementForm::End || !element.container ||
            element.container->kind != ExprKind::Variable || !isDirect(*element.container)) {
            return nullptr;
        }
        return static_cast<const VariableExpr*>(element.container.get());
    }

    static Operand variableOperand(const VariableExpr& variable) {
        switch (variable.binding.kind) {
            case Binding::Kind::Global:
                return {Operand::Source::Global, variable.binding.index};
            case Binding::Kind::Property:
                return {Operand::Source::Property, variable.binding.index};
            default:
                return {Operand::Source::Register, variable.binding.index};
        }
    }

    // An operand for an expression evaluated before others: read in place only when what
    // is evaluated after it cannot change it meanwhile.
    Operand operand(const Expr& expr, bool laterArePure = true) {
        if (isDirect(expr) && (laterArePure || expr.kind == ExprKind::Literal)) {
            return directOperand(expr);
        }
        const uint32_t target = allocate();
        compileInto(expr, target);
        return {Operand::Source::Register, target};
    }

    void compileInto(const Expr& expr, uint32_t target) {
        if (isDirect(expr)) {
            emit({.op = Op::Load, .a = target, .x = directOperand(expr), .expr = &expr});
            return;
        }
        if (expr.kind == ExprKind::Binary) {
            const auto& binary = static_cast<const BinaryExpr&>(expr);
            if (binary.op == BinaryOp::And || binary.op == BinaryOp::Or) {
                // The right operand runs only when the left does not decide the result.
                compileInto(*binary.left, target);
                const uint32_t decided = emit({.op = Op::LogicLeft, .a = target, .expr = &expr});
                compileInto(*binary.right, target);
                emit({.op = Op::LogicRight, .a = target, .expr = &expr});
                patch(decided, here());
                return;
            }
            const uint32_t mark = nextRegister_;
            const Operand left = operand(*binary.left, isDirect(*binary.right));
            const Operand right = operand(*binary.right);
            const bool isEquality = binary.op == BinaryOp::Equal || binary.op == BinaryOp::NotEqual;
            emit({.op = isEquality ? Op::Equality : Op::Binary,
                  .binary = binary.op,
                  .a = target,
                  .x = left,
                  .y = right,
                  .expr = &expr});
            releaseFrom(mark);
            return;
        }
        if (expr.kind == ExprKind::Property) {
            const auto& property = static_cast<const PropertyExpr&>(expr);
            // `result` and text item delimiters are the interpreter's own, not a container's.
            const bool special = property.code == "rslt"_4cc || property.code == "txdl"_4cc;
            if (property.container && !special) {
                const uint32_t mark = nextRegister_;
                const bool isContents = property.code == "pcnt"_4cc;
                emit({.op = isContents ? Op::Contents : Op::Property,
                      .a = target,
                      .x = operand(*property.container),
                      .expr = &expr});
                releaseFrom(mark);
                return;
            }
        }
        if (expr.kind == ExprKind::Call) {
            const auto& call = static_cast<const CallExpr&>(expr);
            if (!call.labeled && call.target != CallTarget::Expression) {
                const uint32_t first = allocate(uint32_t(call.arguments.size()));
                for (size_t i = 0; i < call.arguments.size(); ++i) {
                    compileInto(*call.arguments[i], first + uint32_t(i));
                }
                emit({.op = Op::Call,
                      .a = target,
                      .b = first,
                      .count = uint32_t(call.arguments.size()),
                      .expr = &expr});
                releaseFrom(first);
                return;
            }
        }
        emit({.op = Op::Evaluate, .a = target, .expr = &expr});
    }

    void compileBlock(const Block& block) {
        for (const StmtPtr& statement : block)
            compileStatement(*statement);
    }

    void compileStatement(const Stmt& statement) {
        const uint32_t mark = nextRegister_;
        const Stmt* const enclosing = std::exchange(statement_, &statement);
        switch (statement.kind) {
            case StmtKind::Expression: {
                const uint32_t value = allocate();
                compileInto(*static_cast<const ExpressionStmt&>(statement).expression, value);
                emit({.op = Op::SetResult, .a = value});
                break;
            }
            case StmtKind::Set:
                compileSet(static_cast<const SetStmt&>(statement));
                break;
            case StmtKind::Return: {
                const auto& node = static_cast<const ReturnStmt&>(statement);
                if (!node.value) {
                    emit({.op = Op::Return, .count = 0});
                    break;
                }
                emit({.op = Op::Return,
                      .count = 1,
                      .x = operand(*node.value),
                      .expr = node.value.get()});
                break;
            }
            case StmtKind::If:
                compileIf(static_cast<const IfStmt&>(statement));
                break;
            case StmtKind::Repeat:
                compileRepeat(static_cast<const RepeatStmt&>(statement));
                break;
            case StmtKind::Try:
                compileTry(static_cast<const TryStmt&>(statement));
                break;
            case StmtKind::Exit:
                compileExit();
                break;
            case StmtKind::Copy: {
                const auto& copy = static_cast<const CopyStmt&>(statement);
                emit({.op = Op::Copy, .y = operand(*copy.value)});
                break;
            }
            case StmtKind::Error:
                compileError(static_cast<const ErrorStmt&>(statement));
                break;
            case StmtKind::ScriptDefinition:
                emit({.op = Op::DefineScript});
                break;
            case StmtKind::Tell: {
                const auto& tell = static_cast<const TellStmt&>(statement);
                emit({.op = Op::TellBegin, .x = operand(*tell.target)});
                compileScope(tell.body);
                break;
            }
            case StmtKind::Considering:
                emit({.op = Op::ConsiderBegin});
                compileScope(static_cast<const ConsideringStmt&>(statement).body);
                break;
        }
        statement_ = enclosing;
        releaseFrom(mark);
    }

    // The body of a scope that its Begin instruction opened; an error inside ends it where
    // it is caught, a return or an error out of the handler where the handler ends.
    void compileScope(const Block& body) {
        ++scopeDepth_;
        compileBlock(body);
        --scopeDepth_;
        emit({.op = Op::EndScope, .count = 1});
    }

    // The parser accepts `exit` only inside a loop of the same body.
    void compileExit() {
        if (loops_.empty()) return;
        if (const uint32_t inside = scopeDepth_ - loops_.back().scopeDepth; inside > 0)
            emit({.op = Op::EndScope, .count = inside});
        loops_.back().exits.push_back(emit({.op = Op::Jump}));
    }

    // The parts of `error` that are given go to their registers, in the order written.
    void compileError(const ErrorStmt& statement) {
        const uint32_t first = allocate(5);
        const ExprPtr* parts[] = {&statement.message, &statement.number, &statement.partialResult,
                                  &statement.from, &statement.to};
        for (uint32_t i = 0; i < 5; ++i) {
            if (*parts[i]) compileInto(**parts[i], first + i);
        }
        emit({.op = Op::Raise, .a = first});
    }

    void compileSet(const SetStmt& set) {
        // set s to s & a & b: the pieces first, then an append in place, which falls back
        // on the general form below when s holds no text. The pieces cannot change s, so
        // evaluating them again there changes nothing.
        std::optional<uint32_t> appended;
        if (const auto pieces = appendedPieces(set)) {
            const uint32_t first = allocate(uint32_t(pieces->size()));
            for (size_t i = 0; i < pieces->size(); ++i)
                compileInto(*(*pieces)[i], first + uint32_t(i));
            appended = emit({.op = Op::AppendText,
                             .a = first,
                             .count = uint32_t(pieces->size()),
                             .x = variableOperand(static_cast<const VariableExpr&>(*set.target)),
                             .stmt = &set});
            releaseFrom(first);
        }
        const Operand value = operand(*set.value);
        if (set.target->kind == ExprKind::Variable && isDirect(*set.target)) {
            emit({.op = Op::Store,
                  .x = variableOperand(static_cast<const VariableExpr&>(*set.target)),
                  .y = value,
                  .expr = set.value.get()});
        } else {
            Instruction assign{.op = Op::Assign, .y = value, .stmt = &set};
            if (const VariableExpr* list = endOfListVariable(*set.target)) {
                assign.x = variableOperand(*list);
                assign.count = 1;
            }
            emit(assign);
        }
        if (appended) patch(*appended, here());
    }

    // A jump past what follows unless the test holds; comparisons test their operands.
    uint32_t compileJumpUnless(const Expr& test) {
        const uint32_t mark = nextRegister_;
        uint32_t at;
        if (isComparison(test)) {
            const auto& comparison = static_cast<const BinaryExpr&>(test);
            const Operand left = operand(*comparison.left, isDirect(*comparison.right));
            const Operand right = operand(*comparison.right);
            at = emit({.op = Op::CompareJumpUnless,
                       .binary = comparison.op,
                       .x = left,
                       .y = right,
                       .expr = &test});
        } else {
            at = emit({.op = Op::JumpUnless, .x = operand(test), .expr = &test});
        }
        releaseFrom(mark);
        return at;
    }

    static bool isComparison(const Expr& expr) {
        if (expr.kind != ExprKind::Binary) return false;
        const BinaryOp op = static_cast<const BinaryExpr&>(expr).op;
        return op == BinaryOp::Less || op == BinaryOp::LessEqual || op == BinaryOp::Greater ||
               op == BinaryOp::GreaterEqual;
    }

    void compileTry(const TryStmt& statement) {
        CatchEntry entry{.begin = here(), .scopeDepth = scopeDepth_, .statement = &statement};
        compileBlock(statement.body);
        entry.end = here();
        const uint32_t skip = emit({.op = Op::Jump});
        entry.handler = here();
        compileBlock(statement.handler);
        entry.after = here();
        patch(skip, entry.after);
        chunk_.catches.push_back(entry);
    }

    void compileIf(const IfStmt& statement) {
        std::vector<uint32_t> toEnd;
        for (const auto& [test, block] : statement.branches) {
            const uint32_t skip = compileJumpUnless(*test);
            compileBlock(block);
            toEnd.push_back(emit({.op = Op::Jump}));
            patch(skip, here());
        }
        compileBlock(statement.otherwise);
        for (const uint32_t jump : toEnd)
            patch(jump, here());
    }

    // A loop variable bound to a slot is set in place.
    static Instruction withLoopVariable(Instruction next, const VariableExpr& variable) {
        if (isDirect(variable)) {
            next.y = variableOperand(variable);
            next.count = 1;
        }
        return next;
    }

    void compileRepeat(const RepeatStmt& repeat) {
        loops_.push_back({.exits = {}, .scopeDepth = scopeDepth_});
        std::vector<uint32_t> toEnd;
        uint32_t head = 0;
        uint32_t state = 0;  // the first register of the loop's state
        switch (repeat.repeatKind) {
            case RepeatKind::Forever:
                head = here();
                emit({.op = Op::Interrupted, .stmt = &repeat});
                break;
            case RepeatKind::Times: {
                state = allocate();
                const uint32_t mark = nextRegister_;
                emit({.op = Op::TimesStart,
                      .a = state,
                      .x = operand(*repeat.count),
                      .stmt = &repeat});
                releaseFrom(mark);
                head = here();
                toEnd.push_back(emit({.op = Op::TimesNext, .a = state, .stmt = &repeat}));
                break;
            }
            case RepeatKind::While:
            case RepeatKind::Until: {
                head = here();
                const uint32_t mark = nextRegister_;
                const Op leave =
                    repeat.repeatKind == RepeatKind::While ? Op::JumpUnless : Op::JumpIf;
                toEnd.push_back(emit({.op = leave,
                                      .x = operand(*repeat.condition),
                                      .expr = repeat.condition.get()}));
                releaseFrom(mark);
                emit({.op = Op::Interrupted, .stmt = &repeat});
                break;
            }
            case RepeatKind::FromTo: {
                state = allocate(3);
                const uint32_t mark = nextRegister_;
                const bool byIsPure = !repeat.by || isDirect(*repeat.by);
                Instruction start{.op = Op::ForStart, .a = state, .stmt = &repeat};
                start.x = operand(*repeat.from, isDirect(*repeat.to) && byIsPure);
                start.y = operand(*repeat.to, byIsPure);
                if (repeat.by) {
                    start.z = operand(*repeat.by);
                    start.count = 1;
                }
                toEnd.push_back(emit(start));
                releaseFrom(mark);
                head = here();
                toEnd.push_back(emit(withLoopVariable(
                    {.op = Op::ForNext, .a = state, .stmt = &repeat}, *repeat.variable)));
                break;
            }
            case RepeatKind::In: {
                state = allocate(3);
                const uint32_t mark = nextRegister_;
                emit({.op = Op::InStart, .a = state, .x = operand(*repeat.list), .stmt = &repeat});
                releaseFrom(mark);
                head = here();
                toEnd.push_back(emit(withLoopVariable(
                    {.op = Op::InNext, .a = state, .stmt = &repeat}, *repeat.variable)));
                break;
            }
        }
        compileBlock(repeat.body);
        if (repeat.repeatKind == RepeatKind::FromTo) {
            // The step goes straight back to the test.
            emit({.op = Op::ForStep, .a = state, .target = head, .stmt = &repeat});
        } else {
            emit({.op = Op::Jump, .target = head});
        }
        const uint32_t end = here();
        for (const uint32_t at : toEnd)
            patch(at, end);
        for (const uint32_t at : loops_.back().exits)
            patch(at, end);
        loops_.pop_back();
    }

    Chunk chunk_;
    uint32_t nextRegister_;
    uint32_t registerCount_;
    std::vector<Loop> loops_;
    const Stmt* statement_ = nullptr;  // the statement being compiled
    uint32_t scopeDepth_ = 0;          // the scopes open where the compiler stands
};

}  // namespace

std::shared_ptr<const Chunk> compileHandler(const Handler& handler) {
    return Compiler(handler).compile(handler);
}

}  // namespace quorvik::script::bytecode
