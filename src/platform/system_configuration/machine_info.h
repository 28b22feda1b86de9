// /etc/machine-info (machine-info(5)): the machine's pretty host name, the one people read,
// as systemd-hostnamed keeps it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvik::platform::system_configuration {

// PRETTY_HOSTNAME of the file's text: environment-style "KEY=VALUE" lines, the value bare
// or in single or double quotes (a backslash takes the next character as it is, except in
// single quotes); "#" and ";" start comment lines. None when it is not set or empty.
std::optional<std::string> prettyHostNameOf(std::string_view machineInfo);

}  // namespace quorvik::platform::system_configuration
