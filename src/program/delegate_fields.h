// The application delegate's settings: what the script sets through its result records and
// what the rest of the program reads, with the values the program starts with.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/value/script_value.h"

namespace quorvik::program {

struct DelegateFields {
    // The named value store is saved at quit.
    bool save_scriptVarDic = true;
    // Notifications go to the network notification daemon first.
    bool isPostFirstGrowl = false;
    // The log command writes.
    bool isDebugLog = true;
    // Script errors are written to the system log while not 0.
    bool isLogAppleScriptError = true;
    // The text that replaces the selection after a text service ran.
    std::optional<std::string> serviceReplaceString;
    // Interval of the quit timer, in seconds.
    float quitAfterSec = 2.5f;
    // Delay before the page-loaded handler of a web view window, in seconds.
    float didFinishLoadForFrameDelay = 0.5f;
    // What the last result record gave under "result"; a web page's handler call reads it.
    std::optional<ScriptValue> handlerResult;
    // URL -> the action the script chose for a web view navigation to it.
    std::map<std::string, ScriptValue> navigationActionResultDic;
    // Web view windows save and restore their frames under their names.
    bool autoFrameAutosaveNameAndFrameUsingNameByWindowName = false;
    // The mouse events that make the status item act (0: the platform's default).
    uint64_t sendActionOnFlag = 0;

    // Automatic menu items, and the menu types that get them.
    bool isAddQuitMenuItem = true;
    bool isAddLaunchAutomaticallyOnLoginMenuItem = true;
    bool isAddVersionMenuItem = true;
    ScriptList addQuitMenuItemMenuTypeArray;
    ScriptList addLaunchAutomaticallyOnLoginMenuItemMenuTypeArray;
    ScriptList addVersionMenuItemTypeArray;

    // Status item image limits in points (0: no limit); the heights start at the height of
    // the bar that holds status items.
    int32_t menuBarItemImageMaxWidth = 0;
    int32_t menuBarItemImageMaxHeight = 0;
    int32_t menuBarItemAlternateImageMaxWidth = 0;
    int32_t menuBarItemAlternateImageMaxHeight = 0;
    // A new status item image replaces the title.
    bool priorityToMenuBarItemImage = false;

    // Idle time in seconds.
    float idleSec = 10.0f;

    // Service, file and URL requests handled since launch.
    int64_t runServiceCount = 0;
};

}  // namespace quorvik::program
