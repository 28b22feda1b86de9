// Expressions that start with a word: constants, me/it/my, element and property
// references, class names, commands, handler calls and variables.
#include "core/descriptor/descriptor_types.h"
#include "core/descriptor/standard_terms.h"
#include "core/descriptor/unit_types.h"
#include "script/syntax/parser_impl.h"
#include "script/syntax/phrases.h"

namespace quorvik::script {

using namespace ast;

namespace {

// Named constants of the language, as values.
std::optional<Value> constantWord(std::string_view folded) {
    if (folded == "pi") return Value::real(3.141592653589793);
    if (folded == "linefeed") return Value::text("\n");
    if (folded == "tab") return Value::text("\t");
    if (folded == "space") return Value::text(" ");
    if (folded == "quote") return Value::text("\"");
    if (folded == "null") return Value::null();
    if (folded == "minutes") return Value::integer(60);
    if (folded == "hours") return Value::integer(3600);
    if (folded == "days") return Value::integer(86400);
    if (folded == "weeks") return Value::integer(604800);
    return std::nullopt;
}

// A unit type name followed by a number is a measure, as results show them: `feet 2`,
// `square meters 5.0`, `degrees Celsius -3` (the minus written against the number).
ExprPtr measureLiteral(ParserState& state, FourCharCode unit, SourceRange start) {
    const Token& next = state.peek();
    const bool negative = next.is(Punct::Minus) && next.range.end == state.peek(1).range.begin;
    const Token& number = negative ? state.peek(1) : next;
    if (number.kind != TokenKind::Integer && number.kind != TokenKind::Real) return nullptr;
    if (negative) state.advance();
    state.advance();
    const double sign = negative ? -1.0 : 1.0;
    const Value amount = number.kind == TokenKind::Integer
                             ? Value::integer(negative ? -number.integer : number.integer)
                             : Value::real(sign * number.real);
    return literal(Value::measure(unit, amount), join(start, number.range));
}

}  // namespace

// The longest class or constant term at the cursor (one to three words), if any.
const terms::StandardTerm* termAt(const ParserState& state, terms::TermKind kind,
                                  size_t& wordCount) {
    std::string phrase;
    const terms::StandardTerm* best = nullptr;
    for (size_t words = 1; words <= 3; ++words) {
        const Token& token = state.peek(words - 1);
        if (token.kind != TokenKind::Word) break;
        phrase += (words > 1 ? " " : "") + token.folded;
        if (const auto* term = terms::findByName(phrase, kind)) {
            best = term;
            wordCount = words;
        }
    }
    return best;
}

ExprPtr Parser::parseWordPrimary() {
    const Token& token = state_.peek();
    const SourceRange start = token.range;
    if (token.kind == TokenKind::PipedIdentifier) {
        const Token& nameToken = state_.advance();
        if (state_.atPunct(Punct::LeftParen)) return parseCall(nameToken);
        auto variable = make<VariableExpr>(nameToken.range);
        variable->name = nameOf(nameToken);
        if (state_.atWord("of")) {
            auto property = make<PropertyExpr>(nameToken.range);
            property->label = variable->name;
            property->labelKey = RecordKey::label(property->label.spelling);
            return parseContainerIfAny(std::move(property), false);
        }
        return variable;
    }
    const std::string& word = token.folded;

    if (word == "true" || word == "false") {
        state_.advance();
        return literal(Value::boolean(word == "true"), start);
    }
    if (word == "me") {
        state_.advance();
        return make<MeExpr>(start);
    }
    if (word == "it") {
        state_.advance();
        return make<ItExpr>(start);
    }
    if (word == "my" || word == "its") {
        state_.advance();
        ExprPtr member = parsePropertyReference(state_.peek().range);
        if (!member) return nullptr;
        ExprPtr owner = word == "my" ? ExprPtr(make<MeExpr>(start)) : ExprPtr(make<ItExpr>(start));
        member->range = join(start, member->range);
        if (word == "my" && member->kind == ExprKind::Call) {
            static_cast<CallExpr&>(*member).target = CallTarget::Me;
        } else {
            attachContainer(*member, std::move(owner));
        }
        return member;
    }
    if (word == "the") {
        state_.advance();
        return parsePrimary();
    }
    if (word == "continue" && isIdentifierToken(state_.peek(1))) {
        state_.advance();
        const Token& nameToken = state_.advance();
        ExprPtr call =
            state_.atPunct(Punct::LeftParen) ? parseCall(nameToken) : parseLabeledCall(nameToken);
        if (!call) return nullptr;
        call->range = join(start, call->range);
        static_cast<CallExpr&>(*call).target = CallTarget::Continue;
        return call;
    }
    if (state_.atWords({"a", "reference", "to"}) || state_.atWords({"a", "ref", "to"}) ||
        state_.atWords({"ref", "to"}) || state_.atWords({"reference", "to"})) {
        while (!state_.atWord("to"))
            state_.advance();
        state_.advance();
        ExprPtr target = parseUnary();
        if (!target) return nullptr;
        auto reference = make<ReferenceToExpr>(join(start, target->range));
        reference->target = std::move(target);
        return reference;
    }
    if (word == "every") {
        state_.advance();
        return parseOrdinalElement(ElementForm::Every, 0, start);
    }
    if (const auto ordinal = phrases::ordinalWord(word); ordinal || token.isOrdinal) {
        state_.advance();
        return parseOrdinalElement(ElementForm::Index, ordinal ? *ordinal : token.integer, start);
    }
    if (word == "last" || word == "back" || word == "front") {
        state_.advance();
        return parseOrdinalElement(ElementForm::Index, word == "front" ? 1 : -1, start);
    }
    if (word == "middle" || word == "some") {
        state_.advance();
        return parseOrdinalElement(word == "middle" ? ElementForm::Middle : ElementForm::Some, 0,
                                   start);
    }
    if ((word == "beginning" || word == "end") && state_.atWord("of", 1)) {
        state_.advance();
        auto element = make<ElementExpr>(start);
        element->form = word == "beginning" ? ElementForm::Beginning : ElementForm::End;
        return parseContainerIfAny(std::move(element), false);
    }
    if (word == "return") {
        state_.advance();
        return literal(Value::text("\r"), start);
    }
    if (word == "application" && state_.peek(1).kind == TokenKind::Text) {
        // application "Name": a record naming the application.
        state_.advance();
        auto record = make<RecordExpr>(start);
        ExprPtr name = parsePrimary();
        if (!name) return nullptr;
        record->range = join(start, name->range);
        record->fields.emplace_back(RecordKey::code("pcls"_4cc),
                                    literal(Value::classCode("capp"_4cc), start));
        record->fields.emplace_back(RecordKey::code("pnam"_4cc), std::move(name));
        return record;
    }
    if (state_.atWords({"missing", "value"})) {
        state_.advance();
        return literal(Value::missingValue(), join(start, state_.advance().range));
    }
    if (state_.atWords({"current", "application"})) {
        state_.advance();
        return literal(Value::constant("cura"_4cc), join(start, state_.advance().range));
    }
    if (word == "applescript") {
        state_.advance();
        return literal(Value::constant("ascr"_4cc), start);
    }
    if (word == "result") {
        state_.advance();
        // `result of r`: the field a record literal labels `result`, not the variable.
        if (state_.atWord("of")) return parseContainerIfAny(resultField(start), false);
        auto property = make<PropertyExpr>(start);
        property->code = "rslt"_4cc;
        return property;
    }
    // Date properties without a vocabulary term: hours of d, short date string of d. Alone,
    // hours and minutes are still the constants 3600 and 60.
    if (size_t words = 0; const auto code = phrases::datePropertyAt(state_, words)) {
        if (words > 1 || state_.atWord("of", 1)) {
            auto property = make<PropertyExpr>(takeWords(start, words));
            property->code = *code;
            return parseContainerIfAny(std::move(property), false);
        }
    }
    if (const auto value = constantWord(word)) {
        state_.advance();
        return literal(*value, start);
    }
    if (ExprPtr command = parseCommand()) return command;
    if (state_.failed()) return nullptr;

    // Multi-word property terms before element classes: text item delimiters, date string.
    if (size_t words = 0; const auto* term = termAt(state_, terms::TermKind::Property, words)) {
        if (words > 1) {
            const SourceRange range = takeWords(start, words);
            auto property = make<PropertyExpr>(range);
            property->code = term->code;
            return parseContainerIfAny(std::move(property), false);
        }
    }

    // Element references: item 3 of x, words of s, text 1 thru 5 of s, integers of L.
    bool plural = false;
    size_t wordCount = 0;
    if (const auto elementClass = elementClassAt(plural, wordCount)) {
        const size_t mark = state_.position();
        for (size_t i = 0; i < wordCount; ++i)
            state_.advance();
        const bool indexFollows = startsExpression() && !state_.atWord("of") &&
                                  !state_.atWord("in") && !state_.atWord("to") &&
                                  !state_.atPunct(Punct::Minus) && !state_.atPunct(Punct::Plus);
        const bool negativeIndex =
            state_.atPunct(Punct::Minus) && (state_.peek(1).kind == TokenKind::Integer);
        const bool rangeFollows =
            state_.atWord("from") && (plural || *elementClass == ast::ElementClass::Text);
        if (plural || indexFollows || negativeIndex || rangeFollows) {
            return parseElement(*elementClass, plural, start);
        }
        state_.rewind(mark);  // a class name, such as `x as integer`
    }

    // Properties: length of x, class of x, text item delimiters, quoted form of s...
    size_t wordCount2 = 0;
    if (const auto* term = termAt(state_, terms::TermKind::Property, wordCount2)) {
        const SourceRange range = takeWords(start, wordCount2);
        auto property = make<PropertyExpr>(range);
        property->code = term->code;
        return parseContainerIfAny(std::move(property), false);
    }
    if (const auto* term = termAt(state_, terms::TermKind::Class, wordCount2)) {
        const SourceRange range = takeWords(start, wordCount2);
        if (units::findUnitType(term->code)) {
            if (ExprPtr measure = measureLiteral(state_, term->code, range)) return measure;
        }
        return literal(Value::classCode(term->code), range);
    }
    if (const auto* term = termAt(state_, terms::TermKind::Constant, wordCount2)) {
        const SourceRange range = takeWords(start, wordCount2);
        return literal(Value::constant(term->code), range);
    }

    if (!isIdentifierToken(token)) {
        state_.failExpected("expression");
        return nullptr;
    }
    const Token& nameToken = state_.advance();
    if (state_.atPunct(Punct::LeftParen)) return parseCall(nameToken);
    // An interleaved call needs a target: `its`, `my`, or a `tell` around it.
    if (state_.atPunct(Punct::Colon) && tellDepth_ > 0) return parseInterleavedCall(nameToken);
    if (labeledHandlers_.count(nameToken.folded)) return parseLabeledCall(nameToken);
    // A handler the script does not define, called with labels (foo above 3, foo of
    // {1, 2} above 3): the labels, which nothing else puts there, make it a call.
    const bool mayCall = labeledArgumentDepth_ == 0;
    if (mayCall && phrases::callOnlyLabelAt(state_)) return parseLabeledCall(nameToken, true);
    if (state_.atWord("of")) {
        const size_t mark = state_.position();
        auto property = make<PropertyExpr>(nameToken.range);
        property->label = nameOf(nameToken);
        property->labelKey = RecordKey::label(property->label.spelling);
        ExprPtr reference;
        {
            const LabeledArguments inArguments(labeledArgumentDepth_);
            reference = parseContainerIfAny(std::move(property), false);
        }
        if (!reference || !mayCall || !phrases::callOnlyLabelAt(state_)) return reference;
        state_.rewind(mark);
        return parseLabeledCall(nameToken, true);
    }
    auto variable = make<VariableExpr>(nameToken.range);
    variable->name = nameOf(nameToken);
    return variable;
}

}  // namespace quorvik::script
