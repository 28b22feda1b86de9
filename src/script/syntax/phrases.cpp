#include "script/syntax/phrases.h"

#include <algorithm>
#include <array>

#include "core/descriptor/standard_terms.h"
#include "script/runtime/properties.h"

namespace quorvik::script::phrases {

namespace {

using ast::BinaryOp;
using ast::ElementClass;

std::vector<OperatorPhrase> buildOperatorPhrases() {
    std::vector<OperatorPhrase> table = {
        {{"is", "not", "equal", "to"}, BinaryOp::NotEqual},
        {{"is", "not", "equal"}, BinaryOp::NotEqual},
        {{"isn't", "equal", "to"}, BinaryOp::NotEqual},
        {{"isn't", "equal"}, BinaryOp::NotEqual},
        {{"does", "not", "equal"}, BinaryOp::NotEqual},
        {{"doesn't", "equal"}, BinaryOp::NotEqual},
        {{"is", "not", "less", "than", "or", "equal", "to"}, BinaryOp::Greater},
        {{"is", "not", "less", "than", "or", "equal"}, BinaryOp::Greater},
        {{"isn't", "less", "than", "or", "equal", "to"}, BinaryOp::Greater},
        {{"is", "not", "greater", "than", "or", "equal", "to"}, BinaryOp::Less},
        {{"is", "not", "greater", "than", "or", "equal"}, BinaryOp::Less},
        {{"isn't", "greater", "than", "or", "equal", "to"}, BinaryOp::Less},
        {{"is", "greater", "than", "or", "equal", "to"}, BinaryOp::GreaterEqual},
        {{"is", "greater", "than", "or", "equal"}, BinaryOp::GreaterEqual},
        {{"greater", "than", "or", "equal", "to"}, BinaryOp::GreaterEqual},
        {{"greater", "than", "or", "equal"}, BinaryOp::GreaterEqual},
        {{"is", "less", "than", "or", "equal", "to"}, BinaryOp::LessEqual},
        {{"is", "less", "than", "or", "equal"}, BinaryOp::LessEqual},
        {{"less", "than", "or", "equal", "to"}, BinaryOp::LessEqual},
        {{"less", "than", "or", "equal"}, BinaryOp::LessEqual},
        {{"is", "not", "less", "than"}, BinaryOp::GreaterEqual},
        {{"isn't", "less", "than"}, BinaryOp::GreaterEqual},
        {{"is", "not", "greater", "than"}, BinaryOp::LessEqual},
        {{"isn't", "greater", "than"}, BinaryOp::LessEqual},
        {{"does", "not", "come", "before"}, BinaryOp::GreaterEqual},
        {{"doesn't", "come", "before"}, BinaryOp::GreaterEqual},
        {{"does", "not", "come", "after"}, BinaryOp::LessEqual},
        {{"doesn't", "come", "after"}, BinaryOp::LessEqual},
        {{"is", "greater", "than"}, BinaryOp::Greater},
        {{"greater", "than"}, BinaryOp::Greater},
        {{"comes", "after"}, BinaryOp::Greater},
        {{"is", "less", "than"}, BinaryOp::Less},
        {{"less", "than"}, BinaryOp::Less},
        {{"comes", "before"}, BinaryOp::Less},
        {{"is", "not", "contained", "by"}, BinaryOp::IsNotIn},
        {{"isn't", "contained", "by"}, BinaryOp::IsNotIn},
        {{"is", "contained", "by"}, BinaryOp::IsIn},
        {{"is", "not", "in"}, BinaryOp::IsNotIn},
        {{"isn't", "in"}, BinaryOp::IsNotIn},
        {{"is", "in"}, BinaryOp::IsIn},
        {{"is", "equal", "to"}, BinaryOp::Equal},
        {{"is", "equal"}, BinaryOp::Equal},
        {{"equal", "to"}, BinaryOp::Equal},
        {{"equals"}, BinaryOp::Equal},
        {{"is", "not"}, BinaryOp::NotEqual},
        {{"isn't"}, BinaryOp::NotEqual},
        {{"is"}, BinaryOp::Equal},
        {{"does", "not", "contain"}, BinaryOp::NotContains},
        {{"doesn't", "contain"}, BinaryOp::NotContains},
        {{"contains"}, BinaryOp::Contains},
        {{"contain"}, BinaryOp::Contains},
        {{"starts", "with"}, BinaryOp::StartsWith},
        {{"start", "with"}, BinaryOp::StartsWith},
        {{"begins", "with"}, BinaryOp::StartsWith},
        {{"begin", "with"}, BinaryOp::StartsWith},
        {{"ends", "with"}, BinaryOp::EndsWith},
        {{"end", "with"}, BinaryOp::EndsWith},
        {{"div"}, BinaryOp::IntDivide},
        {{"mod"}, BinaryOp::Modulo},
        {{"as"}, BinaryOp::As},
        {{"and"}, BinaryOp::And},
        {{"or"}, BinaryOp::Or},
    };
    std::stable_sort(table.begin(), table.end(),
                     [](const auto& a, const auto& b) { return a.words.size() > b.words.size(); });
    return table;
}

}  // namespace

std::span<const OperatorPhrase> operatorPhrases() {
    static const std::vector<OperatorPhrase> table = buildOperatorPhrases();
    return table;
}

std::span<const ElementWord> elementWords() {
    static const std::array<ElementWord, 15> table = {{
        {"item", "items", ElementClass::Item},
        {"character", "characters", ElementClass::Character},
        {"char", "chars", ElementClass::Character},
        {"word", "words", ElementClass::Word},
        {"paragraph", "paragraphs", ElementClass::Paragraph},
        {"text", "texts", ElementClass::Text},
        {"string", "strings", ElementClass::Text},
        {"integer", "integers", ElementClass::Integer},
        {"real", "reals", ElementClass::Real},
        {"number", "numbers", ElementClass::Number},
        {"list", "lists", ElementClass::List},
        {"record", "records", ElementClass::Record},
        {"boolean", "booleans", ElementClass::Boolean},
        {"date", "dates", ElementClass::Date},
        {"text item", "text items", ElementClass::TextItem},
    }};
    return table;
}

std::span<const RoundingPhrase> roundingPhrases() {
    static const std::vector<RoundingPhrase> table = {
        {{"as", "taught", "in", "school"}, "rndS"_4cc},
        {{"toward", "zero"}, "rndZ"_4cc},
        {{"to", "nearest"}, "rndN"_4cc},
        {{"up"}, "rndU"_4cc},
        {{"down"}, "rndD"_4cc},
    };
    return table;
}

namespace {

const std::vector<std::vector<std::string_view>>& parameterLabels() {
    static const std::vector<std::vector<std::string_view>> kLabels = {{"apart", "from"},
                                                                       {"aside", "from"},
                                                                       {"instead", "of"},
                                                                       {"out", "of"},
                                                                       {"about"},
                                                                       {"above"},
                                                                       {"against"},
                                                                       {"around"},
                                                                       {"at"},
                                                                       {"below"},
                                                                       {"beneath"},
                                                                       {"beside"},
                                                                       {"between"},
                                                                       {"by"},
                                                                       {"for"},
                                                                       {"from"},
                                                                       {"into"},
                                                                       {"on"},
                                                                       {"onto"},
                                                                       {"over"},
                                                                       {"since"},
                                                                       {"thru"},
                                                                       {"through"},
                                                                       {"under"},
                                                                       {"to"}};
    return kLabels;
}

}  // namespace

bool startsParameterLabel(std::string_view folded) {
    for (const auto& words : parameterLabels()) {
        if (words.front() == folded) return true;
    }
    return false;
}

std::optional<std::string> parameterLabelAt(const ParserState& state, size_t& wordCount) {
    for (const auto& words : parameterLabels()) {
        bool matches = true;
        for (size_t i = 0; i < words.size() && matches; ++i)
            matches = state.peek(i).isWord(words[i]);
        if (!matches) continue;
        wordCount = words.size();
        std::string label;
        for (std::string_view word : words)
            label += (label.empty() ? "" : " ") + std::string(word);
        return label == "through" ? "thru" : label;
    }
    return std::nullopt;
}

bool callOnlyLabelAt(const ParserState& state) {
    if (state.peek().isWord("given")) {
        const Token& label = state.peek(1);
        return (label.kind == TokenKind::Word || label.kind == TokenKind::PipedIdentifier) &&
               state.peek(2).is(Punct::Colon);
    }
    static constexpr std::string_view kShared[] = {"by",   "from",    "into", "on",
                                                   "thru", "through", "to"};
    size_t words = 0;
    const auto label = parameterLabelAt(state, words);
    return label && std::find(std::begin(kShared), std::end(kShared), *label) == std::end(kShared);
}

std::optional<FourCharCode> datePropertyAt(const ParserState& state, size_t& wordCount) {
    if (state.atWords({"short", "date", "string"})) {
        wordCount = 3;
        return property_code::kShortDateString;
    }
    wordCount = 1;
    if (state.atWord("hours")) return property_code::kHours;
    if (state.atWord("minutes")) return property_code::kMinutes;
    if (state.atWord("seconds")) return property_code::kSeconds;
    return std::nullopt;
}

std::optional<int64_t> ordinalWord(std::string_view folded) {
    static constexpr std::array<std::string_view, 10> kOrdinals = {
        "first", "second",  "third",  "fourth", "fifth",
        "sixth", "seventh", "eighth", "ninth",  "tenth"};
    for (size_t i = 0; i < kOrdinals.size(); ++i) {
        if (kOrdinals[i] == folded) return int64_t(i + 1);
    }
    return std::nullopt;
}

bool isReservedWord(std::string_view folded) {
    return terms::isReservedWord(folded);
}

}  // namespace quorvik::script::phrases
