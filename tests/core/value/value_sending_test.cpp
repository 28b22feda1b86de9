#include <gtest/gtest.h>

#include "core/descriptor/descriptor_debug.h"
#include "core/descriptor/flatten.h"
#include "core/value/value_conversion.h"
#include "value_test_support.h"

namespace quorvik {
namespace {

using namespace quorvik::testing;
using namespace desc;

TEST(SendValue, ValueKindsToDescriptorTypes) {
    const struct {
        const char* name;
        ScriptValue input;
        std::optional<Descriptor> expected;
    } cases[] = {
        {"text", text("Grüße"), Descriptor::ofText("Grüße")},
        {"boolean goes as a 16-bit integer", ScriptValue::ofBoolean(true), Descriptor::ofInt16(1)},
        {"false", ScriptValue::ofBoolean(false), Descriptor::ofInt16(0)},
        {"int16", ScriptValue::ofNumber(Number::int16(-3)), Descriptor::ofInt16(-3)},
        {"integer", integer(7), Descriptor::ofInt32(7)},
        {"uint32", ScriptValue::ofNumber(Number::uint32(UINT32_MAX)),
         Descriptor::ofUInt32(UINT32_MAX)},
        {"int64", ScriptValue::ofInt64(-5), Descriptor::ofInt64(-5)},
        {"int64 beyond 2^53 stays exact", ScriptValue::ofInt64((int64_t(1) << 53) + 1),
         Descriptor::ofInt64((int64_t(1) << 53) + 1)},
        {"largest int64", ScriptValue::ofInt64(INT64_MAX), Descriptor::ofInt64(INT64_MAX)},
        {"float32", ScriptValue::ofNumber(Number::float32(0.25f)), Descriptor::ofFloat32(0.25f)},
        {"real", ScriptValue::ofReal(3.5), Descriptor::ofFloat64(3.5)},
        {"decimal goes as the nearest real",
         ScriptValue::ofNumber(Number::decimal(*DecimalNumber::parse("3.75"))),
         Descriptor::ofFloat64(3.75)},
        {"constant", ScriptValue::ofConstant("long"_4cc), Descriptor::ofTypeCode("long"_4cc)},
        {"missing value", ScriptValue::missingValue(), Descriptor::ofTypeCode(kMissingValue)},
        {"null", ScriptValue::null(), Descriptor::null()},
        {"list", list({integer(1), text("a")}),
         listDesc({Descriptor::ofInt32(1), Descriptor::ofText("a")})},
        {"empty list", list({}), Descriptor::emptyList()},
        {"empty record", ScriptValue::ofRecord({}), Descriptor::emptyRecord()},
        {"record of labels: one user-field list in order",
         ScriptValue::ofRecord(labelled({{"b", integer(2)}, {"a", text("x")}})),
         userRecordDesc({{"b", Descriptor::ofInt32(2)}, {"a", Descriptor::ofText("x")}})},
        {"record of codes: keyword fields", ScriptValue::ofRecord(coded({{"pnam"_4cc, text("n")}})),
         keywordRecordDesc({{"pnam"_4cc, Descriptor::ofText("n")}})},
        {"record mixing labels and codes: keyword fields, then the user-field list",
         ScriptValue::ofRecord([] {
             ScriptRecord record = labelled({{"a", integer(1)}});
             record.set(RecordKey::code("abcd"_4cc), text("n"));
             return record;
         }()),
         [] {
             Descriptor record = keywordRecordDesc({{"abcd"_4cc, Descriptor::ofText("n")}});
             record.setField(kKeyUserRecordFields,
                             listDesc({Descriptor::ofText("a"), Descriptor::ofInt32(1)}));
             return record;
         }()},
        {"a code key 'usrf' would pose as the user fields",
         ScriptValue::ofRecord(coded({{kKeyUserRecordFields, list({})}})), std::nullopt},
    };
    for (const auto& [name, input, expected] : cases) {
        const auto actual = sendValue(input);
        EXPECT_EQ(actual, expected)
            << name << ": got " << (actual ? debugText(*actual) : "no value");
    }
}

TEST(SendValue, AnUnsendableValueSpoilsItsContainers) {
    const ScriptRecord posing = coded({{kKeyUserRecordFields, list({})}});
    const ScriptValue unsendable = ScriptValue::ofRecord(posing);

    EXPECT_FALSE(sendValue(list({integer(1), unsendable})));
    EXPECT_FALSE(sendValue(ScriptValue::ofRecord(labelled({{"inner", unsendable}}))));
    EXPECT_FALSE(sendValue(ScriptValue::ofRecord(coded({{"pnam"_4cc, unsendable}}))));
    EXPECT_FALSE(sendList({unsendable}));
    EXPECT_FALSE(sendRecord(posing));
}

TEST(SendValue, NestingBeyondTheLimitHasNoValue) {
    auto nested = [](size_t depth) {
        ScriptValue value = integer(1);
        for (size_t i = 0; i < depth; ++i)
            value = list({value});
        return value;
    };
    EXPECT_TRUE(sendValue(nested(kMaxNestingDepth)));
    EXPECT_FALSE(sendValue(nested(kMaxNestingDepth + 1)));
}

// What a script stores through the program and reads back.
TEST(SendValue, RoundTripsAsScriptsSeeThem) {
    const struct {
        const char* name;
        Descriptor fromScript;
        Descriptor backToScript;
    } cases[] = {
        {"true comes back as the integer 1", Descriptor::ofBoolean(true), Descriptor::ofInt16(1)},
        {"the real 3.5 stays 3.5", Descriptor::ofFloat64(3.5), Descriptor::ofFloat64(3.5)},
        {"the integer 7 stays 7", Descriptor::ofInt32(7), Descriptor::ofInt32(7)},
        {"text in another encoding comes back as utxt", Descriptor::ofData(kTypeUTF8, "é"),
         Descriptor::ofText("é")},
        {"enumerators come back as type codes", Descriptor::ofEnumerated("fri "_4cc),
         Descriptor::ofTypeCode("fri "_4cc)},
        {"a record of user fields",
         userRecordDesc({{"Title", Descriptor::ofText("t")}, {"n", Descriptor::ofInt32(1)}}),
         userRecordDesc({{"Title", Descriptor::ofText("t")}, {"n", Descriptor::ofInt32(1)}})},
        {"a keyword field of a term comes back as the user field of its name",
         [] {
             Descriptor record = userRecordDesc({{"a", Descriptor::ofInt32(1)}});
             record.setField("pnam"_4cc, Descriptor::ofText("n"));
             return record;
         }(),
         userRecordDesc({{"a", Descriptor::ofInt32(1)}, {"name", Descriptor::ofText("n")}})},
        {"a keyword field of another code comes back as it went, before the user fields",
         [] {
             Descriptor record = userRecordDesc({{"a", Descriptor::ofInt32(1)}});
             record.setField("abcd"_4cc, Descriptor::ofText("n"));
             return record;
         }(),
         [] {
             Descriptor record = keywordRecordDesc({{"abcd"_4cc, Descriptor::ofText("n")}});
             record.setField(kKeyUserRecordFields,
                             listDesc({Descriptor::ofText("a"), Descriptor::ofInt32(1)}));
             return record;
         }()},
    };
    for (const auto& [name, fromScript, backToScript] : cases) {
        const auto value = readAsValue(fromScript);
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(sendValue(*value), backToScript) << name;
    }
}

TEST(DescriptorWithNull, HasNoData) {
    const Descriptor null = descriptorWithNull();
    EXPECT_EQ(null.type(), kTypeNull);
    EXPECT_TRUE(null.data().empty());
    EXPECT_TRUE(null.isScalar());
}

}  // namespace
}  // namespace quorvik
