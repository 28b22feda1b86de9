// Fuzz target: script source from outside, compiled and run. A run must end in a result or
// a script error, never a crash; a run that goes on too long is stopped from another
// thread, as the program stops a runaway handler. Scripts that could reach the system (a
// shell command) or wait (delay) are skipped.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "script/engine/script.h"
#include "script_source_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvik::script;
    const std::string source(reinterpret_cast<const char*>(data), size);
    if (quorvik::fuzz::mayReachTheSystem(source)) return 0;
    DetachedHost host;
    auto compiled = Script::compile(source, host);
    if (!compiled) return 0;
    Script& script = **compiled;

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; }))
            script.requestStop();
    });
    (void)script.run();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return 0;
}
