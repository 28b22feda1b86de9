// Fuzz target: property lists from outside (bundle Info.plist files, user defaults). Reading
// never crashes; whatever reads is written as XML, and that file reads back into an equal
// value and is written again the same way, so no value is lost or changed by a save.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/plist/property_list.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvik;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<plist::Value> value = plist::readPropertyList(bytes);
    if (!value) return 0;

    const std::string written = plist::writeXmlPropertyList(*value);
    const Result<plist::Value> again = plist::readPropertyList(written);
    check(again.ok());
    // Value equality takes NaN as equal to NaN; the second writing also catches what it
    // does not see (the sign of a zero, the order of keys).
    check(*again == *value);
    check(plist::writeXmlPropertyList(*again) == written);
    return 0;
}
