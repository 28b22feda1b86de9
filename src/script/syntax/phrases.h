// The multi-word vocabulary of the grammar: operators in word form, element classes and
// the rounding modes of `round`. Each table lists phrases as folded words.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "script/syntax/ast.h"
#include "script/syntax/parser_state.h"

namespace quorvik::script::phrases {

struct OperatorPhrase {
    std::vector<std::string_view> words;
    ast::BinaryOp op;
};

// Word-form binary operators, longest first, so the first match is the longest.
std::span<const OperatorPhrase> operatorPhrases();

struct ElementWord {
    std::string_view singular;
    std::string_view plural;
    ast::ElementClass elementClass;
};

// Element class words: item/items, character/characters, text item/text items...
// Two-word classes ("text item") are listed with their first word; see parser.
std::span<const ElementWord> elementWords();

struct RoundingPhrase {
    std::vector<std::string_view> words;
    FourCharCode mode;
};
std::span<const RoundingPhrase> roundingPhrases();

// The parameter label at the cursor (about, above, apart from, instead of, to...), as
// folded words joined by a space, with the number of words it takes; nothing otherwise.
std::optional<std::string> parameterLabelAt(const ParserState& state, size_t& wordCount);

// A label at the cursor that only a handler call puts after an expression: a parameter
// label other than by, from, into, on, thru, through and to (which repeat, put, ranges
// and commands take as well), or `given` and a user label with its colon.
bool callOnlyLabelAt(const ParserState& state);

// True for a word that starts a parameter label (above, for, apart...).
bool startsParameterLabel(std::string_view folded);

// A date property that no vocabulary term names (hours, minutes, seconds, short date
// string) at the cursor: its code, with the number of words it takes.
std::optional<FourCharCode> datePropertyAt(const ParserState& state, size_t& wordCount);

// first .. tenth as numbers.
std::optional<int64_t> ordinalWord(std::string_view folded);

// Words that end an expression and start something else: they are never identifiers.
bool isReservedWord(std::string_view folded);

}  // namespace quorvik::script::phrases
