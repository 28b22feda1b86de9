// A menu written as lines of text, one per entry, for the headless console and for tests:
//   TITLE [tag N] [on|mixed] [disabled] [image WxH] [action]
// with two blanks of indent per submenu level, "---" for a separator, and the plain text
// of a styled title in place of the title.
#pragma once

#include <string>
#include <vector>

#include "platform/menu.h"

namespace quorvik::platform::headless {

std::vector<std::string> menuLines(const Menu& menu);

// A display size as the lines show it: "16x10", "5.5x22".
std::string sizeText(double width, double height);

}  // namespace quorvik::platform::headless
