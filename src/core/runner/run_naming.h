// The small rules of a handler run that the runner applies around the script: the cleaning
// of handler names, how a missing handler shows in an error, and the error log line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvik::core {

// Every character that is not an ASCII letter, an ASCII digit or "_" becomes one "_" (a
// character beyond ASCII, whatever its UTF-8 length, too), so that any event or menu text
// names a handler.
std::string cleanHandlerName(std::string_view name);

// Whether a failed run failed because the script has no such handler: error -1708 with a
// message that contains, ignoring case, "the AppleEvent was not handled by any handler".
bool isMissingHandlerError(int32_t number, std::string_view message);

// The system log line of a failed run:
// "AppleScript Error No.<number> : AppName '<app>' : Hanlder '<handler>' : <message>".
std::string scriptErrorLogLine(int32_t number, std::string_view applicationName,
                               std::string_view handlerName, std::string_view message);

}  // namespace quorvik::core
