#include "commands/stored_number_commands.h"

#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"
#include "core/value/decimal_number.h"
#include "core/value/number_reading.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

namespace {

std::optional<DecimalNumber> decimalOf(const Number& number) {
    if (const DecimalNumber* exact = number.decimalValue()) return *exact;
    if (number.isReal()) return DecimalNumber::ofDouble(number.asDouble());
    return DecimalNumber::ofInteger(number.asInt64());
}

// A number as it is; a text as the decimal it holds ("0.1" exactly), else as its leading
// number ("2.5 kg" 2.5, "none" 0); no other kind.
std::optional<DecimalNumber> operandOf(const ScriptValue& value) {
    if (const Number* number = value.number()) return decimalOf(*number);
    if (const std::string* text = value.text()) {
        if (auto exact = DecimalNumber::parse(*text)) return exact;
        return DecimalNumber::ofDouble(leadingNumber(*text));
    }
    return std::nullopt;
}

using DecimalOperation =
    std::optional<DecimalNumber> (DecimalNumber::*)(const DecimalNumber&) const;

std::optional<DecimalOperation> operationNamed(const std::string& name) {
    if (name == "+") return &DecimalNumber::plus;
    if (name == "-") return &DecimalNumber::minus;
    if (name == "*") return &DecimalNumber::times;
    if (name == "/") return &DecimalNumber::dividedBy;
    return std::nullopt;
}

}  // namespace

std::optional<ScriptValue> handleStoredNumber(core::NamedValueStore& store,
                                              const ScriptList& items) {
    if (items.size() < 3) return std::nullopt;
    core::ValueTable& table = store.table(description(items[0]));
    const std::string key = description(items[1]);
    const std::string operation = text::toLowerCase(description(items[2]));

    const ScriptValue* stored = table.find(key);
    const ScriptValue zero = ScriptValue::ofInteger(0);
    const Number* storedNumber = (stored ? *stored : zero).number();
    if (!storedNumber) return ScriptValue::missingValue();

    if (operation == "not") {
        const ScriptValue result = ScriptValue::ofInteger(storedNumber->asInt64() == 0 ? 1 : 0);
        table.set(key, result);
        return result;
    }
    const std::optional<DecimalOperation> apply = operationNamed(operation);
    const std::optional<DecimalNumber> left = decimalOf(*storedNumber);
    const std::optional<DecimalNumber> right = operandOf(items.size() > 3 ? items[3] : zero);
    if (!apply || !left || !right) return ScriptValue::missingValue();
    const std::optional<DecimalNumber> result = ((*left).**apply)(*right);
    if (!result) return ScriptValue::missingValue();
    table.set(key, ScriptValue::ofNumber(Number::decimal(*result)));
    return ScriptValue::ofReal(result->toDouble());
}

void addStoredNumberCommands(core::CommandOperations& operations, core::NamedValueStore& store) {
    operations["handleAppleEvent_DictHandleNumber"] = [&store](const AppleEvent& event,
                                                               AppleEvent& reply) {
        if (const auto items = core::directItems(event))
            core::answer(reply, handleStoredNumber(store, *items));
    };
}

}  // namespace quorvik::commands
