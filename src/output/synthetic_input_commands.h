// The command events that type keys, move the pointer and click as if the user did:
//
//   'Post'/'KeyE' {keychar:"a", modifierkeylist:{"command"}, app:"Text Editor"}
//   'Post'/'Move' {123, 234}
//   'Post'/'Clck' {button:"right", x:10, y:20, clickcount:2, presssec:0.1,
//                  modifierkeys:"control shift"}
//
// None of them answers. Keys are named as hot keys name them (triggers/key_names.h).
#pragma once

#include <chrono>
#include <functional>

#include "core/events/command_event_table.h"
#include "core/value/script_value.h"
#include "platform/synthetic_input.h"
#include "platform/workspace.h"
#include "triggers/key_names.h"

namespace quorvik::output {

struct SyntheticInputContext {
    platform::SyntheticInput& input;
    platform::Workspace& workspace;
    triggers::KeyNames& keyNames;
    // Holds the main thread while a button is down (a click's press time).
    std::function<void(std::chrono::duration<double>)> pause;
};

// A key event record: with "app" (a name or bundle identifier) that application is activated
// first, and nothing is sent when none runs; the modifiers of "modifierkeylist" (lower-case
// "command", "shift", "control", "option") go down in that order, then the key of "keychar"
// (a key name) or "keycode" goes down and up, then the modifiers go up in the same order.
void postKeyEvent(const ScriptRecord& record, const SyntheticInputContext& context);

// A list of exactly two numbers: the pointer moves there. Anything else does nothing.
void moveMouse(const ScriptValue& point, const SyntheticInputContext& context);

// A mouse click record: the press (with the click count and modifier flags), the press time,
// then the release, at the point. The press time is at most ten seconds.
void mouseClick(const ScriptRecord& record, const SyntheticInputContext& context);

// Offers postKeyEvent ('Post'/'KeyE'), moveMouse ('Post'/'Move') and mouseClick
// ('Post'/'Clck'); a direct parameter of the wrong kind does nothing.
void addSyntheticInputCommands(core::CommandOperations& operations, SyntheticInputContext context);

}  // namespace quorvik::output
