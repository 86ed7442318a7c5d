// The job's fax information and address block: FF DF decides what the job is, FF D9 brings the block
// of destinations (only whole, and only with as many destinations as FF DF announced), FF E4 names the
// destination the following header or send sheet is for. 0 or -1 unless stated.
#pragma once

#include "core/zolt/fax_records.h"
#include "winnt4.0/render/kvt_records.h"
#include "winnt4.0/spool/job/spl_job_context.h"

// The fax information record of FF DF as received.
kvt::stream::FaxInfo SplFaxInfo(const SplJobContext* context);
// A fax job: the record marks a fax device and the job is not the send sheet alone to nobody.
bool SplIsFaxJob(const SplJobContext* context);
// A fax job whose destinations each get a job of their own.
bool SplIsMultiFaxJob(const SplJobContext* context);

// Releases the address block the job holds and clears the reference.
int faxctrl_InitAddressInfo(SplJobContext* context);
// A new address block from exactly the bytes given: whole, with the destination count of FF DF.
int faxctrl_CreateAddressInfoFromMem(SplJobContext* context, DWORD size, const BYTE* data);
// Destination n of the block into *out; -1 when the block has no such destination.
int faxctrl_GetAddressInfo(SplJobContext* context, WORD n, FaxAddressData* out);
int faxctrl_DeleteAddressInfo(SplJobContext* context);
