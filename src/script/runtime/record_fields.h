// Finding a record's field by its key.
//
// A keyword key of a property term ('pnam', written `name`) finds the record's keyword field,
// or, when the record has none, its user field labelled with the term (|name|): the program
// sends its records with user fields, and `name of r` reads them as `|name| of r` does. A
// user label finds only the field of that label.
#pragma once

#include "script/runtime/value.h"

namespace quorvik::script {

const Value* findRecordField(const RecordObject& record, const RecordKey& key);
Value* findRecordField(RecordObject& record, const RecordKey& key);

}  // namespace quorvik::script
