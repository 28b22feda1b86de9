// Storing values that may be absent. A command that builds an answer field by field stores
// an absent value as a substitute, so the script sees a placeholder rather than a hole.
//
// The two substitutes are process-wide settings: every command family builds answers with
// them, and the program sets both to missing value once at start-up. Until then an absent
// value is stored as Null. Set them only from the main thread.
#pragma once

#include <optional>

#include "core/value/script_value.h"

namespace quorvik {

// Stores the value under the key, or the record substitute when the value is absent.
void setObjectOrNull(ScriptRecord& record, RecordKey key, std::optional<ScriptValue> value);
void setObjectOrNull(ScriptRecord& record, std::string_view label,
                     std::optional<ScriptValue> value);

// Appends the value, or the list substitute when the value is absent.
void addObjectOrNull(ScriptList& list, std::optional<ScriptValue> value);

// Set the substitute for setObjectOrNull and for addObjectOrNull.
void setRecordNullSubstitute(ScriptValue substitute);
void setListNullSubstitute(ScriptValue substitute);

// Restores both substitutes for the lifetime of a scope (for tests and tools).
class ScopedNullSubstitutes {
  public:
    ScopedNullSubstitutes(ScriptValue recordSubstitute, ScriptValue listSubstitute);
    ~ScopedNullSubstitutes();
    ScopedNullSubstitutes(const ScopedNullSubstitutes&) = delete;
    ScopedNullSubstitutes& operator=(const ScopedNullSubstitutes&) = delete;

  private:
    ScriptValue savedRecordSubstitute_;
    ScriptValue savedListSubstitute_;
};

}  // namespace quorvik
