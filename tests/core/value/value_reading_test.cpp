#include <gtest/gtest.h>

#include "core/descriptor/descriptor_debug.h"
#include "core/descriptor/flatten.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"
#include "value_test_support.h"

namespace quorvik {
namespace {

using namespace quorvik::testing;
using namespace desc;

struct ValueCase {
    const char* name;
    Descriptor input;
    std::optional<ScriptValue> expected;
    std::optional<NumberKind> kind = std::nullopt;
};

TEST(ReadAsValue, DescriptorTypesToValueKinds) {
    const ValueCase cases[] = {
        {"utxt", Descriptor::ofText("hé"), text("hé")},
        {"utf8", Descriptor::ofData(kTypeUTF8, "a"), text("a")},
        {"TEXT", Descriptor::ofData(kTypeChar, "a"), text("a")},
        {"cstr", Descriptor::ofData(kTypeCString, "a"), text("a")},
        {"pstr",
         Descriptor::ofData(kTypePString,
                            "\x01"
                            "a"),
         text("a")},
        {"itxt", Descriptor::ofData(kTypeIntlText, std::string(4, '\0') + "a"), text("a")},
        {"ut16", Descriptor::ofData(kTypeUTF16, std::string("\0a", 2)), text("a")},
        {"bool", Descriptor::ofBoolean(true), ScriptValue::ofBoolean(true), NumberKind::Boolean},
        {"true", Descriptor::ofData(kTypeTrue, ""), ScriptValue::ofBoolean(true),
         NumberKind::Boolean},
        {"fals", Descriptor::ofData(kTypeFalse, ""), ScriptValue::ofBoolean(false),
         NumberKind::Boolean},
        {"shor", Descriptor::ofInt16(-5), integer(-5), NumberKind::Int16},
        {"long", Descriptor::ofInt32(7), integer(7), NumberKind::Int32},
        {"magn", Descriptor::ofUInt32(4000000000u), ScriptValue::ofInt64(4000000000),
         NumberKind::UInt32},
        {"comp", Descriptor::ofInt64(INT64_MIN), ScriptValue::ofInt64(INT64_MIN),
         NumberKind::Int64},
        {"sing", Descriptor::ofFloat32(0.5f), ScriptValue::ofReal(0.5), NumberKind::Float32},
        {"doub", Descriptor::ofFloat64(3.5), ScriptValue::ofReal(3.5), NumberKind::Float64},
        {"type", Descriptor::ofTypeCode("long"_4cc), ScriptValue::ofConstant("long"_4cc)},
        {"enum", Descriptor::ofEnumerated("fri "_4cc), ScriptValue::ofConstant("fri "_4cc)},
        {"keyw", Descriptor::ofData(kTypeKeyword, Descriptor::ofTypeCode("pnam"_4cc).data()),
         ScriptValue::ofConstant("pnam"_4cc)},
        {"sign", Descriptor::ofData(kTypeSign, Descriptor::ofTypeCode("+   "_4cc).data()),
         ScriptValue::ofConstant("+   "_4cc)},
        {"missing value", Descriptor::ofTypeCode(kMissingValue), ScriptValue::missingValue()},
        {"null", Descriptor::null(), ScriptValue::null()},
        {"list", listDesc({Descriptor::ofInt32(1), Descriptor::ofText("a")}),
         list({integer(1), text("a")})},
        {"empty list", Descriptor::emptyList(), list({})},
        {"other type without a text coercion", Descriptor::ofData("ldt "_4cc, "12345678"),
         std::nullopt},
        {"typed record", Descriptor::emptyRecord("cRGB"_4cc), std::nullopt},
        {"number of the wrong size", Descriptor::ofData(kTypeFloat64, "1234"), std::nullopt},
        {"list with an item without value",
         listDesc({Descriptor::ofInt32(1), Descriptor::ofData("ldt "_4cc, "")}), std::nullopt},
    };
    for (const auto& [name, input, expected, kind] : cases) {
        const auto actual = readAsValue(input);
        EXPECT_EQ(actual, expected) << name;
        if (kind && actual && actual->number()) {
            EXPECT_EQ(actual->number()->kind(), *kind) << name;
        }
    }
}

// Records as the program reads them, shown in source form to check labels, codes and order.
TEST(ReadAsRecord, KeywordFieldsOfTermsReadAsUserFieldsOfTheirNames) {
    auto withUserFields = [](Descriptor record,
                             std::initializer_list<std::pair<std::string, Descriptor>> fields) {
        const Descriptor user = userRecordDesc(fields);
        record.setField(kKeyUserRecordFields, *user.field(kKeyUserRecordFields));
        return record;
    };
    auto withKeywordFields = [](Descriptor record,
                                std::initializer_list<std::pair<FourCharCode, Descriptor>> fields) {
        for (const auto& [keyword, value] : fields)
            record.setField(keyword, value);
        return record;
    };
    const struct {
        const char* name;
        Descriptor input;
        const char* expected;
    } cases[] = {
        {"keyword fields only",
         keywordRecordDesc(
             {{"pnam"_4cc, Descriptor::ofText("n")}, {"pidx"_4cc, Descriptor::ofInt32(2)}}),
         R"({|name|:"n", |index|:2})"},
        {"terms of several words, in lower case",
         keywordRecordDesc(
             {{"psxp"_4cc, Descriptor::ofText("/")}, {"txdl"_4cc, Descriptor::ofText("-")}}),
         R"({|posix path|:"/", |text item delimiters|:"-"})"},
        {"beside user fields, in the descriptor's order",
         withKeywordFields(
             userRecordDesc({{"handler", Descriptor::ofText("h")}}),
             {{"time"_4cc, Descriptor::ofInt32(9)}, {"pvis"_4cc, Descriptor::ofInt32(1)}}),
         R"({|handler|:"h", |time|:9, |visible|:1})"},
        {"in nested records",
         keywordRecordDesc(
             {{"time"_4cc, keywordRecordDesc({{"year"_4cc, Descriptor::ofInt32(2000)}})}}),
         R"({|time|:{|year|:2000}})"},
        {"a user field of the same name wins, in any letter case",
         withUserFields(keywordRecordDesc({{"pnam"_4cc, Descriptor::ofText("keyword")}}),
                        {{"NAME", Descriptor::ofText("user")}, {"a", Descriptor::ofInt32(1)}}),
         R"({|NAME|:"user", a:1})"},
        {"codes of no term keep their codes",
         keywordRecordDesc(
             {{"abcd"_4cc, Descriptor::ofInt32(1)}, {"pnam"_4cc, Descriptor::ofText("n")}}),
         R"({«class abcd»:1, |name|:"n"})"},
        {"codes of no term beside user fields are kept",
         withKeywordFields(userRecordDesc({{"a", Descriptor::ofInt32(1)}}),
                           {{"abcd"_4cc, Descriptor::ofInt32(2)}}),
         R"({a:1, «class abcd»:2})"},
        {"an empty record", Descriptor::emptyRecord(), "{}"},
    };
    for (const auto& [name, input, expected] : cases) {
        const auto record = readAsRecord(input);
        ASSERT_TRUE(record) << name;
        EXPECT_EQ(sourceText(*record), expected) << name;
    }

    // The names are plain text keys, as the program's readers look them up.
    const auto read = readAsRecord(keywordRecordDesc({{"pnam"_4cc, Descriptor::ofText("n")}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read->find("name"), text("n"));
    EXPECT_EQ(read->find(RecordKey::code("pnam"_4cc)), nullptr);
}

TEST(ReadAsRecord, FailureRules) {
    Descriptor oddUserFields = Descriptor::emptyRecord();
    oddUserFields.setField(kKeyUserRecordFields,
                           listDesc({Descriptor::ofText("a"), Descriptor::ofInt32(1),
                                     Descriptor::ofText("label without value")}));
    Descriptor failingUserField = userRecordDesc(
        {{"ok", Descriptor::ofInt32(1)}, {"bad", Descriptor::ofData("ldt "_4cc, "")}});
    Descriptor failingKeywordField =
        keywordRecordDesc({{"abcd"_4cc, Descriptor::ofData("ldt "_4cc, "")}});
    Descriptor failingTermField = keywordRecordDesc(
        {{"pidx"_4cc, Descriptor::ofInt32(1)}, {"pnam"_4cc, Descriptor::ofData("ldt "_4cc, "")}});
    Descriptor numberLabel = Descriptor::emptyRecord();
    numberLabel.setField(kKeyUserRecordFields,
                         listDesc({Descriptor::ofInt32(5), Descriptor::ofInt32(1)}));

    const struct {
        const char* name;
        Descriptor input;
        std::optional<ScriptRecord> expected;
    } cases[] = {
        {"odd user-field list", oddUserFields, std::nullopt},
        {"user field without value reads as an empty record", failingUserField, ScriptRecord()},
        {"keyword field without value", failingKeywordField, std::nullopt},
        {"term's keyword field without value reads as an empty record, as a user field does",
         failingTermField, ScriptRecord()},
        {"label that is not text", numberLabel, std::nullopt},
        {"text", Descriptor::ofText("a"), ScriptRecord()},
        {"number", Descriptor::ofInt32(1), ScriptRecord()},
        {"null", Descriptor::null(), ScriptRecord()},
        {"empty list", Descriptor::emptyList(), ScriptRecord()},
        {"non-empty list", listDesc({Descriptor::ofInt32(1)}), std::nullopt},
        {"typed record reads by the same rules",
         keywordRecordDesc({{"pnam"_4cc, Descriptor::ofText("n")}}).withType("cRGB"_4cc),
         labelled({{"name", text("n")}})},
    };
    for (const auto& [name, input, expected] : cases) {
        EXPECT_EQ(readAsRecord(input), expected) << name;
    }
}

TEST(ExpectedRecord, AnEmptyListIsTheEmptyRecord) {
    const struct {
        const char* name;
        ScriptValue input;
        std::optional<ScriptRecord> expected;  // none: no record
    } cases[] = {
        {"record", ScriptValue::ofRecord(labelled({{"a", integer(1)}})),
         labelled({{"a", integer(1)}})},
        {"empty record", ScriptValue::ofRecord(ScriptRecord()), ScriptRecord()},
        {"empty list", ScriptValue::ofList({}), ScriptRecord()},
        {"list of an empty list", ScriptValue::ofList({ScriptValue::ofList({})}), std::nullopt},
        {"one-item list", ScriptValue::ofList({integer(1)}), std::nullopt},
        {"empty text", text(""), std::nullopt},
        {"null", ScriptValue::null(), std::nullopt},
        {"missing value", ScriptValue::missingValue(), std::nullopt},
    };
    for (const auto& [name, input, expected] : cases) {
        const ScriptRecord* record = expectedRecord(input);
        EXPECT_EQ(record ? std::optional(*record) : std::nullopt, expected) << name;
    }
}

TEST(ReadAsRecord, LaterDuplicateLabelWins) {
    const auto record = readAsRecord(
        userRecordDesc({{"a", Descriptor::ofInt32(1)}, {"a", Descriptor::ofInt32(2)}}));
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, labelled({{"a", integer(2)}}));
}

TEST(ReadAsList, ScalarsRecordsAndLists) {
    const struct {
        const char* name;
        Descriptor input;
        std::optional<ScriptValue> expected;
    } cases[] = {
        {"single text is a one-item list", Descriptor::ofText("a"), list({text("a")})},
        {"single number", Descriptor::ofInt32(3), list({integer(3)})},
        {"null", Descriptor::null(), list({ScriptValue::null()})},
        {"empty list", Descriptor::emptyList(), list({})},
        {"list", listDesc({Descriptor::ofText("a"), Descriptor::ofInt32(1)}),
         list({text("a"), integer(1)})},
        {"record of user fields: one item, the labels and values",
         userRecordDesc({{"a", Descriptor::ofInt32(1)}}), list({list({text("a"), integer(1)})})},
        {"record of keyword fields: the values in order",
         keywordRecordDesc(
             {{"pnam"_4cc, Descriptor::ofText("n")}, {"pidx"_4cc, Descriptor::ofInt32(2)}}),
         list({text("n"), integer(2)})},
        {"empty record", Descriptor::emptyRecord(), list({})},
        {"item without value", listDesc({Descriptor::ofData("ldt "_4cc, "")}), std::nullopt},
    };
    for (const auto& [name, input, expected] : cases) {
        const auto actual = readAsList(input);
        if (!expected) {
            EXPECT_EQ(actual, std::nullopt) << name;
            continue;
        }
        ASSERT_TRUE(actual) << name;
        EXPECT_EQ(ScriptValue::ofList(*actual), *expected) << name;
    }
}

TEST(ReadAsText, IsTheCoercionToText) {
    EXPECT_EQ(readAsText(Descriptor::ofText("a")), "a");
    EXPECT_EQ(readAsText(Descriptor::ofInt32(5)), "5");
    EXPECT_EQ(readAsText(listDesc({Descriptor::ofText("a"), Descriptor::ofInt32(1)})), "a1");
    EXPECT_EQ(readAsText(Descriptor::emptyRecord()), std::nullopt);
    EXPECT_EQ(readAsText(Descriptor::null()), std::nullopt);
}

TEST(ReadAsValue, NestingBeyondTheLimitHasNoValue) {
    auto nested = [](size_t depth) {
        Descriptor value = Descriptor::ofInt32(1);
        for (size_t i = 0; i < depth; ++i)
            value = listDesc({value});
        return value;
    };
    EXPECT_TRUE(readAsValue(nested(kMaxNestingDepth)));
    EXPECT_FALSE(readAsValue(nested(kMaxNestingDepth + 1)));
    EXPECT_FALSE(readAsList(nested(kMaxNestingDepth + 2)));
}

TEST(ReadAsRecord, LargeRecordsReadInFull) {
    // Enough fields to switch the record to its hash index.
    Descriptor pairs = Descriptor::emptyList();
    for (int i = 0; i < 1000; ++i) {
        pairs.appendItem(Descriptor::ofText("key" + std::to_string(i)));
        pairs.appendItem(Descriptor::ofInt32(i));
    }
    Descriptor descriptor = Descriptor::emptyRecord();
    descriptor.setField(kKeyUserRecordFields, pairs);
    const auto record = readAsRecord(descriptor);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->size(), 1000u);
    EXPECT_EQ(*record->find("key0"), integer(0));
    EXPECT_EQ(*record->find("key999"), integer(999));
    EXPECT_EQ(record->find("key1000"), nullptr);
}

}  // namespace
}  // namespace quorvik
