// The outside add-ons' part in a document's start: the non-device data with the hidden-mark
// settings, the hidden-mark status, and the job's registration with the document monitor.
#pragma once

#include "core/handle/cddd_handle.h"
#include "docevent/doc_event_data.h"
#include "platform/win/types.h"

// Whether the hidden-mark add-on takes part in the job: kvtrender holds a block for it, or the
// devmode asks for marked copies (item 0x53B).
bool HiddenMarkTakesPart(const DocEventData* data);

// The non-device data of the job into the record's devmode: from the document-property file that
// devmode item 0x176 names, else from the printer's stored data; without either the devmode's own
// stays. With the add-on taking part, its settings block comes along into the record.
void LoadJobNonDeviceData(HANDLE printer, CdddHandle* ddd, DocEventData* data, bool hiddenMark);

// The hidden-mark status of the job (ZPKSTATUS): the add-on's number of outputs for the settings,
// on a model and system where it can mark. 1, or -1 when the add-on failed or memory ran out.
int FillHiddenMarkStatus(CdddHandle* ddd, DocEventData* data);

// Registers the job with the document monitor when its settings ask for it, keeping the job ids in
// the record. The monitor's answer never stops the job: 1, or -1 when a registration failed.
int _Halcyra_StartDocPost(HANDLE printer, DocEventData* data);
