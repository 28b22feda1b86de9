#include "program/result_record_interpreter.h"

#include <array>
#include <functional>

#include "core/descriptor/text_encoding.h"
#include "core/value/number_reading.h"
#include "core/value/record_keys.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"
#include "menubar/automatic_menu_items.h"
#include "menubar/html_text.h"
#include "menubar/image_sizing.h"
#include "program/result_keys.h"
#include "program/tamsell_app_delegate.h"

namespace quorvik::program {

namespace {

// One key's effect: the record's value under the key (never missing unless a key says it
// takes missing value) and the delegate it applies to.
struct KeyContext {
    TamsellAppDelegate& delegate;
    DelegateFields& fields;
    const ScriptRecord& record;
    // The status item image of this record was shown with priority: no title then.
    bool imageHasPriority = false;

    // "menubaritemlength": the length of a status item this record makes.
    const ScriptValue* length() const { return record.find("menubaritemlength"); }
    platform::StatusItem& statusItem() { return delegate.statusItemWithLength(length()); }
};
using ApplyKey = void (*)(KeyContext& context, const ScriptValue& value);

struct KeyStep {
    std::string_view key;
    ApplyKey apply;
    // What the key's absence does; most keys do nothing then.
    void (*applyAbsent)(KeyContext& context) = nullptr;
};

// Setters for the kinds of field, skipping a value of the wrong kind.
void setFlag(bool& field, const ScriptValue& value) {
    if (const auto integer = integerValueOf(value)) field = *integer != 0;
}
void setInt32(int32_t& field, const ScriptValue& value) {
    if (const auto integer = int32ValueOf(value)) field = *integer;
}
void setFloat(float& field, const ScriptValue& value) {
    if (const auto real = realValueOf(value)) field = float(*real);
}
void setText(std::optional<std::string>& field, const ScriptValue& value) {
    if (const std::string* text = value.text()) field = *text;
}
void setList(ScriptList& field, const ScriptValue& value) {
    if (const ScriptList* list = value.list()) field = *list;
}

// A text setting: a text as it is, a number as it reads; anything else (missing value, a
// list...) is not usable.
std::optional<std::string> textOf(const ScriptValue& value) {
    if (const std::string* text = value.text()) return *text;
    if (value.number()) return description(value);
    return std::nullopt;
}

// A status item image key: an empty text removes the image; a reference that names no
// picture changes nothing; a picture is shrunk to the limits. Answers the picture to show.
std::optional<platform::ImagePointer> statusItemImage(KeyContext& c, const ScriptValue& value,
                                                      int32_t maxWidth, int32_t maxHeight) {
    const std::string* reference = value.text();
    if (!reference) return std::nullopt;
    if (reference->empty()) return platform::ImagePointer();
    platform::ImagePointer image = c.delegate.imageFromReference(*reference);
    if (!image) return std::nullopt;
    menubar::setSizeWithMaxWidth(*image, float(maxWidth), float(maxHeight));
    return image;
}

void applyStatusItemImage(KeyContext& c, const ScriptValue& value) {
    const std::optional<platform::ImagePointer> image = statusItemImage(
        c, value, c.fields.menuBarItemImageMaxWidth, c.fields.menuBarItemImageMaxHeight);
    if (!image) return;
    if (!*image || !c.fields.priorityToMenuBarItemImage) {
        c.statusItem().setImage(*image);
        return;
    }
    // With priority the item is made anew, showing the image alone; it keeps its menu.
    platform::MenuPointer menu;
    if (platform::StatusItem* existing = c.delegate.statusItem()) {
        menu = existing->menu();
        c.delegate.removeStatusItem();
    }
    platform::StatusItem& item = c.statusItem();
    item.setImage(*image);
    if (menu) item.setMenu(menu);
    c.imageHasPriority = true;
}

// "doaftersec": {handler, sec, userinfo}. Seconds above 0 (re)start the handler's timer with
// the user info, or the whole request when it has none; 0, less or no number cancel it.
void applyAfterSecRequest(KeyContext& c, const ScriptValue& value) {
    const ScriptRecord* request = expectedRecord(value);
    if (!request || !request->find("handler") || !request->find("sec")) return;
    const std::string handler = triggers::handlerSuffixOf(*request);
    const double seconds = realValueOf(*request->find("sec")).value_or(0);
    if (!(seconds > 0)) {
        c.delegate.stopRunAfterSecTimer(handler);
        return;
    }
    const ScriptValue* userInfo = request->find("userinfo");
    c.delegate.setRunAfterSecRequest(handler, float(seconds), userInfo ? *userInfo : value);
    c.delegate.startRunAfterSecTimer(handler);
}

// "sendactionon": the event masks named by the list's texts (exact case).
uint64_t sendActionMask(const ScriptList& names) {
    struct Action {
        std::string_view name, maskName;
        uint64_t bit;
    };
    static constexpr std::array kActions = {
        Action{"LeftMouseUp", "NSLeftMouseUpMask", 0x4},
        Action{"LeftMouseDown", "NSLeftMouseDownMask", 0x2},
        Action{"LeftMouseDragged", "NSLeftMouseDraggedMask", 0x40},
        Action{"Periodic", "NSPeriodicMask", 0x10000},
    };
    uint64_t mask = 0;
    for (const ScriptValue& item : names) {
        const std::string* text = item.text();
        if (!text) continue;
        for (const Action& action : kActions) {
            if (*text == action.name || *text == action.maskName) mask |= action.bit;
        }
    }
    return mask;
}

constexpr auto kSteps = std::to_array<KeyStep>({
    {"savedict", [](KeyContext& c, const ScriptValue& v) { setFlag(c.fields.save_scriptVarDic, v); }},
    {"notificationpriority",
     [](KeyContext& c, const ScriptValue& v) {
         if (const std::string* text = v.text(); text && *text == "Growl") {
             c.fields.isPostFirstGrowl = true;
         }
     }},
    {"debuglog", [](KeyContext& c, const ScriptValue& v) { setFlag(c.fields.isDebugLog, v); }},
    {"replacestring",
     [](KeyContext& c, const ScriptValue& v) { setText(c.fields.serviceReplaceString, v); }},
    {"replacetext",
     [](KeyContext& c, const ScriptValue& v) { setText(c.fields.serviceReplaceString, v); }},
    {"quitaftersec",
     [](KeyContext& c, const ScriptValue& v) {
         const std::optional<double> seconds = realValueOf(v);
         if (!seconds || !(*seconds > 0)) return;
         c.fields.quitAfterSec = float(*seconds);
         c.delegate.stopQuitTimer();
         c.delegate.startQuitTimer();
     }},
    {"terminatecommand", [](KeyContext& c, const ScriptValue& v) { c.delegate.terminateCommand(v); }},
    {"didfinishloadforframedelay",
     [](KeyContext& c, const ScriptValue& v) { setFloat(c.fields.didFinishLoadForFrameDelay, v); }},
    {"result",
     [](KeyContext& c, const ScriptValue& v) { c.fields.handlerResult = v; },
     [](KeyContext& c) { c.fields.handlerResult.reset(); }},
    {"webviewnavigationaction",
     [](KeyContext& c, const ScriptValue& v) {
         const ScriptRecord* request = expectedRecord(v);
         if (!request) return;
         const ScriptValue* url = request->find("url");
         const ScriptValue* action = request->find("action");
         if (url && url->text() && action) c.fields.navigationActionResultDic[*url->text()] = *action;
     }},
    {"logapplescripterror",
     [](KeyContext& c, const ScriptValue& v) { setFlag(c.fields.isLogAppleScriptError, v); }},
    {"scnotificationlist",
     [](KeyContext& c, const ScriptValue& v) { c.delegate.setupSCNotification(v); }},
    {"runscnotificationhandler",
     [](KeyContext& c, const ScriptValue& v) { c.delegate.runSCNotificationHandler(v); }},
    {"fseventfolderlist",
     [](KeyContext& c, const ScriptValue& v) {
         if (const ScriptList* folders = v.list()) c.delegate.setupFSEvent(*folders);
     }},
    {"autosaveandrestorewindowframebyname",
     [](KeyContext& c, const ScriptValue& v) {
         setFlag(c.fields.autoFrameAutosaveNameAndFrameUsingNameByWindowName, v);
     }},
    {"quit",
     [](KeyContext& c, const ScriptValue& v) {
         if (integerValueOf(v).value_or(0) != 0) c.delegate.quit();
     }},
    {"init",
     [](KeyContext& c, const ScriptValue& v) {
         if (integerValueOf(v).value_or(0) == 0) return;
         c.delegate.platform().mainLoop().invokeAndWait([&] { c.delegate.runInitScript(); });
         c.delegate.quit();
     }},
    {"sendactionon",
     [](KeyContext& c, const ScriptValue& v) {
         if (const ScriptList* names = v.list()) c.fields.sendActionOnFlag = sendActionMask(*names);
     }},
    {"autoaddquitmenuitem",
     [](KeyContext& c, const ScriptValue& v) { setFlag(c.fields.isAddQuitMenuItem, v); }},
    {"autoaddlaunchautomaticallyonloginmenuitem",
     [](KeyContext& c, const ScriptValue& v) {
         setFlag(c.fields.isAddLaunchAutomaticallyOnLoginMenuItem, v);
     }},
    {"autoaddlaunchonloginmenuitem",
     [](KeyContext& c, const ScriptValue& v) {
         setFlag(c.fields.isAddLaunchAutomaticallyOnLoginMenuItem, v);
     }},
    {"autoaddquitmenuitemmenutype",
     [](KeyContext& c, const ScriptValue& v) { setList(c.fields.addQuitMenuItemMenuTypeArray, v); }},
    {"autoaddlaunchautomaticallyonloginmenuitemmenutype",
     [](KeyContext& c, const ScriptValue& v) {
         setList(c.fields.addLaunchAutomaticallyOnLoginMenuItemMenuTypeArray, v);
     }},
    {"autoaddlaunchonloginmenuitemmenutype",
     [](KeyContext& c, const ScriptValue& v) {
         setList(c.fields.addLaunchAutomaticallyOnLoginMenuItemMenuTypeArray, v);
     }},
    {"autoaddversionmenuitem",
     [](KeyContext& c, const ScriptValue& v) { setFlag(c.fields.isAddVersionMenuItem, v); }},
    {"autoaddversionmenuitemmenutype",
     [](KeyContext& c, const ScriptValue& v) { setList(c.fields.addVersionMenuItemTypeArray, v); }},
    {"menubaritemimagemaxwidth",
     [](KeyContext& c, const ScriptValue& v) { setInt32(c.fields.menuBarItemImageMaxWidth, v); }},
    {"menubaritemimagemaxheight",
     [](KeyContext& c, const ScriptValue& v) { setInt32(c.fields.menuBarItemImageMaxHeight, v); }},
    {"menubaritemalternateimagemaxwidth",
     [](KeyContext& c, const ScriptValue& v) {
         setInt32(c.fields.menuBarItemAlternateImageMaxWidth, v);
     }},
    {"menubaritemalternateimagemaxheight",
     [](KeyContext& c, const ScriptValue& v) {
         setInt32(c.fields.menuBarItemAlternateImageMaxHeight, v);
     }},
    {"removemenubaritem",
     [](KeyContext& c, const ScriptValue& v) {
         if (integerValueOf(v).value_or(0) != 0) c.delegate.removeStatusItem();
     }},
    {"menubaritelength",
     [](KeyContext& c, const ScriptValue& v) {
         if (platform::StatusItem* item = c.delegate.statusItem()) {
             item->setLength(menubar::StatusItemSlot::getMenuBarItemLength(&v));
         }
     }},
    {"prioritytomenubaritemimage",
     [](KeyContext& c, const ScriptValue& v) { setFlag(c.fields.priorityToMenuBarItemImage, v); }},
    {"menubaritemtooltip",
     [](KeyContext& c, const ScriptValue& v) {
         if (const auto text = textOf(v)) c.statusItem().setToolTip(*text);
     }},
    {"menubaritemimage", applyStatusItemImage},
    {"menubaritemalternateimage",
     [](KeyContext& c, const ScriptValue& v) {
         const std::optional<platform::ImagePointer> image =
             statusItemImage(c, v, c.fields.menuBarItemAlternateImageMaxWidth,
                             c.fields.menuBarItemAlternateImageMaxHeight);
         if (image) c.statusItem().setAlternateImage(*image);
     }},
    {"menubaritemtitle",
     [](KeyContext& c, const ScriptValue& v) {
         if (c.imageHasPriority) return;
         if (const auto text = textOf(v)) c.statusItem().setTitle(*text);
     }},
    {"menubaritemhtmltitle",
     [](KeyContext& c, const ScriptValue& v) {
         if (c.imageHasPriority) return;
         const auto html = textOf(v);
         if (!html) return;
         std::optional<std::string> baseURL;
         if (const ScriptValue* base = c.record.find("menubaritemhtmltitlebaseurl")) {
             baseURL = textOf(*base);
         }
         c.statusItem().setStyledTitle(menubar::styledTextFromHtml(*html, baseURL));
     }},
    {"menuitemlist",
     [](KeyContext& c, const ScriptValue& v) {
         const ScriptList* description = v.list();
         if (!description) return;
         if (description->empty()) {
             c.statusItem().setMenu(nullptr);
             return;
         }
         platform::MenuPointer menu =
             c.delegate.menuFromMenuRawTextArray(*description, menubar::kMenuType);
         c.statusItem().setMenu(std::move(menu));
     }},
    {"popupmenuitemlist",
     [](KeyContext& c, const ScriptValue& v) {
         const ScriptList* description = v.list();
         if (!description || description->empty()) return;
         platform::MenuPointer menu =
             c.delegate.menuFromMenuRawTextArray(*description, menubar::kPopupMenuType);
         c.statusItem().popUpMenu(std::move(menu));
     }},
    {"contextmenuitemlist",
     [](KeyContext& c, const ScriptValue& v) {
         const ScriptList* description = v.list();
         if (!description || description->empty()) return;
         c.delegate.showContextMenuSoon(
             c.delegate.menuFromMenuRawTextArray(*description, menubar::kContextMenuType));
     }},
    {"idlesec",
     [](KeyContext& c, const ScriptValue& v) {
         const std::optional<double> seconds = realValueOf(v);
         if (!seconds) return;
         c.fields.idleSec = float(*seconds);
         if (c.fields.idleSec > 0) {
             c.delegate.startIdleTimer();
         } else {
             c.delegate.stopIdleTimer();
         }
     }},
    {"doaftersec", applyAfterSecRequest},
    {"doattime",
     [](KeyContext& c, const ScriptValue& v) {
         if (const ScriptRecord* setting = expectedRecord(v)) c.delegate.startRunAtTimeTimer(*setting);
     }},
    {"canceldoattime",
     [](KeyContext& c, const ScriptValue& v) {
         if (const ScriptRecord* setting = expectedRecord(v)) c.delegate.stopRunAtTimeTimer(*setting);
     }},
    {"command",
     [](KeyContext& c, const ScriptValue& v) {
         if (const ScriptRecord* command = expectedRecord(v)) c.delegate.doCommand(*command);
     }},
    {"nsworkspacenotificationlist",
     [](KeyContext& c, const ScriptValue& v) {
         const ScriptList* names = v.list();
         if (names && !names->empty()) c.delegate.registerNSWorkspaceNotification(*names);
     }},
    {"nsdistributednotificationlist",
     [](KeyContext& c, const ScriptValue& v) {
         const ScriptList* names = v.list();
         if (names && !names->empty()) c.delegate.registerDistributedNotification(*names);
     }},
    {"eventlist",
     [](KeyContext& c, const ScriptValue& v) {
         const ScriptList* items = v.list();
         if (!items || items->empty()) return;
         std::vector<std::string> names;
         for (const ScriptValue& item : *items) {
             if (const std::string* name = item.text()) names.push_back(text::toLowerCase(*name));
         }
         c.delegate.switchboard().setEventList(names);
     }},
    {"hotkeylist",
     [](KeyContext& c, const ScriptValue& v) {
         if (const ScriptList* entries = v.list()) c.delegate.registerHotKey(*entries);
     }},
    {"removehotkeynamelist",
     [](KeyContext& c, const ScriptValue& v) {
         if (const ScriptList* names = v.list()) c.delegate.removeHotKey(*names);
     }},
});

}  // namespace

void ResultRecordInterpreter::handleAppleScriptResult(const Descriptor& result) {
    const std::optional<ScriptRecord> read = readAsRecord(result);
    if (!read) return;
    const ScriptRecord record = lowercaseKeyDictionary(*read);
    KeyContext context{delegate_, delegate_.fields(), record};
    for (const KeyStep& step : kSteps) {
        const ScriptValue* value = record.find(step.key);
        if (value) {
            step.apply(context, *value);
        } else if (step.applyAbsent) {
            step.applyAbsent(context);
        }
    }
}

std::vector<std::string_view> ResultRecordInterpreter::appliedKeys() {
    std::vector<std::string_view> keys;
    for (const KeyStep& step : kSteps)
        keys.push_back(step.key);
    return keys;
}

}  // namespace quorvik::program
