#include "core/base/utf8.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(Utf8, AppendsEachScalarValueInTheShortestFormAndReplacesTheRest) {
    const struct {
        char32_t codePoint;
        std::string bytes;
    } cases[] = {
        {U'\0', std::string(1, '\0')},
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {U'é', "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'€', "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // No UTF-8 for these: the replacement character.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out = "<";
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "<" + c.bytes) << "U+" << std::hex << uint32_t(c.codePoint);
    }
}

}  // namespace
}  // namespace quorvik
