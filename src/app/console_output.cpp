#include "app/console_output.h"

#include <string>

namespace quorvik::app {

void ConsoleOutput::print(std::string_view kind, std::string_view text) {
    // A text that spans lines stays one console line: its line breaks are written as "\n".
    std::string line(kind);
    if (!text.empty()) {
        line += ' ';
        for (char c : text) {
            if (c == '\n') {
                line += "\\n";
            } else if (c == '\r') {
                line += "\\r";
            } else {
                line += c;
            }
        }
    }
    line += '\n';
    std::lock_guard lock(mutex_);
    out_ << line << std::flush;
}

}  // namespace quorvik::app
