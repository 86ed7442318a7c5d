// Rewrites a phone book without its dead records: every used entry's record is read, checked,
// cleaned and appended in slot order to a new "0200" file directly after the index regions.
#pragma once

#include "phonebook/file_system.h"
#include "phonebook/telfile/tel_reader.h"

namespace kvt::phone {

// Works on index, a copy of the open phone book's index, and gives its entries their new offsets
// and lengths. False on any failed read, wrong record kind or failed write.
bool CompactInto(ByteSource& source, TelIndex& index, File& target);

}  // namespace kvt::phone
