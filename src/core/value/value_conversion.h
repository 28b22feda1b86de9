// The two conversions between descriptors and ScriptValues, and the four ways in which the
// program reads a descriptor it receives. A conversion that fails gives no value; each
// caller decides what that means (most skip a setting or leave a reply empty).
#pragma once

#include <optional>
#include <string>

#include "core/descriptor/descriptor.h"
#include "core/value/script_value.h"

namespace quorvik {

// Read as a value: text types to Text; 'bool', 'true', 'fals' and the number types to a
// Number of the matching kind; 'list' to List; 'reco' to Record; 'type', 'enum', 'keyw',
// 'sign' to Constant; 'null' to Null; any other type to the Text of its coercion to text.
std::optional<ScriptValue> readAsValue(const Descriptor& descriptor);

// Read as a list: a non-empty list or record gives its items (a record of user fields gives
// one item, the list of labels and values); anything else is first coerced to a list, so a
// single value becomes a one-item list. No value when any item has none.
std::optional<ScriptList> readAsList(const Descriptor& descriptor);

// Read as a record: the user fields of its list 'usrf', taken in pairs (label, value), and
// its keyword fields. A keyword field of a property term of the script language is read as
// the user field named by the term in lower case ('pnam' as "name", 'psxp' as "posix path"),
// unless a user field of that name (in any letter case) is there too, which wins; any other
// keyword field is keyed by its code. A user field, or a field read as one, that has no value
// makes the record read as empty; another keyword field without one gives no value. A
// descriptor that is not a record, or an empty list, gives an empty record; a non-empty list
// gives no value.
std::optional<ScriptRecord> readAsRecord(const Descriptor& descriptor);

// A value where a record is expected: its record, or an empty record for an empty list (a
// script has no other way to write an empty record); nullptr for any other value.
const ScriptRecord* expectedRecord(const ScriptValue& value);

// Read as text: the coercion of the descriptor to text.
std::optional<std::string> readAsText(const Descriptor& descriptor);

// Send: Text as 'utxt'; a Number by its storage kind (Boolean and Int16 as 'shor', Int32 as
// 'long', UInt32 as 'magn', Int64 as 'comp', Float32 as 'sing', Float64 as 'doub'); a List
// item by item; a Record's code keys as keyword fields and its text keys as one user-field
// list 'usrf' after them, and an empty one as an empty record; a Constant as 'type'; Null as
// 'null'. No value for a record with the code key 'usrf', a number that does not fit its
// type, or a list or record holding a value that cannot be sent.
std::optional<Descriptor> sendValue(const ScriptValue& value);
std::optional<Descriptor> sendRecord(const ScriptRecord& record);
std::optional<Descriptor> sendList(const ScriptList& list);

// A 'null' descriptor without data.
Descriptor descriptorWithNull();

}  // namespace quorvik
