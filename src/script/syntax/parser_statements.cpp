// Statements, handlers, properties and script objects, by recursive descent.
#include <utility>

#include "core/descriptor/text_encoding.h"
#include "script/syntax/lexer.h"
#include "script/syntax/parser.h"
#include "script/syntax/parser_impl.h"
#include "script/syntax/phrases.h"

namespace quorvik::script {

namespace {

using namespace ast;

// A parameter written as a pattern takes the argument in a hidden slot, then fills the
// pattern from it.
Name hiddenParameterName(size_t index) {
    const std::string hidden = "«parameter " + std::to_string(index + 1) + "»";
    return Name{hidden, hidden};
}

}  // namespace

ScriptResult<std::shared_ptr<ScriptDecl>> parseScript(std::string_view source) {
    auto tokens = tokenize(source);
    if (!tokens) return std::move(tokens).error();
    return Parser(std::move(tokens).value()).parseTopLevel();
}

Parser::Parser(std::vector<Token> tokens) : state_(std::vector<Token>()) {
    // Find the handlers defined with labeled parameters: `on name` or `to name` at the start
    // of a line, followed by something other than "(" or the line end.
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        const bool lineStart = i == 0 || tokens[i - 1].kind == TokenKind::Newline;
        if (!lineStart || !(tokens[i].isWord("on") || tokens[i].isWord("to"))) continue;
        const Token& name = tokens[i + 1];
        const Token& after = tokens[i + 2];
        if ((name.kind == TokenKind::Word || name.kind == TokenKind::PipedIdentifier) &&
            !after.is(Punct::LeftParen) && !after.is(Punct::Colon) &&
            after.kind != TokenKind::Newline && after.kind != TokenKind::End &&
            !name.isWord("error")) {
            labeledHandlers_.insert(name.folded);
            const bool direct =
                after.isWord("of") || after.isWord("in") ||
                (after.kind == TokenKind::Word && !phrases::startsParameterLabel(after.folded) &&
                 !after.isWord("given") && !phrases::isReservedWord(after.folded)) ||
                after.kind == TokenKind::PipedIdentifier || after.is(Punct::LeftBrace);
            if (direct) handlersWithDirectParameter_.insert(name.folded);
        }
    }
    state_ = ParserState(std::move(tokens));
}

ScriptResult<std::shared_ptr<ScriptDecl>> Parser::parseTopLevel() {
    auto script = std::make_shared<ScriptDecl>();
    script->run.name = Name{"run", "run"};
    if (!parseScriptBody(*script, true) || state_.failed()) return state_.error();
    return script;
}

bool Parser::expectLineEnd() {
    if (state_.atLineEnd()) {
        state_.skipNewlines();
        return true;
    }
    state_.failExpected("end of line");
    return false;
}

// script-body := { property | global | handler | script-object | statement }
bool Parser::parseScriptBody(ScriptDecl& script, bool topLevel) {
    Handler* const outerHandler = currentHandler_;
    // A script object defined in a loop runs its statements apart from the loop.
    struct OwnLoops {
        int& depth;
        int outer;
        ~OwnLoops() { depth = outer; }
    } ownLoops{loopDepth_, std::exchange(loopDepth_, 0)};
    bool implicitRun = false;
    while (true) {
        state_.skipNewlines();
        if (state_.atEnd()) {
            if (!topLevel) {
                state_.failExpected("“end”");
                return false;
            }
            break;
        }
        if (!topLevel && state_.atWord("end")) break;
        if (state_.atWord("property") || state_.atWord("prop")) {
            if (!parseProperty(script)) return false;
            continue;
        }
        if ((state_.atWord("on") || state_.atWord("to")) && !state_.atWords({"on", "error"})) {
            if (!parseHandler(script)) return false;
            continue;
        }
        // `global x` in a script's body holds for all its handlers, its run handler too.
        if (state_.atWord("global")) {
            state_.advance();
            if (!parseDeclaration(script.globals)) return false;
            continue;
        }
        // A statement of the implicit run handler.
        currentHandler_ = &script.run;
        ast::StmtPtr statement = parseStatement();
        currentHandler_ = outerHandler;
        if (state_.failed()) return false;
        if (statement) {
            if (script.hasRunHandler && !implicitRun) {
                state_.fail("The run handler is specified more than once.", statement->range);
                return false;
            }
            implicitRun = true;
            script.hasRunHandler = true;
            script.runIsImplicit = true;
            script.run.body.push_back(std::move(statement));
        }
    }
    currentHandler_ = outerHandler;
    return true;
}

bool Parser::parseDeclaration(std::vector<Name>& names) {
    while (true) {
        const Token& token = state_.peek();
        if (!isIdentifierToken(token)) {
            state_.failExpected("variable name");
            return false;
        }
        names.push_back(nameOf(state_.advance()));
        if (!state_.acceptPunct(Punct::Comma)) break;
    }
    return expectLineEnd();
}

// property := ("property" | "prop") name ":" expression
bool Parser::parseProperty(ScriptDecl& script) {
    const SourceRange start = state_.advance().range;
    const Token& nameToken = state_.peek();
    if (!isIdentifierToken(nameToken) && !nameToken.isWord("parent")) {
        state_.failExpected("property name");
        return false;
    }
    PropertyDecl property;
    property.name = nameOf(state_.advance());
    property.range = start;
    if (!state_.acceptPunct(Punct::Colon)) {
        state_.failExpected("“:”");
        return false;
    }
    property.initializer = parseExpression();
    if (!property.initializer) return false;
    for (const PropertyDecl& existing : script.properties) {
        if (existing.name.folded == property.name.folded) {
            state_.fail("The " + property.name.spelling + " property is specified more than once.",
                        start);
            return false;
        }
    }
    script.properties.push_back(std::move(property));
    return expectLineEnd();
}

// handler := ("on" | "to") name ["(" parameters ")" | parameter] NEWLINE block "end" [name]
bool Parser::parseHandler(ScriptDecl& script) {
    const SourceRange start = state_.advance().range;
    const Token& nameToken = state_.peek();
    if (!isIdentifierToken(nameToken) && !nameToken.isWord("run") && !nameToken.isWord("quit") &&
        !nameToken.isWord("open") && !nameToken.isWord("idle") && !nameToken.isWord("reopen")) {
        state_.failExpected("handler name");
        return false;
    }
    Handler handler;
    handler.name = nameOf(state_.advance());
    handler.range = start;
    if (state_.atPunct(Punct::Colon)) {
        // on areaOf:w height:h — interleaved parameters; the handler is areaOf_height_.
        std::string name = handler.name.spelling + "_";
        while (state_.acceptPunct(Punct::Colon)) {
            if (!isIdentifierToken(state_.peek())) {
                state_.failExpected("parameter name");
                return false;
            }
            handler.parameters.push_back(nameOf(state_.advance()));
            handler.parameterSpecs.emplace_back();
            if (isIdentifierToken(state_.peek()) && state_.peek(1).is(Punct::Colon)) {
                name += state_.advance().text + "_";
            }
        }
        handler.name = Name{name, ::quorvik::text::toLowerCase(name)};
    } else if (state_.acceptPunct(Punct::LeftParen)) {
        if (!parsePositionalParameters(handler)) return false;
    } else if (!state_.atLineEnd()) {
        if (!parseLabeledParameters(handler)) return false;
    }
    if (!expectLineEnd()) return false;

    Handler* const outerHandler = currentHandler_;
    currentHandler_ = &handler;
    const bool parsed = parseBlock(handler.body, {"end"});
    currentHandler_ = outerHandler;
    if (!parsed) return false;
    state_.advance();  // end
    if (!state_.atLineEnd() && state_.peek(1).is(Punct::Colon)) {
        // end areaOf:height:
        std::string name;
        while (state_.peek().kind == TokenKind::Word && state_.peek(1).is(Punct::Colon)) {
            name += state_.advance().folded + "_";
            state_.advance();
        }
        if (name != handler.name.folded) {
            state_.failExpected("“end” or “end " + handler.name.spelling + "”");
            return false;
        }
    } else if (!state_.atLineEnd()) {
        if (state_.peek().folded != handler.name.folded) {
            state_.failExpected("“end” or “end " + handler.name.spelling + "”");
            return false;
        }
        state_.advance();
    }
    if (!expectLineEnd()) return false;

    const bool isRun = handler.name.folded == "run";
    for (const Handler& existing : script.handlers) {
        if (existing.name.folded == handler.name.folded) {
            state_.fail("The " + handler.name.spelling + " handler is specified more than once.",
                        start);
            return false;
        }
    }
    if (isRun) {
        if (script.hasRunHandler) {
            state_.fail("The run handler is specified more than once.", start);
            return false;
        }
        script.hasRunHandler = true;
        script.run = std::move(handler);
        return true;
    }
    script.handlers.push_back(std::move(handler));
    return true;
}

// positional := "(" [parameter {"," parameter}] ")"
// parameter  := name ["as" class] | list-or-record pattern
bool Parser::parsePositionalParameters(Handler& handler) {
    if (state_.acceptPunct(Punct::RightParen)) return true;
    while (true) {
        ParameterSpec form;
        if (state_.atPunct(Punct::LeftBrace)) {
            form.pattern = parseListOrRecord(Punct::RightBrace);
            if (!form.pattern) return false;
            handler.parameters.push_back(hiddenParameterName(handler.parameters.size()));
        } else if (isIdentifierToken(state_.peek())) {
            handler.parameters.push_back(nameOf(state_.advance()));
            if (state_.acceptWord("as")) {
                ExprPtr type = parsePrimary();
                if (!type) return false;
                const auto* literal = dynamic_cast<const LiteralExpr*>(type.get());
                if (!literal || literal->value.kind() != ValueKind::Class) {
                    state_.fail("Expected class name.", type->range);
                    return false;
                }
                form.asClass = literal->value.asCode();
            }
        } else {
            state_.failExpected("parameter name");
            return false;
        }
        handler.parameterSpecs.push_back(std::move(form));
        if (state_.acceptPunct(Punct::RightParen)) return true;
        if (!state_.acceptPunct(Punct::Comma)) {
            state_.failExpected("“,” or “)”");
            return false;
        }
    }
}

// labeled := [["of" | "in"] direct] {preposition ["the"] name [":" default]}
//            ["given" label ":" name {"," label ":" name}]
// A parameter may be a list or record pattern instead of a name: on run {a, b}.
bool Parser::parseLabeledParameters(Handler& handler) {
    handler.labeled = true;
    auto addParameter = [&](std::string label) -> bool {
        state_.acceptWord("the");
        if (state_.atPunct(Punct::LeftBrace)) {
            ParameterSpec form;
            form.label = std::move(label);
            form.pattern = parseListOrRecord(Punct::RightBrace);
            if (!form.pattern) return false;
            handler.parameters.push_back(hiddenParameterName(handler.parameters.size()));
            handler.parameterSpecs.push_back(std::move(form));
            return true;
        }
        if (!isIdentifierToken(state_.peek())) {
            state_.failExpected("parameter name");
            return false;
        }
        handler.parameters.push_back(nameOf(state_.advance()));
        ParameterSpec form;
        form.label = std::move(label);
        if (state_.acceptPunct(Punct::Colon)) {
            form.defaultValue = parseExpression();
            if (!form.defaultValue) return false;
        }
        handler.parameterSpecs.push_back(std::move(form));
        return true;
    };
    if (state_.acceptWord("of") || state_.acceptWord("in") || isIdentifierToken(state_.peek()) ||
        state_.atPunct(Punct::LeftBrace)) {
        if (!addParameter(std::string(kLabelDirect))) return false;
    }
    while (!state_.atLineEnd()) {
        size_t words = 0;
        if (const auto label = phrases::parameterLabelAt(state_, words)) {
            for (size_t i = 0; i < words; ++i)
                state_.advance();
            if (!addParameter(*label)) return false;
            continue;
        }
        if (state_.acceptWord("given")) {
            while (true) {
                if (!isIdentifierToken(state_.peek()) && state_.peek().kind != TokenKind::Word) {
                    state_.failExpected("a label");
                    return false;
                }
                const std::string label = "given:" + state_.advance().folded;
                if (!state_.acceptPunct(Punct::Colon)) {
                    state_.failExpected("“:”");
                    return false;
                }
                if (!addParameter(label)) return false;
                if (!state_.acceptPunct(Punct::Comma)) break;
            }
            continue;
        }
        state_.failExpected("end of line");
        return false;
    }
    return true;
}

bool Parser::parseBlock(Block& block, std::initializer_list<std::string_view> terminators) {
    while (true) {
        state_.skipNewlines();
        if (state_.atEnd()) {
            state_.failExpected("“end”");
            return false;
        }
        for (std::string_view terminator : terminators) {
            if (terminator == "on" ? state_.atWords({"on", "error"}) : state_.atWord(terminator)) {
                // `end of L` starts a statement only after set/copy, never on its own.
                return true;
            }
        }
        StmtPtr statement = parseStatement();
        if (state_.failed()) return false;
        if (statement) block.push_back(std::move(statement));
    }
}

// Consumes "end" [blockWord] and the line end.
bool Parser::parseEnd(std::string_view blockWord) {
    if (!state_.acceptWord("end")) {
        state_.failExpected("“end”");
        return false;
    }
    if (!state_.atLineEnd()) {
        const bool matches =
            state_.atWord(blockWord) || (blockWord == "try" && state_.atWord("error"));
        if (!matches) {
            state_.failExpected("“end” or “end " + std::string(blockWord) + "”");
            return false;
        }
        state_.advance();
    }
    return expectLineEnd();
}

StmtPtr Parser::parseStatement() {
    DepthGuard guard(state_);
    if (!guard.ok()) return nullptr;
    const Token& token = state_.peek();
    if (token.kind == TokenKind::Word) {
        const std::string& word = token.folded;
        if (word == "if") return parseIf();
        if (word == "repeat") return parseRepeat();
        if (word == "try") return parseTry();
        if (word == "tell") return parseTell();
        if (word == "considering") return parseConsidering(true);
        if (word == "ignoring") return parseConsidering(false);
        if (word == "script" && isIdentifierToken(state_.peek(1))) return parseScriptDefinition();
        if (word == "global" || word == "local") {
            state_.advance();
            if (!currentHandler_) {
                state_.failExpected("statement");
                return nullptr;
            }
            parseDeclaration(word == "global" ? currentHandler_->declaredGlobals
                                              : currentHandler_->declaredLocals);
            return nullptr;
        }
        if (state_.atWords({"with", "timeout"}) || state_.atWords({"with", "transaction"})) {
            // Application time-outs and transactions do not apply here: run the body.
            const bool timeout = state_.atWord("timeout", 1);
            while (!state_.atLineEnd())
                state_.advance();
            if (!expectLineEnd()) return nullptr;
            auto body = make<IfStmt>(token.range);
            Block block;
            if (!parseBlock(block, {"end"})) return nullptr;
            body->branches.emplace_back(std::make_unique<LiteralExpr>(Value::boolean(true)),
                                        std::move(block));
            if (!parseEnd(timeout ? "timeout" : "transaction")) return nullptr;
            return body;
        }
    }
    StmtPtr statement = parseSimpleStatement();
    if (!statement) return nullptr;
    if (!expectLineEnd()) return nullptr;
    return statement;
}

// The statements that fit on one line (and so follow `if … then` and `tell … to`).
StmtPtr Parser::parseSimpleStatement() {
    const Token& token = state_.peek();
    if (token.kind == TokenKind::Word) {
        const std::string& word = token.folded;
        if (word == "set") return parseSet();
        if (word == "copy") return parseCopy(false);
        if (word == "put") return parseCopy(true);
        if (word == "return") return parseReturn();
        if (word == "error") return parseError();
        if (word == "exit") {
            auto exit = make<ExitStmt>(state_.advance().range);
            if (state_.atWord("repeat")) exit->range = join(exit->range, state_.advance().range);
            if (loopDepth_ == 0) {
                state_.fail("Exit statement was not in a repeat loop.", exit->range,
                            error_number::kExitOutsideRepeat);
                return nullptr;
            }
            return exit;
        }
        if (word == "if") return parseIf();
        if (word == "tell") return parseTell();
    }
    auto statement = make<ExpressionStmt>(token.range);
    statement->expression = parseExpression();
    if (!statement->expression) return nullptr;
    statement->range = statement->expression->range;
    return statement;
}

// set := "set" target "to" expression
StmtPtr Parser::parseSet() {
    auto set = make<SetStmt>(state_.advance().range);
    ExprPtr target = parsePrimary();
    if (!target) return nullptr;
    set->target = parsePostfix(std::move(target));
    if (!set->target) return nullptr;
    if (!state_.acceptWord("to")) {
        state_.failExpected("“to”");
        return nullptr;
    }
    set->value = parseExpression();
    if (!set->value) return nullptr;
    set->range.end = set->value->range.end;
    return set;
}

// copy := "copy" expression "to" target | "put" expression "into" target
StmtPtr Parser::parseCopy(bool putInto) {
    auto copy = make<CopyStmt>(state_.advance().range);
    copy->value = parseExpression();
    if (!copy->value) return nullptr;
    if (!state_.acceptWord(putInto ? "into" : "to")) {
        state_.failExpected(putInto ? "“into”" : "“to”");
        return nullptr;
    }
    ExprPtr target = parsePrimary();
    if (!target) return nullptr;
    copy->target = parsePostfix(std::move(target));
    if (!copy->target) return nullptr;
    copy->range.end = copy->target->range.end;
    return copy;
}

StmtPtr Parser::parseReturn() {
    auto statement = make<ReturnStmt>(state_.advance().range);
    if (!state_.atLineEnd() && !state_.atWord("else")) {
        statement->value = parseExpression();
        if (!statement->value) return nullptr;
    }
    return statement;
}

// if := "if" expression ["then"] (simple-statement | NEWLINE block {else if} [else] "end" ["if"])
StmtPtr Parser::parseIf() {
    auto statement = make<IfStmt>(state_.advance().range);
    ExprPtr condition = parseExpression();
    if (!condition) return nullptr;
    const bool saidThen = state_.acceptWord("then");
    if (!state_.atLineEnd()) {
        if (!saidThen) {
            state_.failExpected("“then”");
            return nullptr;
        }
        StmtPtr only = parseSimpleStatement();
        if (!only) return nullptr;
        Block block;
        block.push_back(std::move(only));
        statement->branches.emplace_back(std::move(condition), std::move(block));
        if (state_.acceptWord("else")) {
            StmtPtr otherwise = parseSimpleStatement();
            if (!otherwise) return nullptr;
            statement->otherwise.push_back(std::move(otherwise));
        }
        return statement;
    }
    if (!expectLineEnd()) return nullptr;
    Block block;
    if (!parseBlock(block, {"else", "end"})) return nullptr;
    statement->branches.emplace_back(std::move(condition), std::move(block));
    while (state_.acceptWord("else")) {
        if (state_.acceptWord("if")) {
            ExprPtr elseCondition = parseExpression();
            if (!elseCondition) return nullptr;
            state_.acceptWord("then");
            if (!expectLineEnd()) return nullptr;
            Block elseBlock;
            if (!parseBlock(elseBlock, {"else", "end"})) return nullptr;
            statement->branches.emplace_back(std::move(elseCondition), std::move(elseBlock));
            continue;
        }
        if (!expectLineEnd()) return nullptr;
        if (!parseBlock(statement->otherwise, {"end"})) return nullptr;
        break;
    }
    if (!parseEnd("if")) return nullptr;
    return statement;
}

std::unique_ptr<VariableExpr> Parser::parseVariableName() {
    if (!isIdentifierToken(state_.peek())) {
        state_.failExpected("variable name");
        return nullptr;
    }
    const Token& token = state_.advance();
    auto variable = make<VariableExpr>(token.range);
    variable->name = nameOf(token);
    return variable;
}

// repeat [n [times] | while e | until e | with v from a to b [by c] | with v in l] block end
StmtPtr Parser::parseRepeat() {
    auto repeat = make<RepeatStmt>(state_.advance().range);
    if (state_.atLineEnd()) {
        repeat->repeatKind = RepeatKind::Forever;
    } else if (state_.acceptWord("while") || state_.acceptWord("until")) {
        repeat->repeatKind =
            state_.previous().folded == "while" ? RepeatKind::While : RepeatKind::Until;
        repeat->condition = parseExpression();
        if (!repeat->condition) return nullptr;
    } else if (state_.acceptWord("with")) {
        repeat->variable = parseVariableName();
        if (!repeat->variable) return nullptr;
        if (state_.acceptWord("from")) {
            repeat->repeatKind = RepeatKind::FromTo;
            repeat->from = parseExpression();
            if (!repeat->from) return nullptr;
            if (!state_.acceptWord("to")) {
                state_.failExpected("“to”");
                return nullptr;
            }
            repeat->to = parseExpression();
            if (!repeat->to) return nullptr;
            if (state_.acceptWord("by")) {
                repeat->by = parseExpression();
                if (!repeat->by) return nullptr;
            }
        } else if (state_.acceptWord("in")) {
            repeat->repeatKind = RepeatKind::In;
            repeat->list = parseExpression();
            if (!repeat->list) return nullptr;
        } else {
            state_.failExpected("“from” or “in”");
            return nullptr;
        }
    } else {
        repeat->repeatKind = RepeatKind::Times;
        repeat->count = parseExpression();
        if (!repeat->count) return nullptr;
        state_.acceptWord("times");
    }
    if (!expectLineEnd()) return nullptr;
    ++loopDepth_;
    const bool parsed = parseBlock(repeat->body, {"end"});
    --loopDepth_;
    if (!parsed) return nullptr;
    if (!parseEnd("repeat")) return nullptr;
    return repeat;
}

// try := "try" block ["on" "error" [msg] ["number" n] ["from" f] ["partial" "result" p]
//        ["to" t] block] "end" ["try" | "error"]
StmtPtr Parser::parseTry() {
    auto statement = make<TryStmt>(state_.advance().range);
    if (!expectLineEnd()) return nullptr;
    if (!parseBlock(statement->body, {"end", "on"})) return nullptr;
    if (state_.acceptWords({"on", "error"})) {
        statement->hasHandler = true;
        const bool labelFollows = state_.atWord("number") || state_.atWord("from") ||
                                  state_.atWord("to") || state_.atWords({"partial", "result"});
        if (isIdentifierToken(state_.peek()) && !labelFollows)
            statement->messageVariable = parseVariableName();
        while (!state_.atLineEnd()) {
            if (state_.acceptWord("number")) {
                const bool negative = state_.acceptPunct(Punct::Minus);
                if (state_.peek().kind == TokenKind::Integer) {
                    const int64_t number = state_.advance().integer;
                    statement->onlyNumber = int32_t(negative ? -number : number);
                } else {
                    statement->numberVariable = parseVariableName();
                    if (!statement->numberVariable) return nullptr;
                }
            } else if (state_.acceptWord("from")) {
                statement->fromVariable = parseVariableName();
                if (!statement->fromVariable) return nullptr;
            } else if (state_.acceptWords({"partial", "result"})) {
                statement->partialResultVariable = parseVariableName();
                if (!statement->partialResultVariable) return nullptr;
            } else if (state_.acceptWord("to")) {
                statement->toVariable = parseVariableName();
                if (!statement->toVariable) return nullptr;
            } else {
                state_.failExpected("end of line");
                return nullptr;
            }
        }
        if (!expectLineEnd()) return nullptr;
        if (!parseBlock(statement->handler, {"end"})) return nullptr;
    }
    if (!parseEnd("try")) return nullptr;
    return statement;
}

// error := "error" [message] ["number" n] ["partial" "result" p] ["from" f] ["to" t]
StmtPtr Parser::parseError() {
    auto statement = make<ErrorStmt>(state_.advance().range);
    auto isLabel = [&] {
        return state_.atWord("number") || state_.atWord("from") || state_.atWord("to") ||
               state_.atWords({"partial", "result"});
    };
    if (!state_.atLineEnd() && !isLabel()) {
        statement->message = parseExpression();
        if (!statement->message) return nullptr;
    }
    while (!state_.atLineEnd() && !state_.atWord("else")) {
        ExprPtr* slot = nullptr;
        if (state_.acceptWord("number")) {
            slot = &statement->number;
        } else if (state_.acceptWords({"partial", "result"})) {
            slot = &statement->partialResult;
        } else if (state_.acceptWord("from")) {
            slot = &statement->from;
        } else if (state_.acceptWord("to")) {
            slot = &statement->to;
        } else {
            state_.failExpected("end of line");
            return nullptr;
        }
        *slot = parseExpression();
        if (!*slot) return nullptr;
    }
    return statement;
}

// tell := "tell" expression ("to" simple-statement | NEWLINE block "end" ["tell"])
StmtPtr Parser::parseTell() {
    auto statement = make<TellStmt>(state_.advance().range);
    statement->target = parseExpression();
    if (!statement->target) return nullptr;
    ++tellDepth_;
    struct LeaveTell {
        int& depth;
        ~LeaveTell() { --depth; }
    } leave{tellDepth_};
    if (state_.acceptWord("to")) {
        StmtPtr only = parseSimpleStatement();
        if (!only) return nullptr;
        statement->body.push_back(std::move(only));
        return statement;
    }
    if (!expectLineEnd()) return nullptr;
    if (!parseBlock(statement->body, {"end"})) return nullptr;
    if (!parseEnd("tell")) return nullptr;
    return statement;
}

// considering := ("considering" | "ignoring") attributes ["but" ("ignoring" | "considering")
//                attributes] NEWLINE block "end" ["considering" | "ignoring"]
StmtPtr Parser::parseConsidering(bool considering) {
    auto statement = make<ConsideringStmt>(state_.advance().range);
    auto attributes = [&](bool consider) -> bool {
        while (true) {
            std::optional<TextAttribute> attribute;
            if (state_.acceptWord("case"))
                attribute = TextAttribute::Case;
            else if (state_.acceptWord("diacriticals"))
                attribute = TextAttribute::Diacriticals;
            else if (state_.acceptWords({"white", "space"}))
                attribute = TextAttribute::WhiteSpace;
            else if (state_.acceptWord("hyphens"))
                attribute = TextAttribute::Hyphens;
            else if (state_.acceptWord("punctuation"))
                attribute = TextAttribute::Punctuation;
            else if (state_.acceptWords({"numeric", "strings"}))
                attribute = TextAttribute::NumericStrings;
            else if (state_.acceptWords({"application", "responses"}))
                attribute = TextAttribute::ApplicationResponses;
            else if (state_.acceptWord("expansion"))
                attribute = TextAttribute::Diacriticals;
            if (!attribute) {
                state_.failExpected("an attribute such as “case”");
                return false;
            }
            statement->attributes.emplace_back(*attribute, consider);
            if (!state_.acceptPunct(Punct::Comma) && !state_.acceptWord("and")) return true;
        }
    };
    if (!attributes(considering)) return nullptr;
    if (state_.acceptWord("but")) {
        const bool consider = state_.acceptWord("considering");
        if (!consider && !state_.acceptWord("ignoring")) {
            state_.failExpected("“considering” or “ignoring”");
            return nullptr;
        }
        if (!attributes(consider)) return nullptr;
    }
    if (!expectLineEnd()) return nullptr;
    if (!parseBlock(statement->body, {"end"})) return nullptr;
    if (!state_.acceptWord("end")) return nullptr;
    if (!state_.atLineEnd() && !state_.acceptWord("considering") &&
        !state_.acceptWord("ignoring")) {
        state_.failExpected("“end considering” or “end ignoring”");
        return nullptr;
    }
    if (!expectLineEnd()) return nullptr;
    return statement;
}

// script-object := "script" name NEWLINE script-body "end" ["script"]
StmtPtr Parser::parseScriptDefinition() {
    auto statement = make<ScriptDefinitionStmt>(state_.advance().range);
    statement->variable = parseVariableName();
    if (!statement->variable) return nullptr;
    if (!expectLineEnd()) return nullptr;
    auto script = std::make_shared<ScriptDecl>();
    script->name = statement->variable->name;
    script->run.name = Name{"run", "run"};
    if (!parseScriptBody(*script, false)) return nullptr;
    if (!parseEnd("script")) return nullptr;
    statement->script = std::move(script);
    return statement;
}

}  // namespace quorvik::script
