#include "monitor/log/user_info.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include <glib.h>

#include "monitor/log/value_text.h"
#include "platform/glib_handles.h"

namespace quorvik::vorlane {

namespace {

using platform::VariantRef;

// Keys in the order first set, each with its latest value.
class Record {
  public:
    void set(std::string key, VariantRef value) {
        const auto [found, added] = positions_.try_emplace(key, entries_.size());
        if (added) {
            entries_.emplace_back(std::move(key), std::move(value));
        } else {
            entries_[found->second].second = std::move(value);
        }
    }

    std::string text() const {
        std::string out = "{";
        for (const auto& [key, value] : entries_) {
            out += ' ';
            out += textAsWritten(key);
            out += " = ";
            out += valueText(value.get());
            out += ';';
        }
        out += " }";
        return out;
    }

  private:
    std::vector<std::pair<std::string, VariantRef>> entries_;
    std::unordered_map<std::string, size_t> positions_;
};

}  // namespace

std::string userInfoText(GVariant* arguments) {
    const gsize count = arguments ? g_variant_n_children(arguments) : 0;
    if (count == 0) return "(null)";
    Record record;
    for (gsize i = 0; i < count; ++i) {
        VariantRef argument = VariantRef::take(g_variant_get_child_value(arguments, i));
        if (!g_variant_is_of_type(argument.get(), G_VARIANT_TYPE_VARDICT)) {
            record.set("arg" + std::to_string(i), std::move(argument));
            continue;
        }
        GVariantIter entries;
        g_variant_iter_init(&entries, argument.get());
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        // g_variant_iter_loop frees each value before it fetches the next: the record
        // keeps its own reference.
        while (g_variant_iter_loop(&entries, "{&sv}", &key, &value))
            record.set(key, VariantRef::take(g_variant_ref(value)));
    }
    return record.text();
}

}  // namespace quorvik::vorlane
