#include "script/runtime/record_fields.h"

#include <optional>
#include <string>

#include "core/descriptor/standard_terms.h"

namespace quorvik::script {

namespace {

// The user-field key that stands in for a keyword key of a property term, or none.
std::optional<RecordKey> userKeyFor(const RecordKey& key) {
    if (!key.isCode()) return std::nullopt;
    const terms::StandardTerm* term = terms::findByCode(key.codeValue(), terms::TermKind::Property);
    if (!term) return std::nullopt;
    return RecordKey::label(std::string(term->name));
}

}  // namespace

const Value* termUserField(const RecordObject& record, const RecordKey& key) {
    const std::optional<RecordKey> userKey = userKeyFor(key);
    return userKey ? record.find(*userKey) : nullptr;
}

}  // namespace quorvik::script
