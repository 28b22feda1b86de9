// The result record interpreter: a handler answers with a record whose keys are settings
// and commands; handleAppleScriptResult reads it and applies every key it knows, each at
// its place in one fixed order (kResultRecordKeyOrder), so later keys see what earlier
// ones did. Keys it does not know, and absent keys, change nothing, except "result",
// whose absence clears the stored result.
#pragma once

#include <span>
#include <string_view>

#include "core/descriptor/descriptor.h"
#include "core/value/script_value.h"

namespace quorvik::program {

class TamsellAppDelegate;

class ResultRecordInterpreter {
  public:
    explicit ResultRecordInterpreter(TamsellAppDelegate& delegate) : delegate_(delegate) {}

    // A result that reads as no record (a non-empty list) changes nothing; a text, a
    // number or null reads as an empty record and so only clears the stored result.
    void handleAppleScriptResult(const Descriptor& result);

    // The keys applied here, in the order they are applied.
    static std::vector<std::string_view> appliedKeys();

  private:
    TamsellAppDelegate& delegate_;
};

}  // namespace quorvik::program
