// Fuzz target: the arguments of D-Bus signals, which any program on the bus may send. The
// input is a GVariant type string, a NUL byte, and data in GVariant's serialised form read as
// untrusted (GDBus hands over only what it checked; this is a superset). Nothing may crash,
// and each record keeps to texts and numbers within the limits of one signal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <gio/gio.h>

#include "platform/bus_signal_records.h"
#include "platform/glib_handles.h"

namespace {

using namespace quorvik;
using namespace quorvik::platform::bus_signal_limits;

void check(bool condition) {
    if (!condition) std::abort();
}

void checkWithinLimits(const ScriptRecord& record) {
    check(record.size() <= kMostValuesRead);
    size_t textBytes = 0;
    for (const ScriptRecord::Entry& entry : record) {
        const std::string* label = entry.key.labelText();
        check(label != nullptr);
        textBytes += label->size();
        if (const std::string* text = entry.value.text()) {
            check(text->size() <= kMostTextBytes);
            textBytes += text->size();
        } else {
            check(entry.value.number() != nullptr);
        }
    }
    check(textBytes <= kMostRecordTextBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t end = bytes.find('\0');
    if (end == std::string_view::npos) return 0;
    const std::string typeString(bytes.substr(0, end));
    if (!g_variant_type_string_is_valid(typeString.c_str())) return 0;
    const GVariantType* type = G_VARIANT_TYPE(typeString.c_str());
    if (!g_variant_type_is_definite(type)) return 0;
    // GVariant reads aligned data: a copy of its own, freed with the variant.
    const gsize length = size - end - 1;
    gpointer copy = g_memdup2(data + end + 1, length);
    const platform::VariantRef arguments = platform::VariantRef::adopt(
        g_variant_new_from_data(type, copy, length, FALSE, g_free, copy));

    checkWithinLimits(platform::recordOfSignalArguments(arguments.get()));
    if (const std::optional<ScriptRecord> changed =
            platform::recordOfChangedProperties(arguments.get()))
        checkWithinLimits(*changed);
    return 0;
}
