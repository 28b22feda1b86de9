// The parser's internals, shared by its statement half and its expression half.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/descriptor/standard_terms.h"
#include "script/syntax/ast.h"
#include "script/syntax/parser_state.h"

namespace quorvik::script {

class Parser {
  public:
    explicit Parser(std::vector<Token> tokens);

    ScriptResult<std::shared_ptr<ast::ScriptDecl>> parseTopLevel();

  private:
    // Statements (parser_statements.cpp)
    bool parseScriptBody(ast::ScriptDecl& script, bool topLevel);
    bool parseHandler(ast::ScriptDecl& script);
    bool parsePositionalParameters(ast::Handler& handler);
    bool parseLabeledParameters(ast::Handler& handler);
    // ofIsDirect: `of x` gives the direct parameter even for a handler this script does
    // not define with one.
    ast::ExprPtr parseLabeledCall(const Token& nameToken, bool ofIsDirect = false);
    ast::ExprPtr parseInterleavedCall(const Token& nameToken);
    bool parseProperty(ast::ScriptDecl& script);
    // Parses statements up to one of the terminator words at the start of a line.
    bool parseBlock(ast::Block& block, std::initializer_list<std::string_view> terminators);
    ast::StmtPtr parseStatement();
    ast::StmtPtr parseSimpleStatement();
    ast::StmtPtr parseSet();
    ast::StmtPtr parseCopy(bool putInto);
    ast::StmtPtr parseReturn();
    ast::StmtPtr parseIf();
    ast::StmtPtr parseRepeat();
    ast::StmtPtr parseTry();
    ast::StmtPtr parseError();
    ast::StmtPtr parseTell();
    ast::StmtPtr parseConsidering(bool considering);
    ast::StmtPtr parseScriptDefinition();
    bool parseDeclaration(std::vector<ast::Name>& names);
    bool parseEnd(std::string_view blockWord);
    bool expectLineEnd();
    std::unique_ptr<ast::VariableExpr> parseVariableName();

    // Expressions (parser_expressions.cpp)
    ast::ExprPtr parseExpression(int minimumLevel = 0);
    ast::ExprPtr parseUnary();
    ast::ExprPtr parsePostfix(ast::ExprPtr operand);
    ast::ExprPtr parsePrimary();
    ast::ExprPtr parseWordPrimary();
    ast::ExprPtr parseListOrRecord(Punct close);
    ast::ExprPtr parseRaw();
    ast::ExprPtr parseIndex();
    ast::ExprPtr parseElement(ast::ElementClass elementClass, bool plural, SourceRange start);
    ast::ExprPtr parseOrdinalElement(ast::ElementForm form, int64_t index, SourceRange start);
    bool attachContainer(ast::Expr& reference, ast::ExprPtr container);
    // Consumes the next `count` tokens; the range from `start` to the last of them.
    SourceRange takeWords(SourceRange start, size_t count);
    ast::ExprPtr parseContainerIfAny(ast::ExprPtr reference, bool allowIn);
    ast::ExprPtr parseCommand();
    ast::ExprPtr parseCall(const Token& nameToken);
    ast::ExprPtr parsePropertyReference(SourceRange start);
    bool parseArguments(std::vector<ast::ExprPtr>& arguments);
    bool startsExpression() const;
    std::optional<ast::ElementClass> elementClassAt(bool& plural, size_t& wordCount) const;
    std::optional<ast::BinaryOp> operatorAt(size_t& wordCount, int& level) const;
    ast::Name nameOf(const Token& token) const;
    bool isIdentifierToken(const Token& token) const;

    ParserState state_;
    // The handler whose body is being parsed: `global` and `local` declare into it.
    ast::Handler* currentHandler_ = nullptr;
    // Handlers defined with labeled parameters anywhere in the script (folded names): a
    // call of one reads its arguments by label (sayHello to "Herb").
    std::unordered_set<std::string> labeledHandlers_;
    // Those of them that take a direct parameter; for the others, `name of x …` sends the
    // call to x.
    std::unordered_set<std::string> handlersWithDirectParameter_;
    // Inside a `tell` block or statement, where an interleaved call (foo:1 bar:2) has a target.
    int tellDepth_ = 0;
    // The repeat statements around the statement being parsed, within its handler or script
    // body: `exit` needs one.
    int loopDepth_ = 0;
    // Inside the arguments of a labeled call, or what may turn out to be its direct
    // parameter: a label there belongs to that call, not to a name just before it.
    int labeledArgumentDepth_ = 0;
    struct LabeledArguments {
        int& depth;
        explicit LabeledArguments(int& d) : depth(d) { ++depth; }
        ~LabeledArguments() { --depth; }
        LabeledArguments(const LabeledArguments&) = delete;
        LabeledArguments& operator=(const LabeledArguments&) = delete;
    };
};

// A node of the tree with its source range.
template <typename T>
std::unique_ptr<T> make(SourceRange range) {
    auto node = std::make_unique<T>();
    node->range = range;
    return node;
}

// The range from the start of one to the end of the other.
inline SourceRange join(SourceRange a, SourceRange b) {
    return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

// The longest term of a kind at the cursor (one to three words), with its word count.
const terms::StandardTerm* termAt(const ParserState& state, terms::TermKind kind,
                                  size_t& wordCount);

// The record field labelled `result` ({result:3}): a user label, as record literals key it.
inline std::unique_ptr<ast::PropertyExpr> resultField(SourceRange range) {
    auto property = make<ast::PropertyExpr>(range);
    property->label = ast::Name{"result", "result"};
    property->labelKey = RecordKey::label("result");
    return property;
}

// A literal node.
inline ast::ExprPtr literal(Value value, SourceRange range) {
    return std::make_unique<ast::LiteralExpr>(std::move(value), range);
}

// Binding levels, loosest first (the language's precedence table).
enum Level : int {
    kLevelOr = 1,
    kLevelAnd,
    kLevelNot,
    kLevelEquality,
    kLevelComparison,
    kLevelAs,
    kLevelConcatenate,
    kLevelAdditive,
    kLevelMultiplicative,
    kLevelPower,
    kLevelUnary,
};

}  // namespace quorvik::script
