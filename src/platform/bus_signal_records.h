// The arguments of a D-Bus signal as the record of user information a script receives.
//
// A script holds texts and numbers, so only those are kept: strings, object paths and
// signatures become texts; booleans, integers and doubles become numbers; a variant counts
// as what it holds. Arrays, structures, nested dictionaries, file descriptors and the
// empty are dropped. Each argument that is a dictionary with text keys (a{sv}, a{ss}...)
// is spread into the record, one entry per key; every other argument is keyed by its
// position, "arg0", "arg1"..., so an argument's key does not depend on those before it.
// Entries go in as they come, and a later one of a key replaces an earlier one.
//
// A signal comes from anyone on the bus, so the work one costs is bounded by the limits
// below whatever its size or depth: what lies beyond them is dropped, never an error.
#pragma once

#include <cstddef>
#include <optional>

#include "core/value/script_value.h"

typedef struct _GVariant GVariant;

namespace quorvik::platform {

namespace bus_signal_limits {
// Arguments and dictionary entries looked at in one signal: MPRIS metadata has a dozen or two,
// and a dictionary of a million entries must not cost a million steps.
inline constexpr size_t kMostValuesRead = 1024;
// Variants inside variants unwrapped before a value counts as dropped: one or two is what
// anyone sends, GVariant allows 128.
inline constexpr int kMostVariantWrappings = 8;
// The bytes of one text, key or value: longer ones are dropped rather than cut, which could
// change their meaning.
inline constexpr size_t kMostTextBytes = 64 * 1024;
// The bytes of all texts of one record together, keys included, which bounds the memory of
// notifications waiting for the script.
inline constexpr size_t kMostRecordTextBytes = 256 * 1024;
}  // namespace bus_signal_limits

// The record of a signal's arguments (a tuple); an empty record for none or for another
// kind of value.
ScriptRecord recordOfSignalArguments(GVariant* arguments);

// The record of org.freedesktop.DBus.Properties.PropertiesChanged(s interface,
// a{sv} changed, as invalidated): the changed properties, and the entries of each changed
// property that is itself a dictionary with text keys spread beside them, as MPRIS puts a
// track's "xesam:title" and "mpris:length" inside its Metadata property. None when the
// arguments are not of that shape.
std::optional<ScriptRecord> recordOfChangedProperties(GVariant* arguments);

}  // namespace quorvik::platform
