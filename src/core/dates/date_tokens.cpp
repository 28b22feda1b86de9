#include "core/dates/date_tokens.h"

#include <array>
#include <utility>

#include "core/base/ascii.h"

namespace quorvik::core::dates {

namespace {

// Unicode spaces that system date formatters emit, in UTF-8.
constexpr std::array<std::string_view, 3> kUnicodeSpaces = {
    "\xC2\xA0",      // U+00A0 no-break space
    "\xE2\x80\xAF",  // U+202F narrow no-break space
    "\xE2\x80\x89",  // U+2009 thin space
};

// Length of the white space at the start of the text, 0 if there is none.
size_t whiteSpaceLength(std::string_view text) {
    const char c = text.front();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return 1;
    for (std::string_view space : kUnicodeSpaces) {
        if (text.starts_with(space)) return space.size();
    }
    return 0;
}

}  // namespace

std::optional<std::vector<DateToken>> tokenizeDateText(std::string_view text) {
    std::vector<DateToken> tokens;
    bool spaceBefore = false;
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t space = whiteSpaceLength(text.substr(i)); space > 0) {
            spaceBefore = true;
            i += space;
            continue;
        }
        DateToken token;
        token.spaceBefore = spaceBefore;
        spaceBefore = false;
        const char c = text[i];
        if (isAsciiDigit(c)) {
            token.kind = DateToken::Kind::Number;
            while (i < text.size() && isAsciiDigit(text[i])) {
                if (++token.digits > kMaxDateNumberDigits) return std::nullopt;
                token.number = token.number * 10 + (text[i] - '0');
                ++i;
            }
        } else if (isAsciiLetter(c)) {
            token.kind = DateToken::Kind::Word;
            while (i < text.size() && isAsciiLetter(text[i])) {
                const char letter = text[i];
                token.word +=
                    letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
                ++i;
            }
        } else if (c == ',' || c == '/' || c == '-' || c == ':' || c == '.') {
            token.kind = DateToken::Kind::Punctuation;
            token.punctuation = c;
            ++i;
        } else {
            return std::nullopt;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace quorvik::core::dates
