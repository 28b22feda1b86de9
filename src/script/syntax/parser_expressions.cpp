// Expressions: precedence climbing over the operator table; references (item 1 of x,
// x's y, first word of s), literals, commands and handler calls as primaries.
#include "core/descriptor/descriptor_types.h"
#include "core/descriptor/standard_terms.h"
#include "script/syntax/parser_impl.h"
#include "script/syntax/phrases.h"

namespace quorvik::script {

namespace {

using namespace ast;

int levelOf(BinaryOp op) {
    switch (op) {
        case BinaryOp::Or:
            return kLevelOr;
        case BinaryOp::And:
            return kLevelAnd;
        case BinaryOp::Equal:
        case BinaryOp::NotEqual:
            return kLevelEquality;
        case BinaryOp::Less:
        case BinaryOp::LessEqual:
        case BinaryOp::Greater:
        case BinaryOp::GreaterEqual:
        case BinaryOp::Contains:
        case BinaryOp::NotContains:
        case BinaryOp::StartsWith:
        case BinaryOp::EndsWith:
        case BinaryOp::IsIn:
        case BinaryOp::IsNotIn:
            return kLevelComparison;
        case BinaryOp::As:
            return kLevelAs;
        case BinaryOp::Concatenate:
            return kLevelConcatenate;
        case BinaryOp::Add:
        case BinaryOp::Subtract:
            return kLevelAdditive;
        case BinaryOp::Multiply:
        case BinaryOp::Divide:
        case BinaryOp::IntDivide:
        case BinaryOp::Modulo:
            return kLevelMultiplicative;
        case BinaryOp::Power:
            return kLevelPower;
    }
    return kLevelOr;
}

// Words that may start an expression although they are reserved.
bool reservedWordStartsExpression(std::string_view folded) {
    static constexpr std::string_view kWords[] = {
        "true",      "false", "me",     "it",        "its",    "my",     "not",     "the",
        "every",     "first", "second", "third",     "fourth", "fifth",  "sixth",   "seventh",
        "eighth",    "ninth", "tenth",  "last",      "front",  "back",   "middle",  "some",
        "beginning", "end",   "ref",    "reference", "return", "script", "continue"};
    for (std::string_view word : kWords) {
        if (word == folded) return true;
    }
    return false;
}

}  // namespace

Name Parser::nameOf(const Token& token) const {
    return Name{token.text, token.folded};
}

bool Parser::isIdentifierToken(const Token& token) const {
    if (token.kind == TokenKind::PipedIdentifier) return true;
    return token.kind == TokenKind::Word && !token.isOrdinal &&
           !phrases::isReservedWord(token.folded);
}

SourceRange Parser::takeWords(SourceRange start, size_t count) {
    SourceRange range = start;
    for (size_t i = 0; i < count; ++i)
        range = join(range, state_.advance().range);
    return range;
}

// Gives a reference its container (item 1 *of L*, *L's* item 1) or a call its target;
// false for an expression that takes neither.
bool Parser::attachContainer(Expr& reference, ExprPtr container) {
    switch (reference.kind) {
        case ExprKind::Element:
            static_cast<ElementExpr&>(reference).container = std::move(container);
            return true;
        case ExprKind::RangeBetween:
            static_cast<RangeBetweenExpr&>(reference).container = std::move(container);
            return true;
        case ExprKind::Property:
            static_cast<PropertyExpr&>(reference).container = std::move(container);
            return true;
        case ExprKind::Call: {
            auto& call = static_cast<CallExpr&>(reference);
            call.target = CallTarget::Expression;
            call.targetExpr = std::move(container);
            return true;
        }
        default:
            return false;
    }
}

bool Parser::startsExpression() const {
    const Token& token = state_.peek();
    switch (token.kind) {
        case TokenKind::Integer:
        case TokenKind::Real:
        case TokenKind::Text:
        case TokenKind::Raw:
        case TokenKind::PipedIdentifier:
            return true;
        case TokenKind::Punctuation:
            return token.is(Punct::LeftBrace) || token.is(Punct::LeftBracket) ||
                   token.is(Punct::LeftParen) || token.is(Punct::Minus) || token.is(Punct::Plus);
        case TokenKind::Word:
            return !phrases::isReservedWord(token.folded) ||
                   reservedWordStartsExpression(token.folded);
        default:
            return false;
    }
}

std::optional<BinaryOp> Parser::operatorAt(size_t& wordCount, int& level) const {
    const Token& token = state_.peek();
    wordCount = 1;
    std::optional<BinaryOp> op;
    if (token.kind == TokenKind::Punctuation) {
        switch (token.punct) {
            case Punct::Ampersand:
                op = BinaryOp::Concatenate;
                break;
            case Punct::Plus:
                op = BinaryOp::Add;
                break;
            case Punct::Minus:
                op = BinaryOp::Subtract;
                break;
            case Punct::Star:
                op = BinaryOp::Multiply;
                break;
            case Punct::Slash:
                op = BinaryOp::Divide;
                break;
            case Punct::Caret:
                op = BinaryOp::Power;
                break;
            case Punct::Equal:
                op = BinaryOp::Equal;
                break;
            case Punct::NotEqual:
                op = BinaryOp::NotEqual;
                break;
            case Punct::Less:
                op = BinaryOp::Less;
                break;
            case Punct::Greater:
                op = BinaryOp::Greater;
                break;
            case Punct::LessEqual:
                op = BinaryOp::LessEqual;
                break;
            case Punct::GreaterEqual:
                op = BinaryOp::GreaterEqual;
                break;
            default:
                break;
        }
    } else if (token.kind == TokenKind::Word) {
        for (const auto& phrase : phrases::operatorPhrases()) {
            bool matches = true;
            for (size_t i = 0; i < phrase.words.size() && matches; ++i) {
                matches = state_.peek(i).isWord(phrase.words[i]);
            }
            if (matches) {
                op = phrase.op;
                wordCount = phrase.words.size();
                break;
            }
        }
    }
    if (op) level = levelOf(*op);
    return op;
}

// expression := unary { operator expression }   (by binding level)
ExprPtr Parser::parseExpression(int minimumLevel) {
    DepthGuard guard(state_);
    if (!guard.ok()) return nullptr;

    ExprPtr left;
    if (state_.atWord("not") && minimumLevel <= kLevelNot) {
        const SourceRange start = state_.advance().range;
        ExprPtr operand = parseExpression(kLevelNot);
        if (!operand) return nullptr;
        auto node = make<UnaryExpr>(join(start, operand->range));
        node->op = UnaryOp::Not;
        node->operand = std::move(operand);
        left = std::move(node);
    } else {
        left = parseUnary();
    }
    if (!left) return nullptr;

    int previousLevel = 0;
    while (true) {
        size_t wordCount = 0;
        int level = 0;
        const auto op = operatorAt(wordCount, level);
        if (!op || level < minimumLevel) break;
        // Comparisons do not chain: 3 = 3 = 3 is not an expression.
        if (level == previousLevel && (level == kLevelEquality || level == kLevelComparison)) {
            state_.failExpected("end of line, etc.");
            return nullptr;
        }
        previousLevel = level;
        for (size_t i = 0; i < wordCount; ++i)
            state_.advance();
        // ^ is right-associative; everything else groups to the left.
        const int rightLevel = *op == BinaryOp::Power ? level : level + 1;
        ExprPtr right = parseExpression(rightLevel);
        if (!right) return nullptr;
        auto node = make<BinaryExpr>(join(left->range, right->range));
        node->op = *op;
        node->left = std::move(left);
        node->right = std::move(right);
        left = std::move(node);
    }
    return left;
}

// unary := ("-" | "+") unary | postfix
ExprPtr Parser::parseUnary() {
    DepthGuard guard(state_);
    if (!guard.ok()) return nullptr;
    if (state_.atPunct(Punct::Minus) || state_.atPunct(Punct::Plus)) {
        const Token& sign = state_.advance();
        ExprPtr operand = parseUnary();
        if (!operand) return nullptr;
        const bool negate = sign.is(Punct::Minus);
        // Fold a sign into a number literal, so -536870912 is an integer.
        if (auto* number = dynamic_cast<LiteralExpr*>(operand.get());
            number && number->value.isNumber()) {
            const Value& value = number->value;
            Value folded = !negate                              ? value
                           : value.kind() == ValueKind::Integer ? Value::integer(-value.asInteger())
                                                                : Value::real(-value.asReal());
            return literal(std::move(folded), join(sign.range, operand->range));
        }
        auto node = make<UnaryExpr>(join(sign.range, operand->range));
        node->op = negate ? UnaryOp::Negate : UnaryOp::Plus;
        node->operand = std::move(operand);
        return node;
    }
    ExprPtr primary = parsePrimary();
    if (!primary) return nullptr;
    return parsePostfix(std::move(primary));
}

// postfix := primary { "'s" member | "of" target-of-a-call }
ExprPtr Parser::parsePostfix(ExprPtr operand) {
    while (true) {
        if (state_.peek().kind == TokenKind::Possessive) {
            state_.advance();
            const SourceRange start = state_.peek().range;
            // r's result: the record's field, not the result variable.
            ExprPtr member = state_.atWord("result") ? resultField(state_.advance().range)
                                                     : parsePropertyReference(start);
            if (!member) return nullptr;
            // Give the member its container: the possessor.
            if (!attachContainer(*member, std::move(operand))) {
                state_.fail("Expected property or element but found an expression.", member->range);
                return nullptr;
            }
            operand = std::move(member);
            continue;
        }
        if (state_.atWord("of") && operand->kind == ExprKind::Call &&
            static_cast<CallExpr&>(*operand).target == CallTarget::Implicit) {
            state_.advance();
            ExprPtr target = parsePrimary();
            if (!target) return nullptr;
            target = parsePostfix(std::move(target));
            if (!target) return nullptr;
            auto& call = static_cast<CallExpr&>(*operand);
            call.range = join(call.range, target->range);
            if (target->kind == ExprKind::Me) {
                call.target = CallTarget::Me;
            } else {
                call.target = CallTarget::Expression;
                call.targetExpr = std::move(target);
            }
            continue;
        }
        return operand;
    }
}

// After 's, my or its: an element, a property term, a label, or a handler call.
ExprPtr Parser::parsePropertyReference(SourceRange start) {
    const Token& token = state_.peek();
    bool plural = false;
    size_t wordCount = 0;
    size_t termWords = 0;
    if (token.kind == TokenKind::Word) {
        // Multi-word property terms first: "text item delimiters" is not a text item.
        if (const auto* term = termAt(state_, terms::TermKind::Property, termWords);
            term && termWords > 1) {
            const SourceRange range = takeWords(token.range, termWords);
            auto property = make<PropertyExpr>(range);
            property->code = term->code;
            return property;
        }
        if (const auto code = phrases::datePropertyAt(state_, termWords)) {
            auto property = make<PropertyExpr>(takeWords(token.range, termWords));
            property->code = *code;
            return property;
        }
        if (auto index = phrases::ordinalWord(token.folded);
            index || token.isOrdinal || token.folded == "last" || token.folded == "middle" ||
            token.folded == "some" || token.folded == "every") {
            return parseWordPrimary();
        }
        if (const auto elementClass = elementClassAt(plural, wordCount)) {
            for (size_t i = 0; i < wordCount; ++i)
                state_.advance();
            auto element = parseElement(*elementClass, plural, start);
            return element;
        }
    }
    if (token.kind == TokenKind::Raw && token.text.rfind("class ", 0) == 0 &&
        token.text.size() == 10) {
        auto property = make<PropertyExpr>(state_.advance().range);
        property->code = FourCharCode::fromChars(token.text.data() + 6);
        return property;
    }
    if (token.kind == TokenKind::Word || token.kind == TokenKind::PipedIdentifier) {
        // Property terms: length, class, name, quoted form...
        if (const auto* term = token.kind == TokenKind::Word
                                   ? termAt(state_, terms::TermKind::Property, termWords)
                                   : nullptr) {
            const SourceRange range = takeWords(token.range, termWords);
            auto property = make<PropertyExpr>(range);
            property->code = term->code;
            return property;
        }
        if (!isIdentifierToken(token)) {
            state_.failExpected("property or element");
            return nullptr;
        }
        const Token& nameToken = state_.advance();
        if (state_.atPunct(Punct::LeftParen)) return parseCall(nameToken);
        if (state_.atPunct(Punct::Colon)) return parseInterleavedCall(nameToken);
        if (labeledHandlers_.count(nameToken.folded)) return parseLabeledCall(nameToken);
        auto property = make<PropertyExpr>(nameToken.range);
        property->label = nameOf(nameToken);
        property->labelKey = RecordKey::label(property->label.spelling);
        return property;
    }
    state_.failExpected("property or element");
    return nullptr;
}

std::optional<ElementClass> Parser::elementClassAt(bool& plural, size_t& wordCount) const {
    const Token& first = state_.peek();
    if (first.kind != TokenKind::Word) return std::nullopt;
    if (first.folded == "text" && (state_.atWord("item", 1) || state_.atWord("items", 1))) {
        plural = state_.atWord("items", 1);
        wordCount = 2;
        return ElementClass::TextItem;
    }
    for (const auto& word : phrases::elementWords()) {
        if (word.singular.find(' ') != std::string_view::npos) continue;
        if (first.folded == word.singular || first.folded == word.plural) {
            plural = first.folded == word.plural;
            wordCount = 1;
            return word.elementClass;
        }
    }
    return std::nullopt;
}

ExprPtr Parser::parseContainerIfAny(ExprPtr reference, bool allowIn) {
    if (!(state_.atWord("of") || (allowIn && state_.atWord("in")))) return reference;
    state_.advance();
    ExprPtr container = parsePrimary();
    if (!container) return nullptr;
    container = parsePostfix(std::move(container));
    if (!container) return nullptr;
    reference->range = join(reference->range, container->range);
    attachContainer(*reference, std::move(container));
    return reference;
}

// element := class index ["thru" index] | classes ["from" boundary "to" boundary] | classes
ExprPtr Parser::parseElement(ElementClass elementClass, bool plural, SourceRange start) {
    const SourceRange classRange = {start.begin, state_.previous().range.end};
    if (state_.atWord("from") && (plural || elementClass == ElementClass::Text)) {
        state_.advance();
        auto range = make<RangeBetweenExpr>(classRange);
        range->resultClass = elementClass;
        const ElementClass boundaryDefault =
            elementClass == ElementClass::Text ? ElementClass::Character : elementClass;
        auto boundary = [&](ElementClass& boundaryClass) -> ExprPtr {
            bool boundaryPlural = false;
            size_t words = 0;
            boundaryClass = boundaryDefault;
            if (auto found = elementClassAt(boundaryPlural, words)) {
                boundaryClass = *found;
                for (size_t i = 0; i < words; ++i)
                    state_.advance();
            }
            return parseUnary();
        };
        range->from = boundary(range->fromClass);
        if (!range->from) return nullptr;
        if (!state_.acceptWord("to")) {
            state_.failExpected("“to”");
            return nullptr;
        }
        range->to = boundary(range->toClass);
        if (!range->to) return nullptr;
        range->range = join(range->range, range->to->range);
        return parseContainerIfAny(std::move(range), true);
    }

    const bool hasIndex = startsExpression() && !state_.atWord("of") && !state_.atWord("in") &&
                          !state_.atWord("from") && !state_.atWord("to");
    auto element = make<ElementExpr>(classRange);
    element->elementClass = elementClass;
    if (hasIndex) {
        element->index = parseIndex();
        if (!element->index) return nullptr;
        element->range = join(element->range, element->index->range);
        if (state_.acceptWord("thru") || state_.acceptWord("through")) {
            element->form = ElementForm::Range;
            element->rangeEnd = parseIndex();
            if (!element->rangeEnd) return nullptr;
            element->range = join(element->range, element->rangeEnd->range);
        } else {
            element->form = ElementForm::Index;
        }
    } else if (plural) {
        element->form = ElementForm::Every;
    } else {
        state_.failExpected("an index");
        return nullptr;
    }
    return parseContainerIfAny(std::move(element), true);
}

// An element's index: a plain variable is just the variable (in `item i of L`, the `of`
// belongs to the element, not to i); anything else as a unary expression.
ExprPtr Parser::parseIndex() {
    const Token& token = state_.peek();
    if (isIdentifierToken(token) && !state_.peek(1).is(Punct::LeftParen) &&
        !labeledHandlers_.count(token.folded)) {
        auto variable = make<VariableExpr>(token.range);
        variable->name = nameOf(state_.advance());
        return variable;
    }
    return parseUnary();
}

// first item of x, last word of s, middle item, some item, 3rd character
ExprPtr Parser::parseOrdinalElement(ElementForm form, int64_t index, SourceRange start) {
    bool plural = false;
    size_t wordCount = 0;
    const auto elementClass = elementClassAt(plural, wordCount);
    if (!elementClass) {
        state_.failExpected("an element class such as “item”");
        return nullptr;
    }
    const SourceRange range = takeWords(start, wordCount);
    auto element = make<ElementExpr>(range);
    element->elementClass = *elementClass;
    element->form = form;
    if (form == ElementForm::Index) element->index = literal(Value::integer(index), start);
    return parseContainerIfAny(std::move(element), true);
}

ExprPtr Parser::parseListOrRecord(Punct close) {
    DepthGuard guard(state_);
    if (!guard.ok()) return nullptr;
    const SourceRange start = state_.advance().range;
    state_.skipNewlines();
    if (state_.atPunct(close)) {
        auto list = make<ListExpr>(join(start, state_.advance().range));
        return list;
    }
    const Token& first = state_.peek();
    const bool isRecord =
        close == Punct::RightBrace && state_.peek(1).is(Punct::Colon) &&
        (first.kind == TokenKind::Word || first.kind == TokenKind::PipedIdentifier ||
         first.kind == TokenKind::Raw);
    bool multiWordLabel = false;
    if (!isRecord && close == Punct::RightBrace && first.kind == TokenKind::Word) {
        // {text item delimiters:…} and other multi-word property labels; the words must
        // name a property term, so {count {name:…}} is a list that counts a record.
        std::string phrase = first.folded;
        for (size_t words = 2; words <= 3 && !multiWordLabel; ++words) {
            if (state_.peek(words - 1).kind != TokenKind::Word) break;
            phrase += " " + state_.peek(words - 1).folded;
            multiWordLabel = state_.peek(words).is(Punct::Colon) &&
                             terms::findByName(phrase, terms::TermKind::Property) != nullptr;
        }
        size_t dateWords = 0;
        if (phrases::datePropertyAt(state_, dateWords) && state_.peek(dateWords).is(Punct::Colon))
            multiWordLabel = true;
    }
    if (isRecord || multiWordLabel) {
        auto record = make<RecordExpr>(start);
        while (true) {
            state_.skipNewlines();
            const Token& label = state_.peek();
            RecordKey key = RecordKey::label("");
            if (label.kind == TokenKind::Raw && label.text.rfind("class ", 0) == 0 &&
                label.text.size() == 10) {
                key = RecordKey::code(FourCharCode::fromChars(label.text.data() + 6));
                state_.advance();
            } else if (label.kind == TokenKind::PipedIdentifier) {
                key = RecordKey::label(label.text);
                state_.advance();
            } else if (size_t dateWords = 0; label.kind == TokenKind::Word &&
                                             phrases::datePropertyAt(state_, dateWords) &&
                                             state_.peek(dateWords).is(Punct::Colon)) {
                // {hours:…}: the date property, as `hours of` the record reads it.
                key = RecordKey::code(*phrases::datePropertyAt(state_, dateWords));
                for (size_t i = 0; i < dateWords; ++i)
                    state_.advance();
            } else if (label.kind == TokenKind::Word) {
                // The longest property term at the cursor, else a user label. "result"
                // names the result variable, not a property of objects, so it labels a
                // user field: handlers answer the program with {result: …} records.
                std::string phrase;
                size_t bestWords = 0;
                const terms::StandardTerm* best = nullptr;
                for (size_t words = 1; words <= 3; ++words) {
                    if (state_.peek(words - 1).kind != TokenKind::Word) break;
                    phrase += (words > 1 ? " " : "") + state_.peek(words - 1).folded;
                    if (const auto* term = terms::findByName(phrase, terms::TermKind::Property);
                        term && term->code != "rslt"_4cc && state_.peek(words).is(Punct::Colon)) {
                        best = term;
                        bestWords = words;
                    }
                }
                if (best) {
                    key = RecordKey::code(best->code);
                    for (size_t i = 0; i < bestWords; ++i)
                        state_.advance();
                } else {
                    key = RecordKey::label(label.text);
                    state_.advance();
                }
            } else {
                state_.failExpected("a label");
                return nullptr;
            }
            if (!state_.acceptPunct(Punct::Colon)) {
                state_.failExpected("“:”");
                return nullptr;
            }
            ExprPtr value = parseExpression();
            if (!value) return nullptr;
            record->fields.emplace_back(std::move(key), std::move(value));
            state_.skipNewlines();
            if (state_.atPunct(close)) {
                record->range = join(record->range, state_.advance().range);
                return record;
            }
            if (!state_.acceptPunct(Punct::Comma)) {
                state_.failExpected("“,” or “}”");
                return nullptr;
            }
        }
    }
    auto list = make<ListExpr>(start);
    while (true) {
        state_.skipNewlines();
        ExprPtr item = parseExpression();
        if (!item) return nullptr;
        list->items.push_back(std::move(item));
        state_.skipNewlines();
        if (state_.atPunct(close)) {
            list->range = join(list->range, state_.advance().range);
            return list;
        }
        if (!state_.acceptPunct(Punct::Comma)) {
            state_.failExpected(close == Punct::RightBrace ? "“,” or “}”" : "“,” or “]”");
            return nullptr;
        }
    }
}

// primary := literal | list | record | "(" expression ")" | «raw» | word-primary
ExprPtr Parser::parsePrimary() {
    DepthGuard guard(state_);
    if (!guard.ok()) return nullptr;
    const Token& token = state_.peek();
    if (token.is(Punct::Minus) || token.is(Punct::Plus)) return parseUnary();
    switch (token.kind) {
        case TokenKind::Integer:
            state_.advance();
            return literal(Value::integer(token.integer), token.range);
        case TokenKind::Real:
            state_.advance();
            return literal(Value::real(token.real), token.range);
        case TokenKind::Text:
            state_.advance();
            return literal(Value::text(token.text), token.range);
        case TokenKind::Raw:
            return parseRaw();
        case TokenKind::PipedIdentifier:
        case TokenKind::Word:
            return parseWordPrimary();
        case TokenKind::Punctuation:
            if (token.is(Punct::LeftBrace)) return parseListOrRecord(Punct::RightBrace);
            if (token.is(Punct::LeftBracket)) return parseListOrRecord(Punct::RightBracket);
            if (token.is(Punct::LeftParen)) {
                const SourceRange start = state_.advance().range;
                state_.skipNewlines();
                ExprPtr inner = parseExpression();
                if (!inner) return nullptr;
                state_.skipNewlines();
                if (!state_.atPunct(Punct::RightParen)) {
                    state_.failExpected("“)”");
                    return nullptr;
                }
                inner->range = join(start, state_.advance().range);
                return inner;
            }
            break;
        default:
            break;
    }
    state_.failExpected("expression");
    return nullptr;
}

}  // namespace quorvik::script
