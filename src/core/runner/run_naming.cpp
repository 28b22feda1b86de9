#include "core/runner/run_naming.h"

#include "core/descriptor/text_encoding.h"

namespace quorvik::core {

namespace {

constexpr int32_t kNotHandled = -1708;
constexpr std::string_view kNotHandledText = "the appleevent was not handled by any handler";

bool isNameCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string cleanHandlerName(std::string_view name) {
    std::string cleaned;
    cleaned.reserve(name.size());
    bool inCharacter = false;  // within the continuation bytes of a UTF-8 sequence
    for (const char byte : name) {
        const auto c = static_cast<unsigned char>(byte);
        const bool continuation = (c & 0xC0) == 0x80;
        if (continuation && inCharacter) continue;
        inCharacter = c >= 0x80;
        cleaned += isNameCharacter(c) ? byte : '_';
    }
    return cleaned;
}

bool isMissingHandlerError(int32_t number, std::string_view message) {
    return number == kNotHandled &&
           text::toLowerCase(message).find(kNotHandledText) != std::string::npos;
}

std::string scriptErrorLogLine(int32_t number, std::string_view applicationName,
                               std::string_view handlerName, std::string_view message) {
    // "Hanlder" is spelled so in the line that log readers look for.
    return "AppleScript Error No." + std::to_string(number) + " : AppName '" +
           std::string(applicationName) + "' : Hanlder '" + std::string(handlerName) +
           "' : " + std::string(message);
}

}  // namespace quorvik::core
