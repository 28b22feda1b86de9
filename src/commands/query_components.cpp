#include "commands/query_components.h"

#include <algorithm>

#include "commands/percent_encoding.h"

namespace quorvik::commands {

namespace {

// A query comes from outside; a part that does not decode is still worth showing.
std::string decodedOrAsWritten(std::string_view text) {
    std::optional<std::string> decoded = stringByDecodingURLFormat(text);
    return decoded ? std::move(*decoded) : std::string(text);
}

}  // namespace

std::optional<std::string> stringByDecodingURLFormat(std::string_view text) {
    return decodeURIComponent(text, NamedEncoding::utf8);
}

ScriptRecord dictionaryFromQueryComponents(std::string_view query) {
    ScriptRecord record;
    size_t pairStart = 0;
    while (pairStart <= query.size()) {
        const size_t pairEnd = std::min(query.find('&', pairStart), query.size());
        const std::string_view pair = query.substr(pairStart, pairEnd - pairStart);
        pairStart = pairEnd + 1;
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view value = pair.substr(equals + 1);
        const std::string key = decodedOrAsWritten(pair.substr(0, equals));
        ScriptValue decodedValue =
            ScriptValue::ofText(decodedOrAsWritten(value.substr(0, value.find('='))));
        if (ScriptValue* values = record.find(RecordKey::label(key))) {
            values->list()->push_back(std::move(decodedValue));
        } else {
            record.set(key, ScriptValue::ofList({std::move(decodedValue)}));
        }
    }
    return record;
}

}  // namespace quorvik::commands
