#include "triggers/open_requests.h"

#include <filesystem>

#include "core/value/value_conversion.h"

namespace quorvik::triggers {

namespace fs = std::filesystem;

bool isPackage(const std::string& path) {
    std::error_code error;
    if (!fs::is_directory(path, error)) return false;
    fs::path folder(path);
    if (!folder.has_filename()) folder = folder.parent_path();  // "Name.app/"
    return folder.extension() == ".app" ||
           fs::is_regular_file(folder / "Contents" / "Info.plist", error);
}

ScriptList correctPath(const std::vector<std::string>& paths) {
    ScriptList corrected;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) continue;
        if (fs::is_directory(status) && !isPackage(path) && !path.ends_with('/')) {
            corrected.push_back(ScriptValue::ofText(path + "/"));
        } else {
            corrected.push_back(ScriptValue::ofText(path));
        }
    }
    return corrected;
}

OpenRequests::OpenRequests(core::RunHandler run, int64_t& runServiceCount,
                           const std::optional<std::string>& serviceReplaceString)
    : run_(std::move(run)),
      runServiceCount_(runServiceCount),
      serviceReplaceString_(serviceReplaceString) {}

void OpenRequests::application_openFiles(const std::vector<std::string>& paths) {
    run_("doOpenFile", {ScriptValue::ofList(correctPath(paths))});
    ++runServiceCount_;
}

void OpenRequests::handleAppleEvent_getURL(const AppleEvent& event, AppleEvent&) {
    const Descriptor* input = event.directParameter();
    const std::optional<ScriptValue> url = input ? readAsValue(*input) : std::nullopt;
    if (url && url->text()) run_("doOpenURL", {*url});
    ++runServiceCount_;
}

std::optional<std::string> OpenRequests::doService(const ServicePasteboard& pasteboard) {
    if (pasteboard.fileNames) {
        run_("doFileService", {ScriptValue::ofList(correctPath(*pasteboard.fileNames))});
    } else if (pasteboard.text) {
        run_("doTextService", {ScriptValue::ofText(*pasteboard.text)});
    } else if (pasteboard.url) {
        run_("doOpenURL", {ScriptValue::ofText(*pasteboard.url)});
    } else {
        run_("doService", {});
    }
    ++runServiceCount_;
    return serviceReplaceString_;
}

void OpenRequests::addCommands(core::CommandOperations& operations) {
    operations["handleAppleEvent_getURL"] = [this](const AppleEvent& event, AppleEvent& reply) {
        handleAppleEvent_getURL(event, reply);
    };
}

}  // namespace quorvik::triggers
