// The class of a value, as `class of` answers it and as coercions and class-filtered
// elements test it.
#pragma once

#include "core/base/four_char_code.h"
#include "script/runtime/value.h"

namespace quorvik::script {

// Class codes the operations name.
namespace class_code {
inline constexpr FourCharCode kBoolean = "bool"_4cc;
inline constexpr FourCharCode kInteger = "long"_4cc;
inline constexpr FourCharCode kReal = "doub"_4cc;
inline constexpr FourCharCode kNumber = "nmbr"_4cc;
inline constexpr FourCharCode kText = "ctxt"_4cc;
inline constexpr FourCharCode kString = "TEXT"_4cc;
inline constexpr FourCharCode kUnicodeText = "utxt"_4cc;
inline constexpr FourCharCode kCharacter = "cha "_4cc;
inline constexpr FourCharCode kList = "list"_4cc;
inline constexpr FourCharCode kRecord = "reco"_4cc;
inline constexpr FourCharCode kDate = "ldt "_4cc;
inline constexpr FourCharCode kClass = "type"_4cc;
inline constexpr FourCharCode kConstant = "enum"_4cc;
inline constexpr FourCharCode kMissingValue = "msng"_4cc;
inline constexpr FourCharCode kNull = "null"_4cc;
inline constexpr FourCharCode kScript = "scpt"_4cc;
inline constexpr FourCharCode kReference = "obj "_4cc;
inline constexpr FourCharCode kHandler = "hand"_4cc;
inline constexpr FourCharCode kAnything = "****"_4cc;
inline constexpr FourCharCode kItem = "cobj"_4cc;
}  // namespace class_code

// The record field that replaces a record's class ({class:"x"}).
inline constexpr FourCharCode kClassProperty = "pcls"_4cc;

// text, string and Unicode text: one class since the language went Unicode.
bool isTextClass(FourCharCode type);

// `class of value`: 'long', 'ctxt', 'list'...; a record's own class field when it has one.
// A value with no value (Nothing) has no class and answers 'msng'.
FourCharCode classOf(const Value& value);

// True when the value already is of the class: its class, a synonym of it (string for
// text), number for integers and reals, anything ('****') for every value.
bool isOfClass(const Value& value, FourCharCode type);

}  // namespace quorvik::script
