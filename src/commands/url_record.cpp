#include "commands/url_record.h"

#include <algorithm>
#include <vector>

#include "commands/percent_encoding.h"
#include "commands/query_components.h"

namespace quorvik::commands {

namespace {

std::string decodedOrAsWritten(std::string_view text) {
    std::optional<std::string> decoded = percentDecoded(text);
    return decoded ? std::move(*decoded) : std::string(text);
}

ScriptValue textOrMissing(const std::optional<std::string>& text) {
    return text ? ScriptValue::ofText(*text) : ScriptValue::missingValue();
}

ScriptValue decodedOrMissing(const std::optional<std::string>& text) {
    return text ? ScriptValue::ofText(decodedOrAsWritten(*text)) : ScriptValue::missingValue();
}

// The path's elements, each decoded on its own so that an escaped "/" stays inside its
// element. An absolute path starts with "/"; empty elements (from "//" or a trailing
// "/") are dropped.
std::vector<std::string> pathComponentsOf(std::string_view path) {
    std::vector<std::string> components;
    if (path.starts_with('/')) components.emplace_back("/");
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) components.push_back(decodedOrAsWritten(path.substr(start, end - start)));
        start = end + 1;
    }
    return components;
}

// The text after the last "." of a path element; none for a leading dot (a hidden file's
// name is no extension) or no dot.
std::string pathExtensionOf(std::string_view element) {
    const size_t dot = element.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return "";
    return std::string(element.substr(dot + 1));
}

}  // namespace

std::optional<ScriptRecord> queryComponents(const URLParts& url) {
    if (!url.query) return std::nullopt;
    return dictionaryFromQueryComponents(*url.query);
}

ScriptRecord parseURLToDictionary(const URLParts& url) {
    const std::vector<std::string> components = pathComponentsOf(url.path);
    const std::string lastComponent = components.empty() ? "" : components.back();
    ScriptList componentList;
    for (const std::string& component : components)
        componentList.push_back(ScriptValue::ofText(component));
    const std::string path = decodedOrAsWritten(url.path);
    const std::optional<ScriptRecord> query = queryComponents(url);

    ScriptRecord record;
    record.set("absoluteString", ScriptValue::ofText(url.text));
    record.set("absoluteURL", ScriptValue::ofText(url.text));
    record.set("baseURL", ScriptValue::missingValue());
    record.set("fragment", textOrMissing(url.fragment));
    record.set("host", decodedOrMissing(url.host));
    record.set("lastPathComponent", ScriptValue::ofText(lastComponent));
    record.set("parameterString", textOrMissing(url.parameterString));
    record.set("password", decodedOrMissing(url.password));
    record.set("path", ScriptValue::ofText(path));
    record.set("pathComponents", ScriptValue::ofList(std::move(componentList)));
    record.set("pathExtension", ScriptValue::ofText(pathExtensionOf(lastComponent)));
    record.set("port", url.port ? ScriptValue::ofInteger(*url.port) : ScriptValue::missingValue());
    record.set("query", textOrMissing(url.query));
    record.set("relativePath", ScriptValue::ofText(path));
    record.set("relativeString", ScriptValue::ofText(url.text));
    record.set("resourceSpecifier", ScriptValue::ofText(url.resourceSpecifier));
    record.set("scheme", textOrMissing(url.scheme));
    record.set("user", decodedOrMissing(url.user));
    record.set("queryComponents",
               query ? ScriptValue::ofRecord(*query) : ScriptValue::missingValue());
    return record;
}

}  // namespace quorvik::commands
