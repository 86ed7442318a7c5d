/*
 * Keeps the job's block of fax destinations in the job context and selects one of them at a time.
 * Parse_ctrl_CreateAddressInfo reads a block, has it checked and installed, then prepares the
 * per-destination record. The fax information must be in the context before that, because its
 * destination count has to match the block's. Parse_ctrl_GetAddressInfo then marks a destination
 * as loaded, which Parse_ctrl_openPrinter requires.
 */
#include "winnt4.0/spool/fax/fax_address.h"

#include <cstring>

#include "core/zolt/fax_block.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/fax/multi_fax.h"
#include "winnt4.0/spool/parse/handlers.h"

namespace {

constexpr DWORD kAddressIndexSize = 2;  // FF E4 carries a u16

// Reads bytes 16 and 17, low byte first, so the block must have passed FaxBlockIsSound before.
WORD BlockCount(const BYTE* block) { return static_cast<WORD>(block[16] | block[17] << 8); }

}  // namespace

kvt::stream::FaxInfo SplFaxInfo(const SplJobContext* context) {
  kvt::stream::FaxInfo fax{};
  std::memcpy(&fax, context->faxInfo, sizeof(fax));
  return fax;
}

bool SplIsFaxJob(const SplJobContext* context) { return SplFaxInfo(context).faxDevice != 0; }

bool SplIsMultiFaxJob(const SplJobContext* context) {
  const kvt::stream::FaxInfo fax = SplFaxInfo(context);
  return fax.faxDevice != 0 && fax.jobPerDestination != 0;
}

int faxctrl_InitAddressInfo(SplJobContext* context) {
  const int r = faxctrl_DeleteAddressInfo(context);
  context->faxDestinationLoaded = false;
  return r;
}

int faxctrl_CreateAddressInfoFromMem(SplJobContext* context, DWORD size, const BYTE* data) {
  // Only the stream's own bytes: an empty command never stands for the printer's saved list.
  if (data == nullptr || size == 0 || !FaxBlockIsSound(data, size)) return -1;
  const WORD count = BlockCount(data);
  if (count == 0 || size != FaxAddressInfoSize(count) || count != SplFaxInfo(context).destinations) return -1;
  // The new block is made before the old one is deleted, so a failure here leaves the present list
  // in place.
  BYTE* block = CreateFaxAddressInfoFromMem(context->printer, size, data, nullptr);
  if (block == nullptr) return -1;
  faxctrl_DeleteAddressInfo(context);
  context->faxAddresses = block;
  context->faxAddressesSize = size;
  return 0;
}

int faxctrl_GetAddressInfo(SplJobContext* context, WORD n, FaxAddressData* out) {
  if (context->faxAddresses == nullptr || out == nullptr) return -1;
  return GetFaxAddressData(context->faxAddresses, n, out) ? 0 : -1;
}

int faxctrl_DeleteAddressInfo(SplJobContext* context) {
  // The reference is cleared before the deletion, so even a failed one leaves no pointer that
  // could be used or released again.
  BYTE* block = context->faxAddresses;
  context->faxAddresses = nullptr;
  context->faxAddressesSize = 0;
  if (block == nullptr) return 0;
  return DeleteFaxAddressInfo(block) ? 0 : -1;
}

BOOL Parse_ctrl_CreateAddressInfo(SplJobContext* context, const KvtCommandHeader* header) {
  // The longest block is read at all; anything else fails the job before a byte is allocated.
  if (header->length == 0 || header->length > FaxAddressInfoSize(kFaxMaxDestinations)) return FALSE;
  auto* data = static_cast<BYTE*>(HeapAlloc(context->heap, 0, header->length));
  if (data == nullptr) return FALSE;
  bool ok = ReadPayload(context, data, header->length) &&
            faxctrl_CreateAddressInfoFromMem(context, header->length, data) == 0;
  HeapFree(context->heap, 0, data);
  // This must follow the installation, since MultiFax_Prepare does nothing without an address
  // block.
  if (ok) ok = MultiFax_Prepare(context) == 0;
  return ok ? TRUE : FALSE;
}

BOOL Parse_ctrl_GetAddressInfo(SplJobContext* context, const KvtCommandHeader* header) {
  BYTE payload[kAddressIndexSize];
  if (header->length != kAddressIndexSize || !ReadPayload(context, payload, kAddressIndexSize)) return FALSE;
  const WORD n = static_cast<WORD>(payload[0] | payload[1] << 8);
  FaxAddressData record{};
  // The lookup only proves that the destination exists; the index is kept, not the record, and a
  // failed lookup leaves the earlier selection unchanged.
  if (faxctrl_GetAddressInfo(context, n, &record) != 0) return FALSE;
  context->faxDestination = n;
  context->faxDestinationLoaded = true;
  return TRUE;
}
