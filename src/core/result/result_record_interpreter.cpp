#include "core/result/result_record_interpreter.h"

#include <array>
#include <functional>

#include "core/delegate/tamsell_app_delegate.h"
#include "core/descriptor/text_encoding.h"
#include "core/result/result_keys.h"
#include "core/value/number_reading.h"
#include "core/value/record_keys.h"
#include "core/value/value_conversion.h"

namespace quorvik::core {

namespace {

// One key's effect: the record's value under the key (never missing unless a key says it
// takes missing value) and the delegate it applies to.
struct KeyContext {
    TamsellAppDelegate& delegate;
    DelegateFields& fields;
    const ScriptRecord& record;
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
    {"didfinishloadforframedelay",
     [](KeyContext& c, const ScriptValue& v) { setFloat(c.fields.didFinishLoadForFrameDelay, v); }},
    {"result",
     [](KeyContext& c, const ScriptValue& v) { c.fields.handlerResult = v; },
     [](KeyContext& c) { c.fields.handlerResult.reset(); }},
    {"webviewnavigationaction",
     [](KeyContext& c, const ScriptValue& v) {
         const ScriptRecord* request = v.record();
         if (!request) return;
         const ScriptValue* url = request->find("url");
         const ScriptValue* action = request->find("action");
         if (url && url->text() && action) c.fields.navigationActionResultDic[*url->text()] = *action;
     }},
    {"logapplescripterror",
     [](KeyContext& c, const ScriptValue& v) { setInt32(c.fields.isLogAppleScriptError, v); }},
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
    {"prioritytomenubaritemimage",
     [](KeyContext& c, const ScriptValue& v) { setFlag(c.fields.priorityToMenuBarItemImage, v); }},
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

}  // namespace quorvik::core
