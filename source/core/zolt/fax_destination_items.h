// The current fax destination as devmode items 0x702-0x71A and as a FaxAddressData record. The two
// hold some texts in different widths (the box password: 9 characters in the record, 4 in item
// 0x0715): a text that does not fit its target refuses the whole copy instead of being cut.
#pragma once

#include "core/zolt/fax_records.h"

BOOL zoltFax_DestinationFromItems(void* devmode, void* printerData, FaxAddressData* destination);
BOOL zoltFax_DestinationToItems(const FaxAddressData* destination, void* devmode, void* printerData);
