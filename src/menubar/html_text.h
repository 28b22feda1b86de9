// Menu titles given as HTML: the text they read as, and the Pango markup that shows their
// simple styling. Neither ever fails: what is not understood reads as text, a tag that is
// never closed ends with the text, and an entity that is not known stays as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/menu.h"

namespace quorvik::menubar {

// The HTML and base URL as given, with plainText set to plainTextFromHtml(html).
platform::StyledText styledTextFromHtml(std::string_view html, std::optional<std::string> baseURL);

// The text the HTML reads as. Tags are removed, and with them the content of <script>,
// <style>, <title> and <head>; comments, <!DOCTYPE ...> and <?...?> are dropped. White
// space runs read as one blank (inside <pre> they stay as written). <br>, and the start and
// end of a block element (p, div, li, h1-h6, tr, ul, table...), make a line break; breaks
// never lead, trail or double, and blanks next to them are dropped. Table cells are
// separated by a blank. Named entities (those of HTML 4 and &apos;) and numeric references
// (&#233; &#xE9;) are decoded; one without its ";", of an unknown name or of a code point
// that is no character (0, a surrogate, above U+10FFFF) stays as written.
std::string plainTextFromHtml(std::string_view html);

// The same text as Pango markup, for the menus of the desktop: b/strong, i/em, u,
// s/strike/del, tt/code, big, small, sub, sup become the Pango tags of the same meaning;
// span and font become a <span> from their color= and their style's color, font-weight
// (bold, bolder, normal, lighter or a number, bold from 600), font-style (italic, oblique,
// normal) and font-size (px or pt, read as points). Colors are #rgb, #rrggbb (also without
// "#"), rgb(r, g, b) or one of the common CSS color names; others are left out.
// Everything else reads as in plainTextFromHtml. Text is escaped, invalid UTF-8 and control
// characters become U+FFFD, and misnested tags are closed and reopened so that the markup
// always parses.
std::string pangoMarkupFromHtml(std::string_view html);

}  // namespace quorvik::menubar
