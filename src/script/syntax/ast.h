// The syntax tree of a script. The parser builds it; the resolver then fills in each
// variable's binding (a slot of a frame, of the script, or a lookup by name), so that the
// evaluator does no name lookups for the variables it can see.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/runtime/elements.h"
#include "script/runtime/script_error.h"
#include "script/runtime/value.h"

namespace quorvik::script::bytecode {
struct Chunk;
}

namespace quorvik::script::ast {

// ---------------------------------------------------------------------------------------
// Names

struct Name {
    std::string spelling;  // as first written
    std::string folded;    // for comparison: identifiers are case-insensitive
};

// Where a variable lives, decided by the resolver.
struct Binding {
    enum class Kind : uint8_t {
        Unresolved,
        Local,        // a slot of the running handler's frame
        Global,       // a slot of the script's globals
        Property,     // a slot of the script object's properties
        Dynamic,      // looked up by name at run time (through the parent chain)
        TopProperty,  // a property of the top-level script that a nested script or a
                      // handler of one declares `global`: globals and the top-level
                      // script's properties share one name space
    };
    Kind kind = Kind::Unresolved;
    uint32_t index = 0;
};

// ---------------------------------------------------------------------------------------
// Expressions

enum class ExprKind : uint8_t {
    Literal,
    List,
    Record,
    Variable,
    Unary,
    Binary,
    Element,
    RangeBetween,
    Property,
    Call,
    Command,
    RawEvent,
    Me,
    It,
    ReferenceTo,
};

struct Expr {
    explicit Expr(ExprKind k, SourceRange r = {}) : kind(k), range(r) {}
    virtual ~Expr() = default;
    ExprKind kind;
    SourceRange range;
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr final : Expr {
    explicit LiteralExpr(Value v, SourceRange r = {})
        : Expr(ExprKind::Literal, r), value(std::move(v)) {}
    Value value;
};

struct ListExpr final : Expr {
    ListExpr() : Expr(ExprKind::List) {}
    std::vector<ExprPtr> items;
};

struct RecordExpr final : Expr {
    RecordExpr() : Expr(ExprKind::Record) {}
    std::vector<std::pair<RecordKey, ExprPtr>> fields;
};

struct VariableExpr final : Expr {
    VariableExpr() : Expr(ExprKind::Variable) {}
    Name name;
    Binding binding;
    // The name is also a handler's: while the variable is unset, it reads as the handler.
    bool namesHandler = false;
};

enum class UnaryOp : uint8_t { Negate, Plus, Not };

struct UnaryExpr final : Expr {
    UnaryExpr() : Expr(ExprKind::Unary) {}
    UnaryOp op = UnaryOp::Negate;
    ExprPtr operand;
};

enum class BinaryOp : uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Modulo,
    Power,
    Concatenate,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Contains,
    NotContains,
    StartsWith,
    EndsWith,
    IsIn,
    IsNotIn,
    And,
    Or,
    As,
};

struct BinaryExpr final : Expr {
    BinaryExpr() : Expr(ExprKind::Binary) {}
    BinaryOp op = BinaryOp::Add;
    ExprPtr left;
    ExprPtr right;
};

// The classes of elements a reference can name (item, character, word, text item...).
using ElementClass = script::ElementClass;

// Beginning and End are the insertion points of `set end of L to x`.
enum class ElementForm : uint8_t { Index, Range, Every, Middle, Some, Beginning, End };

// item 3 of x, items 2 thru 3 of x, every word of x, middle item of x, some item of x,
// last character of x (Index -1). A missing container means the current target (it).
struct ElementExpr final : Expr {
    ElementExpr() : Expr(ExprKind::Element) {}
    ElementClass elementClass = ElementClass::Item;
    ElementForm form = ElementForm::Index;
    ExprPtr index;     // Index; first of a Range
    ExprPtr rangeEnd;  // Range
    ExprPtr container;
};

// text from word 1 to word 4 of s
struct RangeBetweenExpr final : Expr {
    RangeBetweenExpr() : Expr(ExprKind::RangeBetween) {}
    ElementClass resultClass = ElementClass::Text;
    ElementClass fromClass = ElementClass::Character;
    ExprPtr from;
    ElementClass toClass = ElementClass::Character;
    ExprPtr to;
    ExprPtr container;
};

// A property of a value: a term with its code (length, class, name...), or a label
// (a record's user field, a script object's property) looked up by name.
struct PropertyExpr final : Expr {
    PropertyExpr() : Expr(ExprKind::Property) {}
    std::optional<FourCharCode> code;           // for terms
    Name label;                                 // for labels
    RecordKey labelKey = RecordKey::label("");  // the label as a record key, made once
    ExprPtr container;                          // null: the current target
};

// Continue: `continue name(…)` runs the parent's handler of that name, `me` unchanged.
enum class CallTarget : uint8_t { Implicit, Me, Expression, Continue };

// A handler call with positional arguments: name(a, b), my name(), name() of x.
struct CallExpr final : Expr {
    CallExpr() : Expr(ExprKind::Call) {}
    Name name;
    std::vector<ExprPtr> arguments;
    CallTarget target = CallTarget::Implicit;
    ExprPtr targetExpr;
    // A call of a handler with labeled parameters: foo of x above 3 given rounding:true.
    // Labels are kLabelDirect, a preposition ("above"), or "given:" and a user label.
    bool labeled = false;
    std::vector<std::pair<std::string, ExprPtr>> labeledArguments;
    // A call without a target whose name is a global or a property: when that variable
    // holds a handler, the call runs it (set f to someHandler, then f()).
    Binding variable;
    // Filled in while running: the handler this call reached on a script of this
    // declaration, so that the next call skips the lookup.
    struct Cache {
        const struct ScriptDecl* declaration = nullptr;
        const struct Handler* handler = nullptr;
    };
    mutable Cache cache;
};

// The language's built-in commands.
enum class Command : uint8_t {
    Count,           // count x / number of x
    Offset,          // offset of a in b
    AsciiCharacter,  // ASCII character n
    AsciiNumber,     // ASCII number t
    CharacterId,     // character id n
    Round,           // round x [rounding mode]
    RandomNumber,    // random number [x] [from a] [to b] [with seed s]
    DoShellScript,   // do shell script t
    CurrentDate,     // current date
    DateFromText,    // date "…" [of | in | relative to d]
    Log,             // log x
    Delay,           // delay x
    Get,             // get x
    Run,             // run x (a script object)
    RunScript,       // run script t [with parameters {…}]
};

// Parameters of commands, by role.
enum class CommandParameter : uint8_t {
    Direct,
    In,
    From,
    To,
    WithSeed,
    Rounding,
    RelativeTo,
    WithParameters,
};

struct CommandExpr final : Expr {
    CommandExpr() : Expr(ExprKind::Command) {}
    Command command = Command::Get;
    ExprPtr direct;
    std::vector<std::pair<CommandParameter, ExprPtr>> parameters;
    std::optional<FourCharCode> rounding;      // 'rndU', 'rndD', 'rndZ', 'rndN', 'rndS'
    std::optional<ElementClass> countedClass;  // count words of s: Word
};

// «event ClasIDxx» direct [given «class kkkk»:value, ...]
struct RawEventExpr final : Expr {
    RawEventExpr() : Expr(ExprKind::RawEvent) {}
    FourCharCode eventClass;
    FourCharCode eventID;
    ExprPtr direct;
    std::vector<std::pair<FourCharCode, ExprPtr>> parameters;
};

struct MeExpr final : Expr {
    MeExpr() : Expr(ExprKind::Me) {}
};

struct ItExpr final : Expr {
    ItExpr() : Expr(ExprKind::It) {}
};

struct ReferenceToExpr final : Expr {
    ReferenceToExpr() : Expr(ExprKind::ReferenceTo) {}
    ExprPtr target;
};

// ---------------------------------------------------------------------------------------
// Statements

enum class StmtKind : uint8_t {
    Expression,
    Set,
    Copy,
    Return,
    If,
    Repeat,
    Exit,
    Try,
    Error,
    Tell,
    Considering,
    ScriptDefinition,
};

struct Stmt {
    explicit Stmt(StmtKind k) : kind(k) {}
    virtual ~Stmt() = default;
    StmtKind kind;
    SourceRange range;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct ExpressionStmt final : Stmt {
    ExpressionStmt() : Stmt(StmtKind::Expression) {}
    ExprPtr expression;
};

// set target to value; the target is a Variable, Element, Property, or a List or Record
// of targets (a pattern).
struct SetStmt final : Stmt {
    SetStmt() : Stmt(StmtKind::Set) {}
    ExprPtr target;
    ExprPtr value;
};

struct CopyStmt final : Stmt {
    CopyStmt() : Stmt(StmtKind::Copy) {}
    ExprPtr value;
    ExprPtr target;
};

struct ReturnStmt final : Stmt {
    ReturnStmt() : Stmt(StmtKind::Return) {}
    ExprPtr value;  // may be null
};

struct IfStmt final : Stmt {
    IfStmt() : Stmt(StmtKind::If) {}
    std::vector<std::pair<ExprPtr, Block>> branches;  // if / else if
    Block otherwise;
};

enum class RepeatKind : uint8_t { Forever, Times, While, Until, FromTo, In };

struct RepeatStmt final : Stmt {
    RepeatStmt() : Stmt(StmtKind::Repeat) {}
    RepeatKind repeatKind = RepeatKind::Forever;
    ExprPtr count;                           // Times
    ExprPtr condition;                       // While, Until
    std::unique_ptr<VariableExpr> variable;  // FromTo, In
    ExprPtr from, to, by;                    // FromTo
    ExprPtr list;                            // In
    Block body;
};

struct ExitStmt final : Stmt {
    ExitStmt() : Stmt(StmtKind::Exit) {}
};

struct TryStmt final : Stmt {
    TryStmt() : Stmt(StmtKind::Try) {}
    Block body;
    bool hasHandler = false;
    std::unique_ptr<VariableExpr> messageVariable;
    std::unique_ptr<VariableExpr> numberVariable;
    std::optional<int32_t> onlyNumber;  // on error number -128: catches only that number
    std::unique_ptr<VariableExpr> fromVariable;
    std::unique_ptr<VariableExpr> partialResultVariable;
    std::unique_ptr<VariableExpr> toVariable;
    Block handler;
};

struct ErrorStmt final : Stmt {
    ErrorStmt() : Stmt(StmtKind::Error) {}
    ExprPtr message, number, partialResult, from, to;
};

struct TellStmt final : Stmt {
    TellStmt() : Stmt(StmtKind::Tell) {}
    ExprPtr target;
    Block body;
};

enum class TextAttribute : uint8_t {
    Case,
    Diacriticals,
    WhiteSpace,
    Hyphens,
    Punctuation,
    NumericStrings,
    ApplicationResponses,
};

struct ConsideringStmt final : Stmt {
    ConsideringStmt() : Stmt(StmtKind::Considering) {}
    std::vector<std::pair<TextAttribute, bool>> attributes;  // true: considering
    Block body;
};

struct ScriptDecl;

// script Name ... end script: binds Name to a new script object each time it runs.
struct ScriptDefinitionStmt final : Stmt {
    ScriptDefinitionStmt() : Stmt(StmtKind::ScriptDefinition) {}
    std::unique_ptr<VariableExpr> variable;
    std::shared_ptr<ScriptDecl> script;
};

// ---------------------------------------------------------------------------------------
// Handlers and scripts

// The label of a handler's direct parameter (on open theFiles, to sayHello of someone).
inline constexpr std::string_view kLabelDirect = "of";

// How a parameter receives its value, beyond its name.
struct ParameterSpec {
    std::string label;                    // empty for positional; see CallExpr for the rest
    ExprPtr pattern;                      // on f({x, y}): the pattern the argument fills
    std::optional<FourCharCode> asClass;  // on f(x as integer): coerced on entry
    ExprPtr defaultValue;                 // on f for x by y : "none": used when not given
};

struct Handler {
    Name name;
    std::vector<Name> parameters;
    std::vector<ParameterSpec> parameterSpecs;  // one per parameter
    bool labeled = false;
    Block body;
    SourceRange range;
    std::vector<Name> declaredGlobals;  // `global x` inside the handler
    std::vector<Name> declaredLocals;   // `local x` inside the handler
    // Filled in by the resolver: the frame's slot count, parameters in the first slots.
    uint32_t frameSize = 0;
    std::vector<Name> localNames;  // slot names, for error messages and debugging
    // Filled in after resolving: the body as instructions for the register machine.
    std::shared_ptr<const bytecode::Chunk> code;
};

struct PropertyDecl {
    Name name;
    ExprPtr initializer;
    SourceRange range;
};

// A script: the top-level script, or a script object inside it.
struct ScriptDecl {
    Name name;                             // empty for the top-level script
    std::vector<PropertyDecl> properties;  // in order; `parent` is among them when declared
    std::vector<Handler> handlers;
    Handler run;                 // the explicit or implicit run handler
    bool hasRunHandler = false;  // a run handler or top-level statements exist
    bool runIsImplicit = false;  // the run handler is the script's top-level statements
    std::vector<Name> globals;   // `global x` at the top of this script

    // Filled in by the resolver.
    std::vector<Name> propertyNames;  // property slots: declared properties, then the
                                      // script objects defined at the top of the script
    std::vector<Name> globalNames;    // the top-level script's global slots
};

}  // namespace quorvik::script::ast
