// Commands, handler calls and the raw «…» forms: the expressions that send something.
#include "core/descriptor/standard_terms.h"
#include "core/descriptor/text_encoding.h"
#include "script/syntax/parser_impl.h"
#include "script/syntax/phrases.h"

namespace quorvik::script {

using namespace ast;

// Built-in commands; nullptr (without an error) when none starts at the cursor.
ExprPtr Parser::parseCommand() {
    const SourceRange start = state_.peek().range;
    auto command = [&](Command which, size_t words) {
        for (size_t i = 0; i < words; ++i)
            state_.advance();
        auto node = make<CommandExpr>(start);
        node->command = which;
        return node;
    };
    auto direct = [&](std::unique_ptr<CommandExpr>& node, bool optional) -> bool {
        if (optional && !startsExpression()) return true;
        node->direct = parseExpression();
        if (!node->direct) return false;
        node->range = join(node->range, node->direct->range);
        return true;
    };
    auto parameter = [&](std::unique_ptr<CommandExpr>& node, CommandParameter which) -> bool {
        ExprPtr value = parseExpression();
        if (!value) return false;
        node->range = join(node->range, value->range);
        node->parameters.emplace_back(which, std::move(value));
        return true;
    };

    if (state_.atWord("count") || state_.atWords({"number", "of"})) {
        auto node = command(Command::Count, state_.atWord("count") ? 1 : 2);
        state_.acceptWord("of");
        return direct(node, false) ? std::move(node) : nullptr;
    }
    if (state_.atWords({"offset", "of"})) {
        auto node = command(Command::Offset, 2);
        if (!direct(node, false)) return nullptr;
        if (!state_.acceptWord("in")) {
            state_.failExpected("“in”");
            return nullptr;
        }
        return parameter(node, CommandParameter::In) ? std::move(node) : nullptr;
    }
    if (state_.atWords({"ascii", "character"}) || state_.atWords({"ascii", "number"})) {
        auto node = command(
            state_.atWord("character", 1) ? Command::AsciiCharacter : Command::AsciiNumber, 2);
        return direct(node, false) ? std::move(node) : nullptr;
    }
    if (state_.atWords({"character", "id"}) || state_.atWords({"string", "id"}) ||
        state_.atWords({"text", "id"})) {
        auto node = command(Command::CharacterId, 2);
        return direct(node, false) ? std::move(node) : nullptr;
    }
    if (state_.atWord("round")) {
        auto node = command(Command::Round, 1);
        if (!direct(node, false)) return nullptr;
        if (state_.acceptWord("rounding")) {
            for (const auto& phrase : phrases::roundingPhrases()) {
                bool matches = true;
                for (size_t i = 0; i < phrase.words.size() && matches; ++i) {
                    matches = state_.atWord(phrase.words[i], i);
                }
                if (matches) {
                    for (size_t i = 0; i < phrase.words.size(); ++i)
                        state_.advance();
                    node->rounding = phrase.mode;
                    break;
                }
            }
            if (!node->rounding) {
                state_.failExpected("a rounding mode");
                return nullptr;
            }
        }
        return node;
    }
    if (state_.atWords({"random", "number"})) {
        auto node = command(Command::RandomNumber, 2);
        if (!state_.atWord("from") && !state_.atWord("to") && !state_.atWord("with") &&
            !direct(node, true)) {
            return nullptr;
        }
        while (true) {
            if (state_.acceptWord("from")) {
                if (!parameter(node, CommandParameter::From)) return nullptr;
            } else if (state_.acceptWord("to")) {
                if (!parameter(node, CommandParameter::To)) return nullptr;
            } else if (state_.acceptWords({"with", "seed"})) {
                if (!parameter(node, CommandParameter::WithSeed)) return nullptr;
            } else {
                return node;
            }
        }
    }
    if (state_.atWords({"do", "shell", "script"})) {
        auto node = command(Command::DoShellScript, 3);
        return direct(node, false) ? std::move(node) : nullptr;
    }
    if (state_.atWords({"current", "date"})) return command(Command::CurrentDate, 2);
    if (state_.atWord("date") && state_.peek(1).kind != TokenKind::Newline &&
        (state_.peek(1).kind == TokenKind::Text ||
         state_.peek(1).kind == TokenKind::PipedIdentifier || state_.peek(1).is(Punct::LeftParen) ||
         (state_.peek(1).kind == TokenKind::Word &&
          !phrases::isReservedWord(state_.peek(1).folded) && !state_.atWord("string", 1) &&
          !state_.atWord("of", 1)))) {
        auto node = command(Command::DateFromText, 1);
        node->direct = parseUnary();
        if (!node->direct) return nullptr;
        node->range = join(node->range, node->direct->range);
        // date "2:30 am" of d: the text read against another date, which lends the parts
        // the text leaves out.
        if (state_.acceptWord("of") || state_.acceptWord("in") ||
            state_.acceptWords({"relative", "to"})) {
            ExprPtr base = parseUnary();
            if (!base) return nullptr;
            node->range = join(node->range, base->range);
            node->parameters.emplace_back(CommandParameter::RelativeTo, std::move(base));
        }
        return node;
    }
    if (state_.atWord("log")) {
        auto node = command(Command::Log, 1);
        return direct(node, true) ? std::move(node) : nullptr;
    }
    if (state_.atWord("delay")) {
        auto node = command(Command::Delay, 1);
        return direct(node, true) ? std::move(node) : nullptr;
    }
    if (state_.atWord("get")) {
        auto node = command(Command::Get, 1);
        return direct(node, false) ? std::move(node) : nullptr;
    }
    if (state_.atWords({"run", "script"})) {
        auto node = command(Command::RunScript, 2);
        if (!direct(node, false)) return nullptr;
        if (state_.acceptWords({"with", "parameters"}) &&
            !parameter(node, CommandParameter::WithParameters)) {
            return nullptr;
        }
        return node;
    }
    if (state_.atWord("run")) {
        auto node = command(Command::Run, 1);
        return direct(node, true) ? std::move(node) : nullptr;
    }
    return nullptr;
}

// «class xxxx», «constant ****xxxx», «property xxxx», «event ClasIDxx» …
ExprPtr Parser::parseRaw() {
    const Token& token = state_.advance();
    const std::string& inside = token.text;
    auto codeAfter = [&](std::string_view keyword, size_t length) -> std::optional<std::string> {
        if (inside.rfind(keyword, 0) != 0 || inside.size() != keyword.size() + length)
            return std::nullopt;
        return inside.substr(keyword.size());
    };
    if (auto code = codeAfter("class ", 4)) {
        const FourCharCode value = FourCharCode::fromChars(code->data());
        if (state_.atWord("of")) {
            auto property = make<PropertyExpr>(token.range);
            property->code = value;
            return parseContainerIfAny(std::move(property), false);
        }
        return literal(Value::classCode(value), token.range);
    }
    if (auto code = codeAfter("property ", 4)) {
        auto property = make<PropertyExpr>(token.range);
        property->code = FourCharCode::fromChars(code->data());
        return parseContainerIfAny(std::move(property), false);
    }
    if (auto code = codeAfter("constant ", 8)) {
        return literal(Value::constant(FourCharCode::fromChars(code->data() + 4)), token.range);
    }
    if (auto code = codeAfter("event ", 8)) {
        auto event = make<RawEventExpr>(token.range);
        event->eventClass = FourCharCode::fromChars(code->data());
        event->eventID = FourCharCode::fromChars(code->data() + 4);
        if (startsExpression() && !state_.atWord("given")) {
            event->direct = parseExpression();
            if (!event->direct) return nullptr;
            event->range = join(event->range, event->direct->range);
        }
        if (state_.acceptWord("given")) {
            while (true) {
                const Token& label = state_.peek();
                auto keyword = label.kind == TokenKind::Raw && label.text.rfind("class ", 0) == 0 &&
                                       label.text.size() == 10
                                   ? std::optional(FourCharCode::fromChars(label.text.data() + 6))
                                   : std::nullopt;
                if (!keyword) {
                    state_.failExpected("«class xxxx»");
                    return nullptr;
                }
                state_.advance();
                if (!state_.acceptPunct(Punct::Colon)) {
                    state_.failExpected("“:”");
                    return nullptr;
                }
                ExprPtr value = parseExpression();
                if (!value) return nullptr;
                event->range = join(event->range, value->range);
                event->parameters.emplace_back(*keyword, std::move(value));
                if (!state_.acceptPunct(Punct::Comma)) break;
            }
        }
        return event;
    }
    state_.fail(
        "Expected «class xxxx», «constant xxxxxxxx», «property xxxx» or «event xxxxxxxx» but found "
        "«" +
            inside + "».",
        token.range);
    return nullptr;
}

bool Parser::parseArguments(std::vector<ExprPtr>& arguments) {
    if (!state_.acceptPunct(Punct::LeftParen)) {
        state_.failExpected("“(”");
        return false;
    }
    if (state_.acceptPunct(Punct::RightParen)) return true;
    while (true) {
        ExprPtr argument = parseExpression();
        if (!argument) return false;
        arguments.push_back(std::move(argument));
        if (state_.acceptPunct(Punct::RightParen)) return true;
        if (!state_.acceptPunct(Punct::Comma)) {
            state_.failExpected("“,” or “)”");
            return false;
        }
    }
}

ExprPtr Parser::parseCall(const Token& nameToken) {
    auto call = make<CallExpr>(nameToken.range);
    call->name = nameOf(nameToken);
    if (!parseArguments(call->arguments)) return nullptr;
    call->range = join(call->range, state_.previous().range);
    return call;
}

// labeled-call := name [["of" | "in"] direct] {label argument}
//                 ["given" label ":" argument {"," …}] ["with" labels] ["without" labels]
ExprPtr Parser::parseLabeledCall(const Token& nameToken, bool ofIsDirect) {
    auto call = make<CallExpr>(nameToken.range);
    call->name = nameOf(nameToken);
    call->labeled = true;
    const LabeledArguments inArguments(labeledArgumentDepth_);
    auto argument = [&](std::string label) -> bool {
        ExprPtr value = parseExpression();
        if (!value) return false;
        call->range = join(call->range, value->range);
        call->labeledArguments.emplace_back(std::move(label), std::move(value));
        return true;
    };
    // with a, b and c: a comma goes on to a label only if a lone word follows it, one that
    // ends there; in {foo with a, bar of x} the comma ends the call and starts an item.
    auto labelFollowsComma = [&] {
        const Token& label = state_.peek(1);
        if (label.kind != TokenKind::Word && label.kind != TokenKind::PipedIdentifier) return false;
        const Token& after = state_.peek(2);
        return after.kind == TokenKind::Newline || after.kind == TokenKind::End ||
               after.is(Punct::Comma) || after.is(Punct::RightBrace) ||
               after.is(Punct::RightBracket) || after.is(Punct::RightParen) ||
               after.isWord("and") || after.isWord("with") || after.isWord("without") ||
               after.isWord("given");
    };
    size_t words = 0;
    // sayHello of John to "Jill": without a direct parameter, `of x` names the receiver.
    if (state_.atWord("of") && !ofIsDirect &&
        !handlersWithDirectParameter_.count(call->name.folded)) {
        state_.advance();
        ExprPtr target = parsePrimary();
        if (!target) return nullptr;
        target = parsePostfix(std::move(target));
        if (!target) return nullptr;
        call->range = join(call->range, target->range);
        attachContainer(*call, std::move(target));
    }
    const bool directFollows =
        state_.acceptWord("of") || state_.acceptWord("in") ||
        (startsExpression() && !phrases::parameterLabelAt(state_, words) &&
         !state_.atWord("given") && !state_.atWord("with") && !state_.atWord("without"));
    if (directFollows && !argument(std::string(kLabelDirect))) return nullptr;
    while (true) {
        if (const auto preposition = phrases::parameterLabelAt(state_, words)) {
            for (size_t i = 0; i < words; ++i)
                state_.advance();
            if (!argument(*preposition)) return nullptr;
        } else if (state_.acceptWord("given")) {
            do {
                if (state_.peek().kind != TokenKind::Word &&
                    state_.peek().kind != TokenKind::PipedIdentifier) {
                    state_.failExpected("a label");
                    return nullptr;
                }
                const std::string label = "given:" + state_.advance().folded;
                if (!state_.acceptPunct(Punct::Colon)) {
                    state_.failExpected("“:”");
                    return nullptr;
                }
                if (!argument(label)) return nullptr;
                // A comma goes on only to another "label:"; otherwise it belongs to a list.
            } while (state_.atPunct(Punct::Comma) && state_.peek(2).is(Punct::Colon) &&
                     state_.acceptPunct(Punct::Comma));
        } else if (state_.atWord("with") || state_.atWord("without")) {
            const bool value = state_.advance().folded == "with";
            do {
                if (state_.peek().kind != TokenKind::Word &&
                    state_.peek().kind != TokenKind::PipedIdentifier) {
                    state_.failExpected("a label");
                    return nullptr;
                }
                const Token& label = state_.advance();
                call->range = join(call->range, label.range);
                call->labeledArguments.emplace_back("given:" + label.folded,
                                                    literal(Value::boolean(value), label.range));
            } while ((state_.atPunct(Punct::Comma) && labelFollowsComma() &&
                      state_.acceptPunct(Punct::Comma)) ||
                     state_.acceptWord("and"));
        } else {
            return call;
        }
    }
}

// interleaved-call := name ":" argument {name ":" argument}; the handler is name_name_.
ExprPtr Parser::parseInterleavedCall(const Token& nameToken) {
    auto call = make<CallExpr>(nameToken.range);
    std::string name = nameToken.text + "_";
    while (state_.acceptPunct(Punct::Colon)) {
        ExprPtr argument = parseExpression();
        if (!argument) return nullptr;
        call->range = join(call->range, argument->range);
        call->arguments.push_back(std::move(argument));
        if (isIdentifierToken(state_.peek()) && state_.peek(1).is(Punct::Colon)) {
            name += state_.advance().text + "_";
        }
    }
    call->name = Name{name, ::quorvik::text::toLowerCase(name)};
    return call;
}

}  // namespace quorvik::script
