#include "commands/application_records.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include <unistd.h>

#include "commands/modifier_key_list.h"
#include "commands/path_strings.h"
#include "core/value/number_reading.h"

namespace quorvik::commands {

namespace {

ScriptValue wholeNumber(double coordinate) {
    return ScriptValue::ofInteger(truncatedInt32(coordinate));
}

// A 32-bit integer when the value fits, so that scripts get the usual integer kind.
ScriptValue integerOrInt64(int64_t value) {
    if (value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
        return ScriptValue::ofInteger(static_cast<int32_t>(value));
    }
    return ScriptValue::ofInt64(value);
}

ScriptValue textOrMissing(const std::optional<std::string>& text) {
    return text ? ScriptValue::ofText(*text) : ScriptValue::missingValue();
}

ScriptValue flag(bool on) {
    return ScriptValue::ofInteger(on ? 1 : 0);
}

bool isUnreservedOrSlash(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/';
}

// Where the application lives; an empty path says nothing, so it counts as none.
std::optional<std::string> bundlePathOf(const platform::RunningApplication& application) {
    if (!application.bundlePath || application.bundlePath->empty()) return std::nullopt;
    return application.bundlePath;
}

std::optional<std::string> bundleNameOf(const platform::RunningApplication& application) {
    const auto path = bundlePathOf(application);
    if (!path) return std::nullopt;
    return deletingPathExtension(paths::lastPathComponent(*path));
}

void addApplicationFields(ScriptRecord& record, const platform::RunningApplication& application) {
    const auto path = bundlePathOf(application);
    const auto fileName =
        path ? std::optional<std::string>(paths::lastPathComponent(*path)) : std::nullopt;
    const auto bundleName =
        fileName ? std::optional<std::string>(deletingPathExtension(*fileName)) : std::nullopt;
    const bool hasDisplayName = application.localizedName && !application.localizedName->empty();

    record.set("localizedName",
               textOrMissing(hasDisplayName ? application.localizedName : bundleName));
    record.set("bundleIdentifier", textOrMissing(application.bundleIdentifier));
    record.set("processIdentifier", integerOrInt64(application.processIdentifier));
    record.set("path", textOrMissing(path));
    record.set("url", path ? ScriptValue::ofText(fileURLText(*path)) : ScriptValue::missingValue());
    record.set("fileName", textOrMissing(fileName));
    record.set("fileNameWithoutExtention", textOrMissing(bundleName));
    record.set("name", textOrMissing(bundleName));
}

ScriptRecord windowRecord(const ProgramWindows::Window& window) {
    ScriptRecord record;
    record.set("x", wholeNumber(window.frame.x));
    record.set("y", wholeNumber(window.frame.y));
    record.set("width", wholeNumber(window.frame.width));
    record.set("height", wholeNumber(window.frame.height));
    record.set("visible", flag(window.visible));
    record.set("name", ScriptValue::ofText(window.name));
    return record;
}

ScriptList textList(const std::vector<std::string>& texts) {
    ScriptList list;
    list.reserve(texts.size());
    for (const std::string& text : texts)
        list.push_back(ScriptValue::ofText(text));
    return list;
}

// The system's figures, or missing value when it cannot tell.
ScriptValue processorCount() {
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? integerOrInt64(count) : ScriptValue::missingValue();
}

ScriptValue physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return ScriptValue::missingValue();
    int64_t bytes = 0;
    if (__builtin_mul_overflow(int64_t(pages), int64_t(pageSize), &bytes)) {
        bytes = std::numeric_limits<int64_t>::max();
    }
    return ScriptValue::ofInt64(bytes);
}

}  // namespace

std::string deletingPathExtension(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == fileName.size()) {
        return std::string(fileName);
    }
    return std::string(fileName.substr(0, dot));
}

std::string fileURLText(std::string_view path) {
    std::filesystem::path fullPath(path);
    std::error_code error;
    if (fullPath.is_relative()) {
        const auto absolute = std::filesystem::absolute(fullPath, error);
        if (!error) fullPath = absolute;
    }
    std::string native = fullPath.string();
    if (!native.ends_with('/') && std::filesystem::is_directory(fullPath, error)) native += '/';

    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + native.size());
    for (const char character : native) {
        const auto byte = static_cast<unsigned char>(character);
        if (isUnreservedOrSlash(byte)) {
            url += character;
        } else {
            url += '%';
            url += kHexDigits[byte >> 4];
            url += kHexDigits[byte & 0x0F];
        }
    }
    return url;
}

ScriptRecord applicationRecord(const std::optional<platform::RunningApplication>& application,
                               const ScriptList& screenList, const platform::InputState& input) {
    ScriptRecord record;
    if (application) addApplicationFields(record, *application);
    const platform::Point pointer = input.pointerLocation();
    record.set("cursorX", wholeNumber(pointer.x));
    record.set("cursorY", wholeNumber(pointer.y));
    record.set("mouseX", wholeNumber(pointer.x));
    record.set("mouseY", wholeNumber(pointer.y));
    record.set("screenList", ScriptValue::ofList(screenList));
    record.set("modifierKeyList", ScriptValue::ofList(getModsArray(input.modifierState())));
    return record;
}

std::optional<platform::RunningApplication> activeApplication(
    const platform::Workspace& workspace) {
    for (platform::RunningApplication& application : workspace.runningApplications()) {
        if (application.active) return std::move(application);
    }
    return std::nullopt;
}

std::vector<platform::RunningApplication> runningApplicationsWithName(
    const platform::Workspace& workspace, std::string_view name) {
    std::vector<platform::RunningApplication> found;
    for (platform::RunningApplication& application : workspace.runningApplications()) {
        if (application.localizedName == name || bundleNameOf(application) == name) {
            found.push_back(std::move(application));
        }
    }
    return found;
}

std::vector<platform::RunningApplication> runningApplicationsWithNameOrBundleIdentifier(
    const platform::Workspace& workspace, std::string_view text) {
    std::vector<platform::RunningApplication> found;
    for (platform::RunningApplication& application : workspace.runningApplications()) {
        if (application.bundleIdentifier == text) found.push_back(std::move(application));
    }
    if (!found.empty()) return found;
    return runningApplicationsWithName(workspace, text);
}

void CurrentAppInfo::refresh(const ProgramWindows& windows, const ProgramFacts& facts) {
    record_.set("mainWindowName", textOrMissing(windows.mainWindowName));
    record_.set("keyWindowName", textOrMissing(windows.keyWindowName));
    ScriptRecord byName;
    ScriptList names;
    names.reserve(windows.windows.size());
    for (const ProgramWindows::Window& window : windows.windows) {
        byName.set(window.name, ScriptValue::ofRecord(windowRecord(window)));
        names.push_back(ScriptValue::ofText(window.name));
    }
    record_.set("allWebViewWindowRecord", ScriptValue::ofRecord(std::move(byName)));
    record_.set("allWebViewWindowNameList", ScriptValue::ofList(std::move(names)));
    record_.set("menuBarItemVisible", flag(windows.menuBarItemVisible));

    if (record_.find("scriptPath")) return;
    record_.set("scriptPath", ScriptValue::ofText(facts.scriptPath));
    record_.set("resourcesFolderPath", ScriptValue::ofText(facts.resourcesFolderPath));
    record_.set("scriptsFolderPath", ScriptValue::ofText(facts.scriptsFolderPath));
    record_.set("URLSchemeList", ScriptValue::ofList(textList(facts.urlSchemes)));
    record_.set("processorCount", processorCount());
    record_.set("physicalMemory", physicalMemory());
}

}  // namespace quorvik::commands
