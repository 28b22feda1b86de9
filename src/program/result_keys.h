// The keys of a result record, in the order in which they are applied: each key is looked
// up once at its place, and later keys see what earlier ones did.
#pragma once

#include <array>
#include <string_view>

namespace quorvik::program {

inline constexpr std::array<std::string_view, 55> kResultRecordKeyOrder = {
    "savedict",
    "notificationpriority",
    "debuglog",
    "replacestring",
    "replacetext",
    "quitaftersec",
    "terminatecommand",
    "didfinishloadforframedelay",
    "result",
    "webviewnavigationaction",
    "logapplescripterror",
    "scnotificationlist",
    "runscnotificationhandler",
    "axnotificationlist",
    "fseventfolderlist",
    "autosaveandrestorewindowframebyname",
    "clearwebviewcache",
    "quit",
    "init",
    "sendactionon",
    "autoaddquitmenuitem",
    "autoaddlaunchautomaticallyonloginmenuitem",
    "autoaddlaunchonloginmenuitem",
    "autoaddquitmenuitemmenutype",
    "autoaddlaunchautomaticallyonloginmenuitemmenutype",
    "autoaddlaunchonloginmenuitemmenutype",
    "autoaddversionmenuitem",
    "autoaddversionmenuitemmenutype",
    "menubaritemimagemaxwidth",
    "menubaritemimagemaxheight",
    "menubaritemalternateimagemaxwidth",
    "menubaritemalternateimagemaxheight",
    "removemenubaritem",
    "menubaritelength",  // spelled without the "m" of "item", unlike "menubaritemlength"
    "prioritytomenubaritemimage",
    "menubaritemtooltip",
    "menubaritemimage",
    "menubaritemalternateimage",
    "menubaritemtitle",
    "menubaritemhtmltitle",
    "menuitemlist",
    "popupmenuitemlist",
    "contextmenuitemlist",
    "idlesec",
    "doaftersec",
    "doattime",
    "canceldoattime",
    "command",
    "nsworkspacenotificationlist",
    "nsdistributednotificationlist",
    "eventlist",
    "hotkeylist",
    "removehotkeynamelist",
    "webviewwindow",
    "webviewwindowlist",
};

}  // namespace quorvik::program
