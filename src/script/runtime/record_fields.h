// Finding a record's field by its key.
//
// A keyword key of a property term ('pnam', written `name`) finds the record's keyword field,
// or, when the record has none, its user field labelled with the term (|name|): the program
// sends its records with user fields, and `name of r` reads them as `|name| of r` does. A
// user label finds only the field of that label.
#pragma once

#include <utility>

#include "script/runtime/value.h"

namespace quorvik::script {

// The user field that stands in for a term's keyword field; nullptr for a user label or a
// code that names no property term.
const Value* termUserField(const RecordObject& record, const RecordKey& key);

// Inline: every record field a script reads comes through here.
inline const Value* findRecordField(const RecordObject& record, const RecordKey& key) {
    if (const Value* field = record.find(key)) return field;
    return key.isCode() ? termUserField(record, key) : nullptr;
}

inline Value* findRecordField(RecordObject& record, const RecordKey& key) {
    return const_cast<Value*>(findRecordField(std::as_const(record), key));
}

}  // namespace quorvik::script
