#include "core/value/record_keys.h"

#include "core/base/ascii.h"
#include "core/descriptor/standard_terms.h"
#include "core/descriptor/text_encoding.h"

namespace quorvik {

std::optional<std::string> keywordFieldLabel(FourCharCode code) {
    const terms::StandardTerm* term = terms::findByCode(code, terms::TermKind::Property);
    if (!term) return std::nullopt;
    return asciiLowered(term->name);  // the vocabulary's terms are ASCII
}

ScriptRecord lowercaseKeyDictionary(const ScriptRecord& record) {
    ScriptRecord lowered;
    for (const auto& [key, value] : record) {
        RecordKey loweredKey =
            key.isLabel() ? RecordKey::label(text::toLowerCase(*key.labelText())) : key;
        if (const ScriptRecord* nested = value.record()) {
            lowered.set(std::move(loweredKey),
                        ScriptValue::ofRecord(lowercaseKeyDictionary(*nested)));
        } else {
            lowered.set(std::move(loweredKey), value);
        }
    }
    return lowered;
}

}  // namespace quorvik
