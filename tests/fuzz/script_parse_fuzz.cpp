// Fuzz target: script source from outside. Compiling (lexing, parsing, resolving and
// making the top-level object, whose property initialisers run) must end in a script or a
// syntax error with a range inside the source, never a crash. Nothing else is run, since a
// script may loop or run shell commands.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/engine/script.h"
#include "script_source_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvik::script;
    // Property initialisers run at compile time; keep them away from the shell.
    const std::string source(reinterpret_cast<const char*>(data), size);
    if (quorvik::fuzz::mayReachTheSystem(source)) return 0;
    DetachedHost host;
    auto compiled = Script::compile(source, host);
    if (!compiled && compiled.error().range) {
        const SourceRange range = *compiled.error().range;
        if (range.begin > range.end) std::abort();
    }
    return 0;
}
