#include "core/events/command_event_table.h"

#include <array>

namespace quorvik::core {

namespace {

constexpr std::array kRows = std::to_array<CommandEventRow>({
    {"GURL"_4cc, "GURL"_4cc, "handleAppleEvent_getURL"},
    {"Slee"_4cc, "p___"_4cc, "handleAppleEvent_sleep"},
    {"App_"_4cc, "ActP"_4cc, "handleAppleEvent_setActivationPolicy"},
    {"Debu"_4cc, "gLog"_4cc, "handleAppleEvent_NSLog"},
    {"Post"_4cc, "Noti"_4cc, "handleAppleEvent_postNotification"},
    {"Cmd_"_4cc, "Run_"_4cc, "handleAppleEvent_doCommand"},
    {"Cmd_"_4cc, "Quit"_4cc, "handleAppleEvent_terminateCommand"},
    {"WebV"_4cc, "JS__"_4cc, "handleAppleEvent_doJavaScript"},
    {"WebV"_4cc, "Find"_4cc, "handleAppleEvent_WebViewFindText"},
    {"Play"_4cc, "Snd_"_4cc, "handleAppleEvent_playSound"},
    {"Info"_4cc, "AApp"_4cc, "handleAppleEvent_activeAppInfoDic"},
    {"Info"_4cc, "TApp"_4cc, "handleAppleEvent_currentAppInfoDic"},
    {"QvIk"_4cc, "RunH"_4cc, "handleAppleEvent_runHandler"},
    {"QVIK"_4cc, "RunH"_4cc, "handleAppleEvent_runHandler"},
    {"QvIk"_4cc, "Hndl"_4cc, "handleAppleEvent_handleResult"},
    {"QVIK"_4cc, "Hndl"_4cc, "handleAppleEvent_handleResult"},
    {"Post"_4cc, "KeyE"_4cc, "handleAppleEvent_postKeyEvent"},
    {"Post"_4cc, "Move"_4cc, "handleAppleEvent_moveMouse"},
    {"Post"_4cc, "Clck"_4cc, "handleAppleEvent_mouseClick"},
    {"Text"_4cc, "Regx"_4cc, "handleAppleEvent_regex"},
    {"Text"_4cc, "RE__"_4cc, "handleAppleEvent_re"},
    {"Text"_4cc, "Util"_4cc, "handleAppleEvent_textUtil"},
    {"Text"_4cc, "URL_"_4cc, "handleAppleEvent_textURL"},
    {"Text"_4cc, "Path"_4cc, "handleAppleEvent_textPath"},
    {"Dict"_4cc, "List"_4cc, "handleAppleEvent_DictHandleList"},
    {"Dict"_4cc, "Dict"_4cc, "handleAppleEvent_DictHandleDict"},
    {"Dict"_4cc, "Num_"_4cc, "handleAppleEvent_DictHandleNumber"},
    {"Dict"_4cc, "Text"_4cc, "handleAppleEvent_DictHandleText"},
    {"Dict"_4cc, "Init"_4cc, "handleAppleEvent_Dictinit"},
    {"Dict"_4cc, "SetV"_4cc, "handleAppleEvent_DictsetValue"},
    {"Dict"_4cc, "GetL"_4cc, "handleAppleEvent_DictgetList"},
    {"Dict"_4cc, "GetV"_4cc, "handleAppleEvent_DictgetValue"},
    {"Dict"_4cc, "DelV"_4cc, "handleAppleEvent_DictdeleteValue"},
    {"Dict"_4cc, "DelA"_4cc, "handleAppleEvent_DictdeleteAllValue"},
    {"Dict"_4cc, "AKey"_4cc, "handleAppleEvent_DictallKeys"},
    {"Hndl"_4cc, "List"_4cc, "handleAppleEvent_ListHandle"},
    {"Hndl"_4cc, "Dict"_4cc, "handleAppleEvent_DictHandle"},
    {"Dict"_4cc, "AVal"_4cc, "handleAppleEvent_DictallValues"},
    {"AXEl"_4cc, "GetV"_4cc, "handleAppleEvent_getHadleAXNotificationElementRefValue"},
    {"AXEl"_4cc, "Val_"_4cc,
     "handleAppleEvent_getHadleAXNotificationElementRefParameterizedAttributeValue"},
    {"UIEl"_4cc, "Val_"_4cc, "handleAppleEvent_getUIElementParameterizedAttributeValue"},
    {"UIEl"_4cc, "StSV"_4cc, "handleAppleEvent_setUIElementSavedValue"},
    {"AXEl"_4cc, "StSV"_4cc, "handleAppleEvent_setHadleAXNotificationElementRefSavedValue"},
    {"AXEl"_4cc, "SetV"_4cc, "handleAppleEvent_setHadleAXNotificationElementRefValue"},
    {"UIEl"_4cc, "PAtr"_4cc, "handleAppleEvent_parameterizedAttributeNamesOfUIElement"},
    {"UIEl"_4cc, "SetE"_4cc, "handleAppleEvent_setUIElement"},
    {"UIEl"_4cc, "AXEl"_4cc, "handleAppleEvent_AXELToUIEl"},
    {"UIEl"_4cc, "Save"_4cc, "handleAppleEvent_UIElSave"},
    {"UIEl"_4cc, "Load"_4cc, "handleAppleEvent_UIElLoad"},
    {"UIEl"_4cc, "SetV"_4cc, "handleAppleEvent_setUIElementValue"},
    {"UIEl"_4cc, "GetV"_4cc, "handleAppleEvent_getUIElementValue"},
    {"UIEl"_4cc, "Find"_4cc, "handleAppleEvent_UIElFind"},
    {"UIEl"_4cc, "PAct"_4cc, "handleAppleEvent_UIElPerformAction"},
    {"AXEl"_4cc, "PAct"_4cc, "handleAppleEvent_AXElPerformAction"},
    {"Win_"_4cc, "Hide"_4cc, "handleAppleEvent_HideAllWindow"},
    {"Win_"_4cc, "Show"_4cc, "handleAppleEvent_WindowRestoreVisible"},
    {"Win_"_4cc, "Visi"_4cc, "handleAppleEvent_getWindowVisible"},
    {"DicS"_4cc, "Show"_4cc, "handleAppleEvent_HIDictionaryWindowShow"},
    {"DicS"_4cc, "Term"_4cc, "handleAppleEvent_DCSGetTermRangeInString"},
    {"DicS"_4cc, "Def_"_4cc, "handleAppleEvent_DCSCopyTextDefinition"},
    {"Date"_4cc, "Util"_4cc, "handleAppleEvent_dateUtil"},
    {"App_"_4cc, "Util"_4cc, "handleAppleEvent_appUtil"},
    {"PrSk"_4cc, "sPDF"_4cc, "handleAppleEvent_savePdf"},
    {"PrSk"_4cc, "Medi"_4cc, "handleAppleEvent_setMedia"},
});

}  // namespace

std::span<const CommandEventRow> commandEventTable() {
    return kRows;
}

void registerCommandEvents(CommandEventManager& manager, const CommandOperations& operations) {
    for (const CommandEventRow& row : kRows) {
        const auto offered = operations.find(row.operationName);
        if (offered != operations.end()) {
            manager.registerOperation(row.eventClass, row.eventID, std::string(row.operationName),
                                      offered->second);
        } else if (row.operationName == kOperationWithoutWork) {
            manager.registerOperation(row.eventClass, row.eventID, std::string(row.operationName),
                                      CommandOperation());
        }
    }
}

}  // namespace quorvik::core
