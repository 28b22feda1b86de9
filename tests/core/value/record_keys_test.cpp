#include "core/value/record_keys.h"

#include <gtest/gtest.h>

#include "core/value/value_conversion.h"
#include "value_test_support.h"

namespace quorvik {
namespace {

using namespace quorvik::testing;

TEST(LowercaseKeyDictionary, LowersTextKeysOfNestedRecordsButNotInsideLists) {
    const ScriptRecord input = labelled({
        {"Title", text("Hello")},
        {"menuItemList", list({text("A"), text("B")})},
        {"doAfterSec",
         ScriptValue::ofRecord(labelled({{"Handler", text("Tick")}, {"Sec", integer(5)}}))},
        {"webViewWindowList",
         list({ScriptValue::ofRecord(labelled({{"Name", text("Main")}, {"HTML", text("<p>")}}))})},
        {"ÉTAT", text("Values Keep Their Case")},
    });
    const ScriptRecord expected = labelled({
        {"title", text("Hello")},
        {"menuitemlist", list({text("A"), text("B")})},
        {"doaftersec",
         ScriptValue::ofRecord(labelled({{"handler", text("Tick")}, {"sec", integer(5)}}))},
        {"webviewwindowlist",
         list({ScriptValue::ofRecord(labelled({{"Name", text("Main")}, {"HTML", text("<p>")}}))})},
        {"état", text("Values Keep Their Case")},
    });
    const ScriptRecord actual = lowercaseKeyDictionary(input);
    EXPECT_EQ(actual, expected);
    // Keys keep their order.
    auto entry = actual.begin();
    EXPECT_EQ(*entry->key.labelText(), "title");
    EXPECT_EQ(*(++entry)->key.labelText(), "menuitemlist");
}

TEST(LowercaseKeyDictionary, CodeKeysStayAsTheyAre) {
    const ScriptRecord input = coded({{"PNAM"_4cc, text("x")}, {"pidx"_4cc, integer(1)}});
    EXPECT_EQ(lowercaseKeyDictionary(input), input);
}

TEST(LowercaseKeyDictionary, CollidingKeysKeepOneValue) {
    const ScriptRecord actual =
        lowercaseKeyDictionary(labelled({{"Sec", integer(1)}, {"SEC", integer(2)}}));
    ASSERT_EQ(actual.size(), 1u);
    ASSERT_NE(actual.find("sec"), nullptr);
}

TEST(LowercaseKeyDictionary, AScriptRecordWithVocabularyLabelsKeepsThoseFieldsByName) {
    // {name:"x", Title:"t", time:{Year:2000}} from a script.
    Descriptor received = userRecordDesc({{"Title", Descriptor::ofText("t")}});
    received.setField("pnam"_4cc, Descriptor::ofText("x"));
    received.setField("time"_4cc, userRecordDesc({{"Year", Descriptor::ofInt32(2000)}}));
    const ScriptRecord record = lowercaseKeyDictionary(readAsRecord(received).value());
    EXPECT_EQ(record,
              labelled({{"title", text("t")},
                        {"name", text("x")},
                        {"time", ScriptValue::ofRecord(labelled({{"year", integer(2000)}}))}}));
}

}  // namespace
}  // namespace quorvik
