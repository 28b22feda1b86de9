#include "core/dates/date_tokens.h"

#include <gtest/gtest.h>

namespace quorvik::core::dates {
namespace {

using Kind = DateToken::Kind;

TEST(DateTokens, NumbersWordsAndPunctuationWithTheirSpacing) {
    const std::optional<std::vector<DateToken>> tokens =
        tokenizeDateText("Tue, NOV 07\u202F3:02PM");
    ASSERT_TRUE(tokens);
    const struct {
        Kind kind;
        const char* word;
        int64_t number;
        size_t digits;
        char punctuation;
        bool spaceBefore;
    } expected[] = {
        {Kind::Word, "tue", 0, 0, 0, false}, {Kind::Punctuation, "", 0, 0, ',', false},
        {Kind::Word, "nov", 0, 0, 0, true},  {Kind::Number, "", 7, 2, 0, true},
        {Kind::Number, "", 3, 1, 0, true},   {Kind::Punctuation, "", 0, 0, ':', false},
        {Kind::Number, "", 2, 2, 0, false},  {Kind::Word, "pm", 0, 0, 0, false},
    };
    ASSERT_EQ(tokens->size(), std::size(expected));
    for (size_t i = 0; i < tokens->size(); ++i) {
        const DateToken& token = (*tokens)[i];
        EXPECT_EQ(token.kind, expected[i].kind) << "token " << i;
        EXPECT_EQ(token.word, expected[i].word) << "token " << i;
        EXPECT_EQ(token.number, expected[i].number) << "token " << i;
        EXPECT_EQ(token.digits, expected[i].digits) << "token " << i;
        EXPECT_EQ(token.punctuation, expected[i].punctuation) << "token " << i;
        EXPECT_EQ(token.spaceBefore, expected[i].spaceBefore) << "token " << i;
    }
}

TEST(DateTokens, RejectsWhatNoDateContains) {
    const char* const cases[] = {
        "1 + 2", "3;02", "May\u200B3", "caf\xC3\xA9", "\xE2\x80", "1234567890",
    };
    for (const char* text : cases) {
        EXPECT_EQ(tokenizeDateText(text), std::nullopt) << '"' << text << '"';
    }
    const std::optional<std::vector<DateToken>> longest = tokenizeDateText("123456789");
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->front().number, 123456789);
    const std::optional<std::vector<DateToken>> onlySpace = tokenizeDateText(" \t\r\n\u00A0\u2009");
    ASSERT_TRUE(onlySpace);
    EXPECT_TRUE(onlySpace->empty());
}

}  // namespace
}  // namespace quorvik::core::dates
