#include "core/value/null_substitutes.h"

namespace quorvik {

namespace {

struct Substitutes {
    ScriptValue forRecords;
    ScriptValue forLists;
};

Substitutes& substitutes() {
    static Substitutes instance;  // both Null until start-up sets them
    return instance;
}

}  // namespace

void setObjectOrNull(ScriptRecord& record, RecordKey key, std::optional<ScriptValue> value) {
    record.set(std::move(key), value ? std::move(*value) : substitutes().forRecords);
}

void setObjectOrNull(ScriptRecord& record, std::string_view label,
                     std::optional<ScriptValue> value) {
    setObjectOrNull(record, RecordKey::label(std::string(label)), std::move(value));
}

void addObjectOrNull(ScriptList& list, std::optional<ScriptValue> value) {
    list.push_back(value ? std::move(*value) : substitutes().forLists);
}

void setRecordNullSubstitute(ScriptValue substitute) {
    substitutes().forRecords = std::move(substitute);
}

void setListNullSubstitute(ScriptValue substitute) {
    substitutes().forLists = std::move(substitute);
}

ScopedNullSubstitutes::ScopedNullSubstitutes(ScriptValue recordSubstitute,
                                             ScriptValue listSubstitute)
    : savedRecordSubstitute_(substitutes().forRecords),
      savedListSubstitute_(substitutes().forLists) {
    setRecordNullSubstitute(std::move(recordSubstitute));
    setListNullSubstitute(std::move(listSubstitute));
}

ScopedNullSubstitutes::~ScopedNullSubstitutes() {
    setRecordNullSubstitute(std::move(savedRecordSubstitute_));
    setListNullSubstitute(std::move(savedListSubstitute_));
}

}  // namespace quorvik
