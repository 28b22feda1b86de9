// Records a script labels with terms of its language, as the program reads them: the script's
// vocabulary and the program's names for keyword fields come from one table, and every
// property term a script can write as a label reaches the program under its name.
#include <gtest/gtest.h>

#include "core/descriptor/standard_terms.h"
#include "core/descriptor/text_encoding.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"
#include "script/engine/script.h"

namespace quorvik::core {
namespace {

// The record a handler of the source returns, as the program reads it.
std::optional<ScriptRecord> returnedRecord(const std::string& source) {
    script::DetachedHost host;
    auto compiled = script::Script::compile(source, host);
    if (!compiled) {
        ADD_FAILURE() << compiled.error().message;
        return std::nullopt;
    }
    auto result = (*compiled)->callHandler("fields", Descriptor::emptyList());
    if (!result) {
        ADD_FAILURE() << result.error().message;
        return std::nullopt;
    }
    return readAsRecord(*result);
}

TEST(RecordLabels, EveryPropertyTermLabelReachesTheProgramUnderItsName) {
    std::string literal;
    std::vector<std::string> names;
    for (const terms::StandardTerm& term : terms::all()) {
        if (term.kind != terms::TermKind::Property) continue;
        literal += (literal.empty() ? "" : ", ") + std::string(term.name) + ":" +
                   std::to_string(names.size());
        names.push_back(text::toLowerCase(term.name));
    }
    // Beside a user field, and alone.
    for (const std::string_view extra : {", |own|:-1", ""}) {
        const std::string source =
            "on fields()\nreturn {" + literal + std::string(extra) + "}\nend fields";
        const auto record = returnedRecord(source);
        ASSERT_TRUE(record) << source;
        SCOPED_TRACE(sourceText(*record));
        for (size_t i = 0; i < names.size(); ++i) {
            const ScriptValue* value = record->find(names[i]);
            ASSERT_NE(value, nullptr) << names[i];
            EXPECT_EQ(*value, ScriptValue::ofInteger(int32_t(i))) << names[i];
        }
        EXPECT_EQ(record->size(), names.size() + (extra.empty() ? 0 : 1));
    }
}

TEST(RecordLabels, BarsAndTermsNameTheSameFieldAndTheBarredOneWins) {
    const auto record = returnedRecord(
        "on fields()\nreturn {name:\"term\", |Name|:\"barred\", time:{year:2000}}\nend fields");
    ASSERT_TRUE(record);
    EXPECT_EQ(sourceText(*record), R"({|time|:{|year|:2000}, |Name|:"barred"})");
}

}  // namespace
}  // namespace quorvik::core
