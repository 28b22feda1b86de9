// The values of a signal's arguments as text that reads at a glance on one line:
//
//   text, object path, signature   bare when made of ASCII letters, digits and "_.-/:"
//                                  only ("x", "/org/example/Thing", ":1.42"), else in
//                                  double quotes with C escapes ("hello world", "a{sv}")
//   boolean                        true, false
//   integer, byte, handle          decimal: 3, -7, 255
//   double                         the shortest decimal that reads back: 2.5, 0.1, 1e+100
//   byte array                     hexadecimal between angle brackets: <48690a>
//   dictionary                     { key = value; key = value; }, "{ }" when empty
//   other array, tuple             ( value, value ), "( )" when empty
//   variant                        the value inside
//   maybe                          the value, or (null) for nothing
#pragma once

#include <string>
#include <string_view>

typedef struct _GVariant GVariant;

namespace quorvik::vorlane {

std::string valueText(GVariant* value);

// A text (a value, or a dictionary's key) as valueText writes it.
std::string textAsWritten(std::string_view text);

}  // namespace quorvik::vorlane
