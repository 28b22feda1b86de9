// Splits the text of a date literal into numbers, words and punctuation, the pieces the
// date grammar (date_parsing.cpp) reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik::core::dates {

// A number is read up to this many digits; a longer run of digits is no part of a date, and
// the bound keeps every value far inside int64.
inline constexpr size_t kMaxDateNumberDigits = 9;

struct DateToken {
    enum class Kind { Number, Word, Punctuation };

    Kind kind = Kind::Word;
    std::string word;          // Word: its ASCII letters, lower-cased
    int64_t number = 0;        // Number: its value
    size_t digits = 0;         // Number: how many digits were written ("07" has 2)
    char punctuation = 0;      // Punctuation: one of , / - : .
    bool spaceBefore = false;  // white space separates it from the previous token

    bool isWord(std::string_view text) const { return kind == Kind::Word && word == text; }
    bool isPunctuation(char c) const { return kind == Kind::Punctuation && punctuation == c; }
};

// Tokens of the text. White space is ASCII space, tab and line breaks, and the no-break,
// narrow no-break and thin spaces that formatted dates contain (UTF-8). Nothing when the
// text holds any other character or an over-long number.
std::optional<std::vector<DateToken>> tokenizeDateText(std::string_view text);

}  // namespace quorvik::core::dates
