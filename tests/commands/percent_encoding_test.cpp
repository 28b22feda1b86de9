#include "commands/percent_encoding.h"

#include <gtest/gtest.h>

namespace quorvik::commands {
namespace {

using Answer = std::optional<std::string>;

struct Row {
    const char* input;
    const char* encodingName;
    Answer expected;
};

TEST(PercentEncodingTest, EncodingNamesInAnyCase) {
    struct NameRow {
        const char* name;
        std::optional<NamedEncoding> expected;
    };
    const NameRow rows[] = {
        {"utf8", NamedEncoding::utf8},
        {"UTF-8", NamedEncoding::utf8},
        {"utf16", NamedEncoding::utf16},
        {"Utf-16", NamedEncoding::utf16},
        {"Unicode", NamedEncoding::utf16},
        {"euc-jp", NamedEncoding::eucJp},
        {"EUC_JP", NamedEncoding::eucJp},
        {"eucjp", NamedEncoding::eucJp},
        {"ShiftJIS", NamedEncoding::shiftJis},
        {"sjis", NamedEncoding::shiftJis},
        {"shift-jis", NamedEncoding::shiftJis},
        {"Shift_JIS", NamedEncoding::shiftJis},
        {"JIS", NamedEncoding::jisX0208},
        {"latin1", std::nullopt},
        {"utf_8", std::nullopt},
        {"iso-2022-jp", std::nullopt},
        {" utf8", std::nullopt},
        {"", std::nullopt},
    };
    for (const NameRow& row : rows)
        EXPECT_EQ(encodingNameToEncodingNumber(row.name), row.expected) << row.name;
}

TEST(PercentEncodingTest, Encodes) {
    const Row rows[] = {
        {"a b&c/é", "utf8", "a%20b%26c%2F%C3%A9"},
        // The eleven reserved characters and the rest of what RFC 2396 does not allow.
        {";,/?:@&=+$#", "utf8", "%3B%2C%2F%3F%3A%40%26%3D%2B%24%23"},
        {"% \"<>[\\]^`{|}", "utf8", "%25%20%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D"},
        {"\t\n\x7f", "utf8", "%09%0A%7F"},
        // What stays as it is.
        {"AZaz09-_.!~*'()", "utf8", "AZaz09-_.!~*'()"},
        {"", "utf8", ""},
        {"😀", "utf8", "%F0%9F%98%80"},
        {"日本", "sjis", "%93%FA%96%7B"},
        {"日本", "euc-jp", "%C6%FC%CB%DC"},
        {"日本", "jis", "%46%7C%4B%5C"},
        {"日本", "utf16", "%65%E5%67%2C"},
        {"a😀", "unicode", "a%D8%3D%DE%00"},
        // Characters of one encoding that another lacks.
        {"é", "euc-jp", "%8F%AB%B1"},  // JIS X 0212 in a three-byte EUC-JP code
        {"é", "sjis", std::nullopt},
        {"é", "jis", std::nullopt},
        {"ｱ", "sjis", "%B1"},  // half-width katakana
        {"ｱ", "jis", std::nullopt},
        // JIS X 0208 has no ASCII: unescaped letters pass, an escaped space cannot.
        {"ab", "jis", "ab"},
        {"a b", "jis", std::nullopt},
        {"a b", "sjis", "a%20b"},
        // An unknown name gives nothing, even for a text with nothing to escape.
        {"a b", "latin1", std::nullopt},
        {"abc", "latin1", std::nullopt},
        // Malformed UTF-8 is read as U+FFFD, which only the Unicode forms can write.
        {"a\xff", "utf8", "a%EF%BF%BD"},
        {"a\xff", "sjis", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(encodeURIComponentWithEncodingName(row.input, row.encodingName), row.expected)
            << row.input << " in " << row.encodingName;
    }
    EXPECT_EQ(encodeURIComponent("a b&c/é"), "a%20b%26c%2F%C3%A9");
}

TEST(PercentEncodingTest, Decodes) {
    const Row rows[] = {
        {"a+b%20c", "utf8", "a b c"},
        {"%2B+%2b", "utf8", "+ +"},  // a plus sign must arrive escaped; lower-case hex too
        {"%E3%81%82x%E3%81%84", "utf8", "あxい"},
        {"no escapes", "utf8", "no escapes"},
        {"", "utf8", ""},
        {"%00", "utf8", std::string(1, '\0')},
        {"%93%FA%96%7B", "sjis", "日本"},
        {"%C6%FC%CB%DC", "EUC-JP", "日本"},
        {"%46%7C%4B%5C", "jis", "日本"},
        {"%65%E5", "utf-16", "日"},
        {"%FE%FF%65%E5", "utf-16", "日"},  // with a byte-order mark, big-endian
        {"%FF%FE%E5%65", "utf-16", "日"},  // little-endian by its mark
        // Escapes that are not escapes.
        {"%", "utf8", std::nullopt},
        {"a%", "utf8", std::nullopt},
        {"%4", "utf8", std::nullopt},
        {"%zz", "utf8", std::nullopt},
        {"%%41", "utf8", std::nullopt},
        // Bytes that are no text in the encoding.
        {"%E3%81", "utf8", std::nullopt},      // cut off
        {"%E3%81x%82", "utf8", std::nullopt},  // a run ends at the first unescaped character
        {"%FF", "utf8", std::nullopt},
        {"%C0%80", "utf8", std::nullopt},     // overlong
        {"%ED%A0%80", "utf8", std::nullopt},  // a surrogate
        {"%65", "utf16", std::nullopt},       // half a unit
        {"%D8%3D", "utf16", std::nullopt},    // a lone lead surrogate
        {"%93", "sjis", std::nullopt},
        {"%A4%A2", "jis", std::nullopt},  // EUC-JP bytes are not JIS codes
        {"%24", "jis", std::nullopt},
        {"a+b", "latin1", std::nullopt},
        {"ab", "latin1", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(decodeURIComponentWithEncodingName(row.input, row.encodingName), row.expected)
            << row.input << " in " << row.encodingName;
    }
    EXPECT_EQ(decodeURIComponent("a+b%20c"), "a b c");
}

TEST(PercentEncodingTest, PercentDecodedKeepsPlusSigns) {
    EXPECT_EQ(percentDecoded("a+b%20c%2B"), "a+b c+");
    EXPECT_EQ(percentDecoded("%4"), std::nullopt);
}

// Whatever one encoding name writes, the same name reads back.
TEST(PercentEncodingTest, RoundTripsInEveryName) {
    const char* const unicodeText = "Grüße, 日本語 & 😀 100% /?#+";
    const char* const japaneseText = "ｶﾀｶﾅ かな 漢字 ～① ab+cd";
    const char* const jisText = "かな漢字ＡＢ";  // JIS X 0208 has no ASCII marks
    struct Trip {
        const char* name;
        const char* text;
    };
    const Trip trips[] = {
        {"utf8", unicodeText},    {"utf-8", unicodeText},      {"utf16", unicodeText},
        {"utf-16", unicodeText},  {"unicode", unicodeText},    {"euc-jp", japaneseText},
        {"euc_jp", japaneseText}, {"eucjp", japaneseText},     {"shiftjis", japaneseText},
        {"sjis", japaneseText},   {"shift-jis", japaneseText}, {"shift_jis", japaneseText},
        {"jis", jisText},
    };
    for (const Trip& trip : trips) {
        const Answer encoded = encodeURIComponentWithEncodingName(trip.text, trip.name);
        ASSERT_TRUE(encoded) << trip.name;
        EXPECT_EQ(encoded->find_first_not_of(
                      "%0123456789ABCDEFabcdefghijklmnopqrstuvwxyzGHIJKLMNOPQRSTUVWXYZ-_.!~*'()"),
                  std::string::npos)
            << trip.name << ": " << *encoded;
        EXPECT_EQ(decodeURIComponentWithEncodingName(*encoded, trip.name), trip.text)
            << trip.name << ": " << *encoded;
    }
}

}  // namespace
}  // namespace quorvik::commands
