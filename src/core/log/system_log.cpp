#include "core/log/system_log.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace quorvik::core {

SystemLog standardErrorLog() {
    return [prefix = "quorvik[" + std::to_string(::getpid()) + "]: "](std::string_view line) {
        // One write per line, so that lines of several threads never interleave.
        std::string whole = prefix;
        whole.append(line);
        whole += '\n';
        std::fwrite(whole.data(), 1, whole.size(), stderr);
    };
}

}  // namespace quorvik::core
