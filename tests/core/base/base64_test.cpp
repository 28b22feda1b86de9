#include "core/base/base64.h"

#include <gtest/gtest.h>

namespace quorvik::base64 {
namespace {

TEST(Base64, EncodesAsTheStandardSays) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(encode(bytes), text);
        EXPECT_EQ(decode(text), bytes);
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    for (size_t length = 0; length <= bytes.size(); length += 37) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(decode(encode(part)), part);
    }
}

TEST(Base64, DecodingSkipsLineBreaksAndRefusesDamage) {
    EXPECT_EQ(decode("Zm9v\nYmFy\r\n"), "foobar");
    EXPECT_EQ(decode("Zm 9v"), "foo");
    const char* damaged[] = {
        "Zm9",       // not whole groups
        "Zm9v!",     // a character outside the alphabet
        "Z===",      // padding too early
        "Zg==Zm9v",  // something after a padded group
        "Zm=v",      // a letter after padding
    };
    for (const char* text : damaged) {
        EXPECT_FALSE(decode(text)) << text;
    }
}

}  // namespace
}  // namespace quorvik::base64
