// Handler bodies as instructions of a register machine. A running handler's frame slots are
// its registers: its locals first, then the temporaries the compiler allocates. Every
// statement compiles to instructions; expressions the compiler does not translate (labeled
// calls, element specifiers, literals of lists and records...) are evaluated by the
// interpreter's expression evaluator from an instruction of their own.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "script/runtime/value.h"
#include "script/syntax/ast.h"

namespace quorvik::script::bytecode {

// Where an instruction reads a value: a register of the frame, a constant of the chunk, a
// global of the script, or a property of the script object that holds the handler.
struct Operand {
    // The machine reads operands through a table in this order.
    enum class Source : uint8_t { Register, Constant, Global, Property };
    Source source = Source::Register;
    uint32_t index = 0;
};

// Operands read straight from a variable fail when it is unset (with the variable's name,
// from the node) and are dereferenced where an operator needs a value.
enum class Op : uint8_t {
    Load,               // a = x; expr: the variable or literal
    Evaluate,           // a = the expression evaluator's value of expr
    Binary,             // a = x op y; expr: the BinaryExpr (neither and/or nor = / ≠)
    Equality,           // a = (x = y) or (x ≠ y), operands as evaluated; expr: the BinaryExpr
    Contents,           // a = contents of x, as evaluated (an unset variable fails)
    Property,           // a = property expr (a PropertyExpr) of x
    Call,               // a = call of expr (a CallExpr) with arguments in registers b .. b+count-1
    LogicLeft,          // register a, the left operand of expr (and / or), must be a boolean;
                        // when it decides the result, go to target
    LogicRight,         // register a, the right operand of expr (and / or), becomes a boolean
    SetResult,          // the frame's result = a (moved)
    Store,              // variable x = y (expr: the value's node), the frame's result a copy
    AppendText,         // appends the pieces in registers a .. a+count-1 to the text in variable
                        // x in place and goes to target; goes on when x holds no text or a
                        // piece would not become text (the statement's general form follows)
    Assign,             // the target of stmt (a SetStmt) = y, the frame's result a copy of it;
                        // count 1: the target is the end of the list in variable x
    Copy,               // the target of stmt (a CopyStmt) = a deep copy of y
    Raise,              // fails with the error stmt (an ErrorStmt) describes; its parts are in
                        // registers a .. a+4 (message, number, partial result, from, to)
    DefineScript,       // makes the script object of stmt (a ScriptDefinitionStmt)
    TellBegin,          // a scope whose target is x; stmt: the TellStmt
    ConsiderBegin,      // a scope with the text attributes of stmt (a ConsideringStmt)
    EndScope,           // ends the innermost count scopes, restoring target and attributes
    Return,             // returns x (count 1) or nothing (count 0); node: the returned expression
    Jump,               // go to target
    JumpUnless,         // go to target unless x is true; expr: the condition
    JumpIf,             // go to target if x is true; expr: the condition
    CompareJumpUnless,  // go to target unless x binary y holds; expr: the comparison
    End,                // the body ran to its end: the last instruction of every chunk
    Interrupted,        // fails with -128 when a stop was requested; stmt: the repeat
    // Loops keep their state in registers from a: `repeat N times` the passes left;
    // `repeat with v from` the current value, the last and the step; `repeat with v in`
    // the list, the current index and the count. stmt: the RepeatStmt.
    TimesStart,  // x: the count
    TimesNext,   // to target after the last pass, else one pass less
    ForStart,    // x, y, z: from, to, by (z unused without `by`, count 0); to target on step 0
    ForNext,     // to target past the last value, else sets the variable: the slot y when
                 // count is 1, else by name
    ForStep,     // advances the current value and goes to target, the loop's test
    InStart,     // x: the list
    InNext,      // to target after the last item, else sets the variable to a reference
                 // (as ForNext does)
};

inline constexpr uint32_t kNoTarget = std::numeric_limits<uint32_t>::max();

struct Instruction {
    Op op;
    ast::BinaryOp binary = ast::BinaryOp::Add;  // Binary, Equality, CompareJumpUnless
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t count = 0;
    uint32_t target = kNoTarget;
    Operand x{}, y{}, z{};
    const ast::Expr* expr = nullptr;
    const ast::Stmt* stmt = nullptr;  // the innermost statement the instruction belongs to
};

// The instructions of a `try` body, [begin, end): an error there goes to handler, the
// `on error` part (or past the statement, to after, without one).
struct CatchEntry {
    uint32_t begin = 0;
    uint32_t end = 0;
    uint32_t handler = 0;
    uint32_t after = 0;
    uint32_t scopeDepth = 0;  // the `tell` and `considering` scopes around the statement
    const ast::TryStmt* statement = nullptr;
};

// A compiled handler body. Registers below firstTemporary are the handler's locals.
struct Chunk {
    std::vector<Instruction> code;
    std::vector<CatchEntry> catches;  // inner `try` statements before the outer ones
    std::vector<Value> constants;
    uint32_t firstTemporary = 0;
    uint32_t registerCount = 0;
    bool plainParameters = true;  // no parameter has a class to coerce to or a pattern
};

}  // namespace quorvik::script::bytecode
