// One recipient as the send page edits it: the fourteen entry items of the devmode and the record
// they make.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/zolt/fax_records.h"
#include "platform/win/types.h"

// The items marked changed after a record was loaded into the entry items; ended by 0.
extern DDMID FaxChangeId[];

// Reads the entry items into the record (zero-filled first); 0 at the first failed read or a text
// longer than its field.
BOOL uiCopyDevmodeToFaxData(void* devmode, void* printerData, FaxAddressData* record);
// Writes the record into the entry items in table order; 0 at the first failure, as for a text that
// does not fit its item (a box password of more than four characters): nothing is cut.
BOOL uiFaxDataToDevmode(void* devmode, void* printerData, const FaxAddressData* record);
