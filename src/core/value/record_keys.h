// Record key operations shared by every reader of script records.
#pragma once

#include <optional>
#include <string>

#include "core/base/four_char_code.h"
#include "core/value/script_value.h"

namespace quorvik {

// The label under which the program reads a keyword field: the code's property term of the
// script language in lower case ("name" for 'pnam', "posix path" for 'psxp'), or none for a
// code the language names no property by. Scripts write {name:"x"} as readily as {|name|:"x"};
// to the program both are the field "name".
std::optional<std::string> keywordFieldLabel(FourCharCode code);

// A new record with each text key in Unicode lower case and each code key as it is.
// Records held as field values are converted the same way; lists are not entered, so
// records inside lists keep their keys. When two keys lower-case alike, the value of the
// later one in the record's order survives.
ScriptRecord lowercaseKeyDictionary(const ScriptRecord& record);

}  // namespace quorvik
