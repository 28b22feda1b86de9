#include "commands/text_commands.h"

#include <string_view>

#include "commands/item_text.h"
#include "commands/printf_format.h"
#include "commands/text_case.h"
#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"
#include "core/value/number_reading.h"

namespace quorvik::commands {

namespace {

// The third item, or empty text when there is none: as the printf number it reads as 0.
ScriptValue argumentOf(const ScriptList& items) {
    return items.size() > 2 ? items[2] : ScriptValue::ofText("");
}

using TextOperation = std::optional<std::string> (*)(const std::string& subject,
                                                     const ScriptValue& argument);

struct NamedTextOperation {
    std::string_view name;
    TextOperation operation;
};

std::optional<std::string> printfInt(const std::string& format, const ScriptValue& argument) {
    const std::optional<int32_t> value = int32ValueOf(argument);
    return value ? formatInteger(format, *value) : std::nullopt;
}

std::optional<std::string> printfReal(const std::string& format, const ScriptValue& argument) {
    const std::optional<double> value = realValueOf(argument);
    return value ? formatReal(format, *value) : std::nullopt;
}

constexpr NamedTextOperation kOperations[] = {
    {"lowercasestring",
     [](const std::string& subject, const ScriptValue&) -> std::optional<std::string> {
         return lowercaseString(subject);
     }},
    {"uppercasestring",
     [](const std::string& subject, const ScriptValue&) -> std::optional<std::string> {
         return uppercaseString(subject);
     }},
    {"capitalizedstring",
     [](const std::string& subject, const ScriptValue&) -> std::optional<std::string> {
         return capitalizedString(subject);
     }},
    {"printfint", printfInt},
    // Both pass a double, as a C variadic call does with a float.
    {"printffloat", printfReal},
    {"printfdouble", printfReal},
};

}  // namespace

std::optional<ScriptValue> textUtil(const ScriptList& items) {
    if (items.size() < 2) return std::nullopt;
    const std::optional<std::string> name = itemText(items[0]);
    const std::optional<std::string> subject = itemText(items[1]);
    if (!name || !subject) return ScriptValue::missingValue();
    const std::string lowered = text::toLowerCase(*name);
    for (const NamedTextOperation& entry : kOperations) {
        if (entry.name != lowered) continue;
        std::optional<std::string> result = entry.operation(*subject, argumentOf(items));
        return result ? ScriptValue::ofText(std::move(*result)) : ScriptValue::missingValue();
    }
    return ScriptValue::missingValue();
}

void addTextCommands(core::CommandOperations& operations) {
    operations["handleAppleEvent_textUtil"] = [](const AppleEvent& event, AppleEvent& reply) {
        if (const auto items = core::directItems(event)) core::answer(reply, textUtil(*items));
    };
}

}  // namespace quorvik::commands
