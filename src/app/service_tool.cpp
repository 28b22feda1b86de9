#include "app/service_tool.h"

#include <filesystem>
#include <iostream>
#include <iterator>

#include "app/running_program_address.h"
#include "platform/application_instance.h"

namespace quorvik::app {

namespace {

constexpr std::string_view kUsage =
    "usage: quorvik service (BUNDLE | --app IDENTIFIER) --text [TEXT]\n"
    "       quorvik service (BUNDLE | --app IDENTIFIER) --files PATH...\n"
    "       quorvik service (BUNDLE | --app IDENTIFIER) --url URL\n"
    "       quorvik service (BUNDLE | --app IDENTIFIER) --empty\n"
    "\n"
    "Hands a service request to the running program: its script's doTextService,\n"
    "doFileService, doOpenURL or doService handler runs. --text without TEXT reads the text\n"
    "from standard input. When the script gives a replacement text, it is written to\n"
    "standard output as it is (without a line break added), so that a desktop shortcut can\n"
    "replace the selection with it.\n";

std::string absolute(std::string_view path) {
    std::error_code error;
    const std::filesystem::path made = std::filesystem::absolute(path, error);
    return error ? std::string(path) : made.string();
}

}  // namespace

int runServiceTool(std::span<const std::string_view> arguments) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    Result<RunningProgramAddress> address = runningProgramAddress(arguments);
    if (!address && !address.error().message.empty()) {
        std::cerr << "quorvik service: " << address.error().message << "\n";
        return 1;
    }
    if (!address || address->argumentsUsed >= arguments.size()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& identifier = address->identifier;
    const size_t next = address->argumentsUsed;
    const std::string_view kind = arguments[next];
    const auto rest = arguments.subspan(next + 1);
    platform::ServiceRequest request;
    if (kind == "--text" && rest.size() <= 1) {
        request.text = rest.empty() ? std::string(std::istreambuf_iterator<char>(std::cin), {})
                                    : std::string(rest[0]);
    } else if (kind == "--files" && !rest.empty()) {
        request.fileNames.emplace();
        for (std::string_view path : rest)
            request.fileNames->push_back(absolute(path));
    } else if (kind == "--url" && rest.size() == 1) {
        request.url = std::string(rest[0]);
    } else if (kind != "--empty" || !rest.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    Result<std::optional<std::string>> answer =
        platform::ApplicationInstance::requestService(identifier, request);
    if (!answer) {
        std::cerr << "quorvik service: " << answer.error().message << "\n";
        return 1;
    }
    if (*answer) std::cout << **answer << std::flush;
    return 0;
}

}  // namespace quorvik::app
