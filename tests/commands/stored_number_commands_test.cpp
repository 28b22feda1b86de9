#include "commands/stored_number_commands.h"

#include <gtest/gtest.h>

#include "../support/script_values.h"
#include "core/value/value_description.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

// One step on the stored number under {"money", "sum"}: the operation, the operand (none:
// left out), the answer in source form ("(none)": no answer) and the exact stored value.
struct Step {
    const char* operation;
    std::optional<ScriptValue> operand;
    const char* answer;
    const char* stored;
};

void run(core::NamedValueStore& store, std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        ScriptList items{text("money"), text("sum"), text(step.operation)};
        if (step.operand) items.push_back(*step.operand);
        const std::optional<ScriptValue> answer = handleStoredNumber(store, items);
        EXPECT_EQ(answer ? sourceText(*answer) : "(none)", step.answer) << step.operation;
        const ScriptValue* stored = store.table("money").find("sum");
        std::string storedText = "(none)";
        if (stored) {
            const Number* number = stored->number();
            storedText = number && number->decimalValue() ? number->decimalValue()->toString()
                                                          : sourceText(*stored);
        }
        EXPECT_EQ(storedText, step.stored) << step.operation;
    }
}

TEST(StoredNumberCommands, DecimalArithmeticOnTheStoredNumber) {
    core::NamedValueStore store;
    run(store, {
                   {"+", ScriptValue::ofInteger(5), "5.0", "5"},  // no value yet: 0 + 5
                   {"*", ScriptValue::ofInteger(3), "15.0", "15"},
                   {"/", ScriptValue::ofInteger(4), "3.75", "3.75"},
                   {"-", text("0.75"), "3.0", "3"},
                   {"/", ScriptValue::ofInteger(0), "missing value", "3"},  // kept
                   {"%", ScriptValue::ofInteger(2), "missing value", "3"},
                   {"+", ScriptValue::ofList({}), "missing value", "3"},
                   {"+", std::nullopt, "3.0", "3"},  // the operand defaults to 0
                   {"/", ScriptValue::ofInteger(7), "0.42857142857143",
                    "0.42857142857142857142857142857142857143"},
               });
}

TEST(StoredNumberCommands, StaysExactWhereRealsWouldNot) {
    core::NamedValueStore store;
    run(store, {
                   {"+", ScriptValue::ofReal(0.1), "0.1", "0.1"},
                   {"+", ScriptValue::ofReal(0.2), "0.3", "0.3"},  // 0.30000000000000004 in reals
                   {"-", ScriptValue::ofReal(0.3), "0.0", "0"},
                   {"+", text("99999999999999999999999999999999999999"), "1.0E+38",
                    "99999999999999999999999999999999999999"},
                   {"+", text("0.5"), "1.0E+38", "100000000000000000000000000000000000000"},
                   {"*", text("1e127"), "missing value", "100000000000000000000000000000000000000"},
               });
}

TEST(StoredNumberCommands, NotAndWrongKinds) {
    core::NamedValueStore store;
    run(store, {
                   {"NOT", std::nullopt, "1", "1"},  // no value: 0
                   {"not", std::nullopt, "0", "0"},
               });
    store.table("money").set("sum", ScriptValue::ofInteger(7));
    run(store, {{"not", std::nullopt, "0", "0"}});
    store.table("money").set("sum", text("seven"));
    run(store, {{"+", ScriptValue::ofInteger(1), "missing value", "\"seven\""}});

    EXPECT_EQ(handleStoredNumber(store, {text("money"), text("sum")}), std::nullopt);
    // A table named by a number is the table of its text, made before anything else.
    EXPECT_EQ(sourceText(*handleStoredNumber(store, {ScriptValue::ofInteger(3), text("n"),
                                                     text("+"), ScriptValue::ofInteger(2)})),
              "2.0");
    EXPECT_TRUE(store.tables().contains("3"));
    handleStoredNumber(store, {text("made"), text("n"), text("unknown")});
    EXPECT_TRUE(store.tables().contains("made"));
}

}  // namespace
}  // namespace quorvik::commands
