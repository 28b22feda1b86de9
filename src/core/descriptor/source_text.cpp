#include "core/descriptor/source_text.h"

#include "core/base/ascii.h"
#include "core/descriptor/standard_terms.h"

namespace quorvik::source {

namespace {

bool isPlainIdentifier(std::string_view label) {
    if (label.empty() || !(isAsciiLetter(label[0]) || label[0] == '_')) return false;
    for (char c : label) {
        if (!(isAsciiLetter(c) || c == '_' || (c >= '0' && c <= '9'))) return false;
    }
    return !terms::isReservedWord(label) && !terms::isTermName(label);
}

}  // namespace

void appendQuotedText(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    out += '"';
}

std::string userLabelText(std::string_view label) {
    if (isPlainIdentifier(label)) return std::string(label);
    std::string out = "|";
    for (char c : label) {
        if (c == '|' || c == '\\') out += '\\';
        out += c;
    }
    out += '|';
    return out;
}

}  // namespace quorvik::source
