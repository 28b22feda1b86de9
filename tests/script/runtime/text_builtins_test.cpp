#include "script/runtime/text_builtins.h"

#include <gtest/gtest.h>

#include "runtime_test_support.h"

namespace quorvik::script {
namespace {

using namespace testing_values;

TEST(OffsetOf, FindsCharacterPositions) {
    struct Case {
        const char* name;
        Value part;
        Value text;
        bool considerCase;
        const char* expected;
    };
    const Case cases[] = {
        {"second character", textValue("b"), textValue("abc"), false, "2"},
        {"case ignored by default", textValue("B"), textValue("abc"), false, "2"},
        {"case considered", textValue("B"), textValue("abc"), true, "0"},
        {"absent", textValue("z"), textValue("abc"), false, "0"},
        {"counted in characters", textValue("ß"), textValue("Ölfaß"), false, "5"},
        {"numbers are made text", integer(3), integer(123), false, "3"},
        {"record part", record({{label("a"), integer(1)}}), textValue("abc"), false,
         "error -1700: Can’t make {a:1} into type text."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        OperationContext context;
        context.considerations.caseSensitive = row.considerCase;
        EXPECT_EQ(describe(offsetOf(row.part, row.text, context)), row.expected);
    }
}

TEST(AsciiCharacter, UsesMacRomanAbove127) {
    struct Case {
        const char* name;
        Value code;
        const char* expected;
    };
    const Case cases[] = {
        {"letter", integer(65), R"("A")"},
        {"tab", integer(9), R"("\t")"},
        {"bullet", integer(165), R"("•")"},
        {"no-break space", integer(202), "\"\xC2\xA0\""},
        {"euro sign", integer(219), R"("€")"},
        {"last code", integer(255), R"("ˇ")"},
        {"text code", textValue("97"), R"("a")"},
        {"beyond 255", integer(256), "error -1700: Can’t make 256 into type character."},
        {"negative", integer(-1), "error -1700: Can’t make -1 into type character."},
    };
    const OperationContext context;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(asciiCharacter(row.code, context)), row.expected);
    }
}

TEST(AsciiNumber, IsTheInverseOfAsciiCharacter) {
    const OperationContext context;
    for (int64_t code = 0; code <= 255; ++code) {
        const Value character = *asciiCharacter(integer(code), context);
        EXPECT_EQ(describe(asciiNumber(character, context)), std::to_string(code))
            << sourceForm(character);
    }
    EXPECT_EQ(describe(asciiNumber(textValue("Abc"), context)), "65");
    EXPECT_EQ(describe(asciiNumber(textValue(""), context)),
              R"(error -1700: Can’t make "" into type integer.)");
    EXPECT_EQ(describe(asciiNumber(textValue("日本"), context)),
              R"(error -1700: Can’t make "日本" into type integer.)");
}

TEST(CharacterWithId, CodePointsToText) {
    struct Case {
        const char* name;
        Value id;
        const char* expected;
    };
    const Case cases[] = {
        {"one code point", integer(97), R"("a")"},
        {"a list", list({integer(72), integer(105)}), R"("Hi")"},
        {"beyond the BMP", integer(128512), "\"\xF0\x9F\x98\x80\""},
        {"combining sequence", list({integer(101), integer(769)}), "\"e\xCC\x81\""},
        {"negative", integer(-1), "error -1700: Can’t make -1 into type character."},
        {"surrogate", integer(0xD800), "error -1700: Can’t make 55296 into type character."},
        {"beyond Unicode", integer(0x110000),
         "error -1700: Can’t make 1114112 into type character."},
        {"a list with a bad item", list({integer(65), textValue("x")}),
         R"(error -1700: Can’t make {65, "x"} into type character.)"},
    };
    const OperationContext context;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(characterWithId(row.id, context)), row.expected);
    }
}

TEST(IdOf, RoundTripsWithCharacterId) {
    const OperationContext context;
    for (const char* sample : {"a", "Ölfaß", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", ""}) {
        SCOPED_TRACE(sample);
        const Value ids = idOf(sample);
        EXPECT_EQ(describe(characterWithId(ids, context)), sourceForm(textValue(sample)));
    }
}

}  // namespace
}  // namespace quorvik::script
