// The headless console's output: one line per thing that happened, "KIND TEXT", written
// whole and flushed at once so that a program reading the console sees each line as it
// comes. Any thread may print.
#pragma once

#include <mutex>
#include <ostream>
#include <string_view>

namespace quorvik::app {

class ConsoleOutput {
  public:
    explicit ConsoleOutput(std::ostream& out) : out_(out) {}

    void print(std::string_view kind, std::string_view text = {});

  private:
    std::mutex mutex_;
    std::ostream& out_;
};

}  // namespace quorvik::app
