#include "app/service_tool.h"

#include <filesystem>
#include <iostream>
#include <iterator>

#include "core/bundle/bundle.h"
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
    std::string identifier;
    size_t next = 0;
    if (arguments.size() >= 2 && arguments[0] == "--app") {
        identifier = arguments[1];
        next = 2;
    } else if (!arguments.empty() && !arguments[0].starts_with("--")) {
        Result<core::Bundle> bundle = core::readBundle(arguments[0]);
        if (!bundle) {
            std::cerr << "quorvik service: " << bundle.error().message << "\n";
            return 1;
        }
        identifier = bundle->identifier;
        next = 1;
    }
    if (identifier.empty() || next >= arguments.size()) {
        std::cerr << kUsage;
        return 2;
    }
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
