#include "commands/text_case.h"

#include <gtest/gtest.h>

namespace quorvik::commands {
namespace {

struct Row {
    const char* input;
    const char* expected;
};

TEST(TextCaseTest, UpperCaseIsFullAndIndependentOfLocale) {
    const Row rows[] = {
        {"abc xyz", "ABC XYZ"},
        {"straße", "STRASSE"},  // one character becomes two
        {"ﬁne", "FINE"},
        {"istanbul", "ISTANBUL"},  // no dotted capital I of a Turkish locale
        {"àéî 123 ☺", "ÀÉÎ 123 ☺"},
        {"", ""},
        {"a\xff"
         "b",
         "A\xEF\xBF\xBD"
         "B"},  // a malformed byte becomes U+FFFD
    };
    for (const Row& row : rows)
        EXPECT_EQ(uppercaseString(row.input), row.expected) << row.input;
}

TEST(TextCaseTest, LowerCaseIsFullAndContextual) {
    const Row rows[] = {
        {"ABC Xyz", "abc xyz"},
        {"ΟΔΟΣ ΣΟΦΟΣ", "οδος σοφος"},  // a sigma that ends a word becomes final
        {"İ", "i\xCC\x87"},            // dotted capital I keeps its dot as a combining mark
        {"ÀÉÎ", "àéî"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(lowercaseString(row.input), row.expected) << row.input;
}

TEST(TextCaseTest, CapitalizesEachWordBetweenWhiteSpace) {
    const Row rows[] = {
        {"hELLO wORLD", "Hello World"},
        {"  two\tspaces\nand\r\nlines ", "  Two\tSpaces\nAnd\r\nLines "},
        {"a\u3000b\u00a0c", "A\u3000B\u00a0C"},  // ideographic and no-break spaces separate
        // Punctuation is part of the word: only the first character is raised.
        {"'quoted word' o'neil mc-donald", "'quoted Word' O'neil Mc-donald"},
        {"123abc ABC", "123abc Abc"},
        {"ΟΔΟΣ", "Οδος"},
        {"ßa ǆemal ﬁsh", "Ssa ǅemal Fish"},  // title case, not upper case
        {"x", "X"},
        {"", ""},
        {"   ", "   "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(capitalizedString(row.input), row.expected) << row.input;
}

TEST(TextCaseTest, ContainsIgnoringCase) {
    struct ContainsRow {
        const char* text;
        const char* part;
        bool expected;
    };
    const ContainsRow rows[] = {
        {"Hello", "ELL", true},     {"Hello", "hello", true},
        {"Hello", "Hello!", false}, {"Hello", "xyz", false},
        {"Hello", "", false},       {"", "", false},
        {"", "a", false},           {"STRASSE", "ß", true},
        {"Straße", "SS", true},     {"ΣΊΣΥΦΟΣ", "σίσυφος", true},
        {"Ünïcödé", "ÜNÏ", true},
    };
    for (const ContainsRow& row : rows)
        EXPECT_EQ(containsStringIgnoringCase(row.text, row.part), row.expected)
            << row.text << " / " << row.part;
}

}  // namespace
}  // namespace quorvik::commands
