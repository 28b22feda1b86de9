#include "menubar/status_item.h"

#include "core/descriptor/text_encoding.h"
#include "core/value/number_reading.h"

namespace quorvik::menubar {

double StatusItemSlot::getMenuBarItemLength(const ScriptValue* value) {
    if (!value) return platform::kVariableStatusItemLength;
    if (const std::string* text = value->text()) {
        const std::string lower = text::toLowerCase(*text);
        if (lower == "square") return platform::kSquareStatusItemLength;
        if (lower == "variable") return platform::kVariableStatusItemLength;
        return double(leadingInteger(*text));
    }
    return double(integerValueOf(*value).value_or(0));
}

platform::StatusItem& StatusItemSlot::statusItemWithLength(const ScriptValue* length,
                                                           uint64_t actionMask) {
    if (!item_) {
        item_ = bar_.createStatusItem(getMenuBarItemLength(length));
        if (actionMask != 0) item_->setActionMask(actionMask);
    }
    return *item_;
}

}  // namespace quorvik::menubar
