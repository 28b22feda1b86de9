#include "core/descriptor/text_encoding.h"

#include <gtest/gtest.h>

namespace quorvik::text {
namespace {

TEST(TextEncoding, Utf16RoundTripsEveryPlane) {
    const std::string samples[] = {"", "plain", "Grüße", "日本語", "🙂 emoji", "a\0b"};
    for (const std::string& sample : samples) {
        for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
            EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(sample, order), order), sample) << sample;
        }
    }
    EXPECT_EQ(utf8ToUtf16("A", ByteOrder::Little), std::string("A\0", 2));
    EXPECT_EQ(utf8ToUtf16("A", ByteOrder::Big), std::string("\0A", 2));
    EXPECT_EQ(utf8ToUtf16("🙂").size(), 4u);  // a surrogate pair
}

TEST(TextEncoding, LowerCaseIsUnicodeAware) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"MenuItemList", "menuitemlist"},
        {"already lower 123", "already lower 123"},
        {"ÉCOLE", "école"},
        {"ΣΊΣΥΦΟΣ", "σίσυφος"},  // final sigma in the root locale
        {"İ", "i̇"},              // dotted capital I keeps its dot as a combining mark
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(toLowerCase(input), expected) << input;
    }
}

TEST(TextEncoding, SanitizeReplacesEachBadSequence) {
    EXPECT_EQ(sanitizeUtf8("ok"), "ok");
    EXPECT_EQ(sanitizeUtf8("\xC3"), "\uFFFD");                      // truncated sequence
    EXPECT_EQ(sanitizeUtf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // encoded surrogate
    EXPECT_EQ(sanitizeUtf8("\xC0\xAF"), "\uFFFD\uFFFD");            // overlong slash
}

TEST(TextEncoding, WellFormedUtf8) {
    const struct {
        std::string_view bytes;
        bool wellFormed;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // ü ß € 😀
        {"\xC3", false},                                             // truncated
        {"\xBC", false},                                             // stray continuation byte
        {"\xC0\xAF", false},                                         // overlong
        {"\xED\xA0\x80", false},                                     // surrogate
        {"\xF4\x90\x80\x80", false},                                 // past U+10FFFF
        {std::string_view("a\0b", 3), true},                         // NUL is a character
    };
    for (const auto& [bytes, wellFormed] : cases) {
        EXPECT_EQ(isWellFormedUtf8(bytes), wellFormed) << sanitizeUtf8(bytes);
    }
}

// A stream read in pieces: only a sequence cut short at the end is held back.
TEST(TextEncoding, CompleteUtf8PrefixHoldsBackACutSequence) {
    const struct {
        std::string_view bytes;
        size_t length;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3", 1},             // ü cut after its first byte
        {"a\xC3\xBC", 3},         // ü whole
        {"a\xE2\x82", 1},         // € cut after two bytes
        {"\xF0\x9F\x98", 0},      // 😀 cut after three bytes
        {"\xF0\x9F\x98\x80", 4},  // 😀 whole
        {"a\xBC", 2},             // a stray continuation byte is malformed, not held back
        {"a\xC0", 2},             // a byte that never leads is not held back
        {"\xBC\xBC\xBC\xBC", 4},  // continuation bytes only
    };
    for (const auto& [bytes, length] : cases) {
        EXPECT_EQ(completeUtf8PrefixLength(bytes), length) << sanitizeUtf8(bytes);
    }
}

}  // namespace
}  // namespace quorvik::text
