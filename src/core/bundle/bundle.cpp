#include "core/bundle/bundle.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/plist/property_list.h"

namespace quorvik::core {

namespace fs = std::filesystem;

namespace {

const std::string* stringAt(const plist::Dictionary& dictionary, std::string_view key) {
    const plist::Value* value = dictionary.find(key);
    return value ? value->asString() : nullptr;
}

// The strings of an array of dictionaries' arrays: every entry[key][i] that is a string.
std::vector<std::string> nestedStrings(const plist::Dictionary& info, std::string_view outer,
                                       std::string_view inner) {
    std::vector<std::string> strings;
    const plist::Value* list = info.find(outer);
    if (!list || !list->asArray()) return strings;
    for (const plist::Value& entry : *list->asArray()) {
        const plist::Dictionary* fields = entry.asDictionary();
        const plist::Value* values = fields ? fields->find(inner) : nullptr;
        if (!values || !values->asArray()) continue;
        for (const plist::Value& value : *values->asArray()) {
            if (const std::string* text = value.asString()) strings.push_back(*text);
        }
    }
    return strings;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return std::move(contents).str();
}

}  // namespace

std::string identifierForName(std::string_view name) {
    std::string identifier = "org.quorvik.";
    for (char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        identifier += plain ? c : '-';
    }
    if (name.empty()) identifier += "program";
    return identifier;
}

Result<Bundle> readBundle(std::string_view path) {
    std::error_code error;
    fs::path folder = fs::absolute(fs::path(path), error).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    if (!fs::is_directory(folder, error)) return fail(std::string(path) + " is no bundle folder");
    const fs::path infoPath = folder / "Contents" / "Info.plist";
    const std::optional<std::string> bytes = readFile(infoPath);
    if (!bytes) return fail("cannot read " + infoPath.string());
    Result<plist::Value> read = plist::readPropertyList(*bytes);
    if (!read) return fail(infoPath.string() + ": " + read.error().message);
    const plist::Dictionary* info = read->asDictionary();
    if (!info) return fail(infoPath.string() + ": the property list is no dictionary");

    Bundle bundle;
    bundle.path = folder.string();
    std::string folderName = folder.filename().string();
    if (folderName.ends_with(".app")) folderName.resize(folderName.size() - 4);
    const std::string* name = stringAt(*info, "CFBundleName");
    bundle.name = name && !name->empty() ? *name : folderName;
    const std::string* identifier = stringAt(*info, "CFBundleIdentifier");
    bundle.identifier =
        identifier && !identifier->empty() ? *identifier : identifierForName(bundle.name);
    if (const std::string* version = stringAt(*info, "CFBundleShortVersionString")) {
        bundle.version = *version;
    }
    bundle.urlSchemes = nestedStrings(*info, "CFBundleURLTypes", "CFBundleURLSchemes");
    bundle.documentMimeTypes =
        nestedStrings(*info, "CFBundleDocumentTypes", "CFBundleTypeMIMETypes");
    return bundle;
}

std::optional<std::string> bundleOfExecutable(std::string_view executablePath) {
    const fs::path contents = fs::path(executablePath).parent_path().parent_path();
    if (contents.filename() != "Contents") return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(contents / "Info.plist", error)) return std::nullopt;
    return contents.parent_path().string();
}

}  // namespace quorvik::core
