// Fuzz target: the text of a script file from outside. Splitting off the state block and
// reading it must end in a state or a clear error, never a crash; a state that reads is
// restored into a small script.
#include <cstdint>
#include <string>

#include "script/engine/script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvik::script;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScriptFileText parts = splitScriptFile(text);
    if (!parts.stateBlock) return 0;
    auto state = readStateBlock(*parts.stateBlock);
    if (!state) return 0;
    DetachedHost host;
    auto script = Script::compile("property p : 1\nglobal g\n", host);
    if (script) (void)(*script)->restoreState(*state);
    return 0;
}
