#include "webview/window_record.h"

#include <string_view>

#include "core/value/number_reading.h"
#include "core/value/record_keys.h"
#include "webview/window_frame.h"
#include "webview/window_style.h"

namespace quorvik::webview {

namespace {

// A flag is set when its integer reading is not 0; values with no number are no flag.
std::optional<bool> flagAt(const ScriptRecord& record, std::string_view key) {
    const ScriptValue* value = record.find(key);
    if (value == nullptr) return std::nullopt;
    const std::optional<int64_t> integer = integerValueOf(*value);
    if (!integer) return std::nullopt;
    return *integer != 0;
}

std::optional<bool> flagAt(const ScriptRecord& record, std::string_view key,
                           std::string_view fallbackKey) {
    return record.find(key) ? flagAt(record, key) : flagAt(record, fallbackKey);
}

std::optional<double> realAt(const ScriptRecord& record, std::string_view key) {
    const ScriptValue* value = record.find(key);
    return value ? realValueOf(*value) : std::nullopt;
}

std::optional<std::string> textAt(const ScriptRecord& record, std::string_view key) {
    const ScriptValue* value = record.find(key);
    if (value == nullptr || value->text() == nullptr) return std::nullopt;
    return *value->text();
}

void readAppearance(const ScriptRecord& record, bool created, WindowChanges& changes) {
    if (const ScriptValue* styles = record.find("stylelist"); styles && styles->list())
        changes.styleMask = styleMaskOf(*styles->list());
    else if (created)
        changes.styleMask = kDefaultStyle;

    if (const ScriptValue* level = record.find("level"))
        changes.level = levelOf(*level, record.find("levelplus"));
    else if (created)
        changes.level = kStatusLevel;

    changes.hasShadow = flagAt(record, "hasshadow", "shadow");
    changes.alpha = record.find("alpha") ? realAt(record, "alpha") : realAt(record, "alphavalue");
    if (changes.alpha && *changes.alpha != 1.0) changes.opaque = false;
}

void readBehaviour(const ScriptRecord& record, bool created, WindowChanges& changes) {
    WebPreferenceChanges& preferences = changes.webPreferences;
    preferences.loadsImagesAutomatically = flagAt(record, "loadsimagesautomatically");
    preferences.pluginsEnabled = flagAt(record, "pluginsenabled");
    preferences.javaEnabled = flagAt(record, "javaenabled");
    preferences.allowsAnimatedImages = flagAt(record, "allowsanimatedimages");
    preferences.allowsAnimatedImageLooping = flagAt(record, "allowsanimatedimagelooping");

    changes.ignoresMouseEvents = flagAt(record, "ignoresmouseevents");
    changes.hidesOnDeactivate = flagAt(record, "hidesondeactivate");
    if (created && !changes.hidesOnDeactivate) changes.hidesOnDeactivate = false;
    changes.canHide = flagAt(record, "canhide");
    if (created && !changes.canHide) changes.canHide = false;
    if (const std::optional<bool> opaque = flagAt(record, "opaque")) changes.opaque = opaque;
    changes.drawsBackground = flagAt(record, "drawsbackground");
    if (changes.drawsBackground) changes.opaque = *changes.drawsBackground;
    changes.shouldCloseWithWindow = flagAt(record, "shouldclosewithwindow");
    changes.allowsScrolling = flagAt(record, "allowsscrolling");
}

void readFrame(const ScriptRecord& record, const WindowContext& context, bool created,
               WindowChanges& changes) {
    std::optional<std::string> savedName;
    if (context.autosaveFramesByWindowName)
        savedName = changes.name;
    else
        savedName = textAt(record, "frameusingname");
    if (savedName && context.savedFrame) changes.restoredFrame = context.savedFrame(*savedName);

    if (context.autosaveFramesByWindowName)
        changes.frameAutosaveName = changes.name;
    else
        changes.frameAutosaveName = textAt(record, "frameautosavename");

    const platform::Rect current = changes.restoredFrame.value_or(context.currentFrame);
    const FrameInputs inputs{current, context.titleBarHeight, context.mainScreenHeight,
                             context.mouse, created && !changes.restoredFrame};
    const platform::Rect frame = windowFrameOf(record, inputs);
    if (frame != current) changes.frame = frame;
}

std::optional<ContentLoad> contentOf(const ScriptRecord& record, const WindowContext& context) {
    if (const std::optional<std::string> url = textAt(record, "url")) {
        if (std::optional<std::string> parsed = urlOfText(*url, context.homeFolder))
            return LoadUrl{std::move(*parsed)};
    }
    const std::optional<std::string> html = textAt(record, "html");
    if (!html) return std::nullopt;
    std::optional<std::string> baseUrl;
    if (const std::optional<std::string> base = textAt(record, "baseurl"))
        baseUrl = urlOfText(*base, context.homeFolder);
    return LoadHtml{*html, std::move(baseUrl)};
}

}  // namespace

WindowChanges readWindowRecord(const ScriptRecord& original, const WindowContext& context) {
    const ScriptRecord record = lowercaseKeyDictionary(original);
    WindowChanges changes;
    const std::optional<std::string> name = textAt(record, "name");
    if (!name || name->empty()) return changes;
    changes.name = *name;
    if (flagAt(record, "delete").value_or(false)) {
        changes.action = WindowAction::Delete;
        return changes;
    }
    changes.action = WindowAction::Update;
    const bool created = !context.windowExists;
    changes.createWindow = created;

    readAppearance(record, created, changes);
    readBehaviour(record, created, changes);
    readFrame(record, context, created, changes);

    changes.title = textAt(record, "title");
    changes.representedFilename = textAt(record, "representedfilename");
    changes.representedUrl = textAt(record, "representedurl");
    changes.content = contentOf(record, context);

    changes.onLoadJavaScript = textAt(record, "onloadjavascript");
    changes.onLoadJavaScriptDelay = realAt(record, "onloadjavascriptdelay");
    changes.javaScriptHandler = textAt(record, "javascripthandler");
    changes.javaScript = textAt(record, "javascript");

    changes.acceptsFirstMouse = flagAt(record, "acceptsfirstmouse");
    changes.visible = flagAt(record, "visible");
    changes.activate = flagAt(record, "activate").value_or(false);
    return changes;
}

}  // namespace quorvik::webview
