#include "script/text/text_items.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "considerations_fixtures.h"

namespace quorvik::script::text {
namespace {

std::vector<std::string> itemsOf(const std::string& text,
                                 const std::vector<std::string>& delimiters,
                                 const Considerations& considerations) {
    return slicesOf(text, textItemSpans(text, delimiters, considerations));
}

TEST(TextItems, SplitAtEveryDelimiter) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> delimiters;
        Considerations considerations;
        std::vector<std::string> items;
    } cases[] = {
        {"delimiters at both ends", ",a,", {","}, kDefault, {"", "a", ""}},
        {"plain split", "a,b,c", {","}, kDefault, {"a", "b", "c"}},
        {"lone delimiter", ",", {","}, kDefault, {"", ""}},
        {"adjacent delimiters", "a--b", {"-"}, kDefault, {"a", "", "b"}},
        {"no delimiter in the text", "abc", {","}, kDefault, {"abc"}},
        {"empty text has no items", "", {","}, kDefault, {}},
        {"empty text with the empty delimiter", "", {""}, kDefault, {}},
        {"empty delimiter gives characters", "abc", {""}, kDefault, {"a", "b", "c"}},
        {"empty list gives characters", "abc", {}, kDefault, {"a", "b", "c"}},
        {"characters are whole",
         "e\u0301x\U0001F44D\U0001F3FD",
         {""},
         kDefault,
         {"e\u0301", "x", "\U0001F44D\U0001F3FD"}},
        {"empty delimiter beside others is passed over", "a!b", {"", "!"}, kDefault, {"a", "b"}},
        {"case ignored by default", "AxBXc", {"x"}, kDefault, {"A", "B", "c"}},
        {"case considered", "AxBXc", {"x"}, kCase, {"A", "BXc"}},
        {"several delimiters", "a, b;c", {",", ";"}, kDefault, {"a", " b", "c"}},
        {"longest delimiter wins at a tie",
         "a\r\nb\rc\nd",
         {"\r", "\n", "\r\n"},
         kDefault,
         {"a", "b", "c", "d"}},
        {"matches do not overlap", "aXXXb", {"XX"}, kDefault, {"a", "Xb"}},
        {"multi-byte delimiter", "1\u20142\u20143", {"\u2014"}, kDefault, {"1", "2", "3"}},
        {"accents count", "r\u00E9sum\u00E9", {"E"}, kDefault, {"r\u00E9sum\u00E9"}},
        {"accents ignored", "r\u00E9sum\u00E9", {"E"}, kNoDiacriticals, {"r", "sum", ""}},
        {"base letter of a decomposed accent",
         "cafe\u0301 cafe",
         {"e"},
         kDefault,
         {"cafe\u0301 caf", ""}},
        {"emoji modifier belongs to its emoji",
         "\U0001F44D\U0001F3FD,\U0001F44D",
         {"\U0001F44D"},
         kDefault,
         {"\U0001F44D\U0001F3FD,", ""}},
        {"folded sharp s", "stra\u00DFe", {"SS"}, kDefault, {"stra", "e"}},
        {"ignored characters stay in the items", "a , b", {","}, kNoWhiteSpace, {"a ", " b"}},
        {"ignored characters inside the delimiter", "a- -b", {"--"}, kNoWhiteSpace, {"a", "b"}},
        {"delimiter emptied by the attributes never matches",
         "a!b",
         {"!"},
         kNoPunctuation,
         {"a!b"}},
        {"linefeed of a CR LF", "a\r\nb", {"\n"}, kDefault, {"a\r", "b"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(itemsOf(row.text, row.delimiters, row.considerations), row.items);
    }
}

TEST(TextItems, AsciiShortcutAgreesWithUnicodePath) {
    // An appended non-ASCII character takes the general path and only lengthens the last item.
    const std::string texts[] = {"",      "a",          ",",   "a,b,,c", "A.b.C",
                                 "xXxXx", "one\r\ntwo", "-a-", "  lead", "aaaa"};
    const std::vector<std::string> delimiterLists[] = {
        {","}, {"x"}, {"X"}, {"."}, {"\r\n", "\n"}, {"-", ","}, {"aa"}, {" "}, {"zz"}, {"a", "aa"}};
    for (const Considerations& considerations : {kDefault, kCase}) {
        for (const std::string& text : texts) {
            for (const auto& delimiters : delimiterLists) {
                SCOPED_TRACE("text \"" + text + "\", first delimiter \"" + delimiters[0] + "\"");
                std::vector<std::string> expected = itemsOf(text, delimiters, considerations);
                if (expected.empty()) expected.push_back("");
                expected.back() += "\u00E9";
                EXPECT_EQ(itemsOf(text + "\u00E9", delimiters, considerations), expected);
            }
        }
    }
}

TEST(TextItems, OneCharacterDelimiterSplitsAtEveryOccurrence) {
    // The one-byte delimiter is found eight bytes at a time: delimiters at every place in
    // and across those words, beside bytes that differ from it by one bit or are zero.
    const std::string alphabet = std::string("ab,-+\n\x7f") + '\0';
    auto naiveSplit = [](const std::string& text, char delimiter) {
        std::vector<std::string> items(1);
        for (char c : text) {
            if (c == delimiter) {
                items.emplace_back();
            } else {
                items.back() += c;
            }
        }
        return items;
    };
    uint32_t state = 12345;
    for (size_t length = 1; length <= 40; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::string text;
            for (size_t i = 0; i < length; ++i) {
                state = state * 1103515245u + 12345u;
                text += alphabet[(state >> 16) % alphabet.size()];
            }
            for (const char delimiter : {',', '\n', '\x7f'}) {
                SCOPED_TRACE(::testing::PrintToString(text));
                EXPECT_EQ(itemsOf(text, {std::string(1, delimiter)}, kDefault),
                          naiveSplit(text, delimiter));
            }
        }
    }
}

}  // namespace
}  // namespace quorvik::script::text
