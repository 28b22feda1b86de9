#include "commands/text_commands.h"

#include <gtest/gtest.h>

#include "../support/command_answers.h"
#include "../support/script_values.h"
#include "core/events/command_event_manager.h"
#include "core/value/value_conversion.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

struct Row {
    const char* name;
    ScriptList items;
    std::optional<ScriptValue> expected;  // none: no answer at all
};

template <size_t N>
void expectAnswers(const Row (&rows)[N]) {
    for (const Row& row : rows)
        EXPECT_EQ(textUtil(row.items), row.expected) << row.name;
}

TEST(TextCommandsTest, CaseOperations) {
    const Row rows[] = {
        {"name in any case", {text("UpperCaseString"), text("abc")}, text("ABC")},
        {"upper", {text("uppercasestring"), text("straße")}, text("STRASSE")},
        {"lower", {text("LOWERCASESTRING"), text("ÀB Ç")}, text("àb ç")},
        {"capitalized", {text("capitalizedstring"), text("hELLO wORLD")}, text("Hello World")},
        {"an empty subject is an empty answer", {text("uppercasestring"), text("")}, text("")},
        {"a number subject in its text form", {text("uppercasestring"), real(2.5)}, text("2.5")},
        {"a third item is ignored", {text("lowercasestring"), text("A"), text("B")}, text("a")},
        {"a list subject", {text("uppercasestring"), ScriptValue::ofList({text("a")})}, missing()},
        {"a record subject", {text("uppercasestring"), ScriptValue::ofRecord({})}, missing()},
        {"a list for the name",
         {ScriptValue::ofList({text("uppercasestring")}), text("a")},
         missing()},
        {"unknown operation", {text("reversestring"), text("abc")}, missing()},
        {"one item", {text("uppercasestring")}, std::nullopt},
        {"no items", {}, std::nullopt},
    };
    expectAnswers(rows);
}

TEST(TextCommandsTest, PrintfOperations) {
    const Row rows[] = {
        {"leading number of a text", {text("printfint"), text("%03d"), text("7abc")}, text("007")},
        {"absent argument reads as 0", {text("printfInt"), text("%03d")}, text("000")},
        {"text without a number reads as 0",
         {text("printfint"), text("<%d>"), text("x")},
         text("<0>")},
        {"hex of an integer", {text("printfint"), text("%#x"), integer(255)}, text("0xff")},
        {"a real truncated toward zero", {text("printfint"), text("%d"), real(-3.9)}, text("-3")},
        {"a text real truncated", {text("printfint"), text("%d"), text(" 3.9")}, text("3")},
        {"too large saturates",
         {text("printfint"), text("%d"), text("99999999999")},
         text("2147483647")},
        {"too small saturates",
         {text("printfint"), text("%d"), text("-99999999999")},
         text("-2147483648")},
        {"a percent sign is no conversion",
         {text("printfint"), text("%d%%"), text("50")},
         text("50%")},
        {"float", {text("printffloat"), text("%.2f"), text("3.14159")}, text("3.14")},
        {"double", {text("PrintfDouble"), text("%.2f"), real(3.14159)}, text("3.14")},
        {"an integer as a double",
         {text("printffloat"), text("%e"), integer(1)},
         text("1.000000e+00")},
        {"a text with an exponent",
         {text("printfdouble"), text("%g"), text("  -2.5e3xyz")},
         text("-2500")},
        {"absent real argument", {text("printffloat"), text("%.1f")}, text("0.0")},
        // Formats that would read anything but the one number given.
        {"floating conversion for an integer",
         {text("printfint"), text("%f"), integer(1)},
         missing()},
        {"integer conversion for a double",
         {text("printffloat"), text("%d"), real(1.5)},
         missing()},
        {"two conversions", {text("printfint"), text("%d %d"), integer(1)}, missing()},
        {"a string conversion", {text("printfint"), text("%s"), integer(1)}, missing()},
        {"a long conversion", {text("printfint"), text("%ld"), integer(1)}, missing()},
        {"a star width", {text("printfint"), text("%*d"), integer(1)}, missing()},
        {"no conversion", {text("printfint"), text("plain"), integer(1)}, missing()},
        {"empty format", {text("printffloat"), text(""), real(1)}, missing()},
        // An argument that holds no number.
        {"a list argument",
         {text("printfint"), text("%d"), ScriptValue::ofList({integer(1)})},
         missing()},
        {"missing value as argument", {text("printfint"), text("%d"), missing()}, missing()},
    };
    expectAnswers(rows);
}

TEST(TextCommandsTest, AnswersTheCommandEvent) {
    core::CommandOperations operations;
    addTextCommands(operations);
    auto send = [&](const ScriptValue& input) {
        return answerOf(operations, "handleAppleEvent_textUtil", input);
    };
    EXPECT_EQ(send(ScriptValue::ofList({text("uppercasestring"), text("abc")})), text("ABC"));
    EXPECT_EQ(send(ScriptValue::ofList({text("nosuchoperation"), text("abc")})), missing());
    // A single value reads as a list of one item: too few for an answer.
    EXPECT_EQ(send(text("uppercasestring")), std::nullopt);
}

}  // namespace
}  // namespace quorvik::commands
