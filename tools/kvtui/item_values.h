// Writing an item of a devmode or printer data from a set-up line's value, in the item's own type
// (a text in quotes for a text item, a number that fits the item's width, signed or not, for the
// rest), and checking that a devmode holds the item at all.
#pragma once

#include "ui_script.h"

#include "platform/win/types.h"

#include <string>

namespace kvt::ui {

// "0x0127", as messages name items.
std::string ItemName(long long id);

// Writes the value and reads it back; false with the reason in *why when the item is no setting,
// is a font, takes the other kind of value, or refuses the value.
bool SetItemValue(void* devmode, void* printerData, long long id, const Argument& value, std::string* why);

// False with the reason when a devmode of devmodeBytes does not reach to the end of the item.
bool DevmodeHoldsItem(long long id, size_t devmodeBytes, std::string* why);

}  // namespace kvt::ui
