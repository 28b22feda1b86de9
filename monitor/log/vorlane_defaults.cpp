#include "monitor/log/vorlane_defaults.h"

#include <optional>
#include <utility>

#include <glib.h>

#include "core/file/user_folders.h"
#include "core/plist/property_list.h"
#include "platform/glib_handles.h"

namespace quorvik::vorlane {

namespace {

constexpr bool kRegisteredDefault = true;

// The option as the file holds it; none when there is no file or it lacks the key.
Result<std::optional<bool>> readOption(const std::string& path) {
    gchar* bytes = nullptr;
    gsize length = 0;
    platform::ErrorSlot error;
    if (!g_file_get_contents(path.c_str(), &bytes, &length, error.out())) {
        if (error.matches(G_FILE_ERROR, G_FILE_ERROR_NOENT)) return std::optional<bool>();
        return fail("cannot read " + path + ": " + error.message());
    }
    const platform::TextPointer contents{bytes};
    const Result<plist::Value> read = plist::readPropertyList(std::string_view(bytes, length));
    if (!read) return fail(path + " is no property list: " + read.error().message);
    const plist::Dictionary* defaults = read->asDictionary();
    if (!defaults) return fail(path + " holds no dictionary");
    const plist::Value* option = defaults->find(kDontPrintSameNotification);
    if (!option) return std::optional<bool>();
    if (const bool* flag = option->asBoolean()) return std::optional<bool>(*flag);
    if (const int64_t* number = option->asInteger()) return std::optional<bool>(*number != 0);
    if (const double* number = option->asReal()) return std::optional<bool>(*number != 0);
    return fail(path + ": " + std::string(kDontPrintSameNotification) +
                " is not a boolean; the default, true, applies");
}

}  // namespace

std::string VorlaneDefaults::defaultPath() {
    const std::string base = file::configHome();
    return (base.empty() ? std::string(".") : base) + "/quorvik/" +
           file::safeFileName(kVorlaneIdentifier) + ".plist";
}

VorlaneDefaults::VorlaneDefaults(std::string path, Warn warn)
    : path_(std::move(path)), warn_(std::move(warn)) {}

bool VorlaneDefaults::dontPrintSameNotification() {
    Result<std::optional<bool>> option = readOption(path_);
    if (!option) {
        warnOnce(std::move(option).error().message);
        return kRegisteredDefault;
    }
    lastProblem_.clear();
    return option->value_or(kRegisteredDefault);
}

void VorlaneDefaults::warnOnce(std::string message) {
    if (message == lastProblem_) return;
    lastProblem_ = std::move(message);
    if (warn_) warn_(lastProblem_);
}

}  // namespace quorvik::vorlane
