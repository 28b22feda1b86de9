#include "commands/url_commands.h"

#include <string_view>

#include "commands/html_escaping.h"
#include "commands/item_text.h"
#include "commands/percent_encoding.h"
#include "commands/url_record.h"
#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"

namespace quorvik::commands {

namespace {

// The encoding name of the third item: only a non-empty text names one; without it the
// percent operations use UTF-8.
std::optional<std::string> encodingNameOf(const ScriptList& items) {
    if (items.size() < 3) return std::nullopt;
    const std::string* name = items[2].text();
    if (!name || name->empty()) return std::nullopt;
    return *name;
}

ScriptValue textOrMissing(std::optional<std::string> text) {
    return text ? ScriptValue::ofText(std::move(*text)) : ScriptValue::missingValue();
}

ScriptValue encoded(const std::string& subject, const ScriptList& items) {
    const std::optional<std::string> name = encodingNameOf(items);
    return textOrMissing(name ? encodeURIComponentWithEncodingName(subject, *name)
                              : encodeURIComponent(subject));
}

ScriptValue decoded(const std::string& subject, const ScriptList& items) {
    const std::optional<std::string> name = encodingNameOf(items);
    return textOrMissing(name ? decodeURIComponentWithEncodingName(subject, *name)
                              : decodeURIComponent(subject));
}

ScriptValue urlRecord(const std::string& subject, const ScriptList&) {
    const std::optional<URLParts> url = parseURL(subject);
    if (!url) return ScriptValue::missingValue();
    ScriptRecord record = parseURLToDictionary(*url);
    // The command's record names the query record for what it is and adds the text given.
    ScriptValue query = *record.find(RecordKey::label("queryComponents"));
    record.erase(RecordKey::label("queryComponents"));
    record.set("queryRecord", std::move(query));
    record.set("URL", ScriptValue::ofText(subject));
    return ScriptValue::ofRecord(std::move(record));
}

ScriptValue htmlEscaped(const std::string& subject, const ScriptList&) {
    return ScriptValue::ofText(htmlSpecialchars(subject));
}

ScriptValue htmlUnescaped(const std::string& subject, const ScriptList&) {
    return ScriptValue::ofText(decodeHtmlSpecialchars(subject));
}

struct NamedURLOperation {
    std::string_view name;
    ScriptValue (*operation)(const std::string& subject, const ScriptList& items);
};

constexpr NamedURLOperation kOperations[] = {
    {"encodeuricomponent", encoded},
    {"decodeuricomponent", decoded},
    {"parseurl", urlRecord},
    {"htmlspecialchars", htmlEscaped},
    {"decodehtmlspecialchars", htmlUnescaped},
};

}  // namespace

std::optional<ScriptValue> textURL(const ScriptList& items) {
    if (items.size() < 2) return std::nullopt;
    const std::optional<std::string> name = itemText(items[0]);
    const std::optional<std::string> subject = itemText(items[1]);
    if (!name || !subject) return ScriptValue::missingValue();
    const std::string lowered = text::toLowerCase(*name);
    for (const NamedURLOperation& entry : kOperations) {
        if (entry.name == lowered) return entry.operation(*subject, items);
    }
    return ScriptValue::missingValue();
}

void addURLCommands(core::CommandOperations& operations) {
    operations["handleAppleEvent_textURL"] = [](const AppleEvent& event, AppleEvent& reply) {
        if (const auto items = core::directItems(event)) core::answer(reply, textURL(*items));
    };
}

}  // namespace quorvik::commands
