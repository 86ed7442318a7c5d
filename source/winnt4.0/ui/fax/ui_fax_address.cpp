/*
 * Packs a UiFaxAdrInfo into one contiguous block, a header followed by fixed-size recipient
 * records, and unpacks such a block again. Saving to a path builds the block, writes it and frees
 * it whether or not the write succeeded.
 */
#include "framework/ui_fax_address.h"

#include "core/zolt/fax_block.h"
#include "platform/win/win32.h"

#include <cstring>

// The caller owns the returned block and releases it with GlobalFree; *bytes is set only on
// success. The recipient limit is checked before the count is narrowed to a WORD.
BYTE* uiFaxAdr_MakeAddressBlock(const UiFaxAdrInfo* info, DWORD* bytes) {
  if (info == nullptr || bytes == nullptr || info->recipients.size() > kFaxMaxDestinations) return nullptr;
  const auto count = static_cast<WORD>(info->recipients.size());
  const DWORD size = FaxAddressInfoSize(count);
  auto* block = static_cast<BYTE*>(GlobalAlloc(GPTR, size));
  if (block == nullptr) return nullptr;
  FaxAddressHeaderInfo header{};
  std::memcpy(header.tag, kFaxAddressTag, sizeof(kFaxAddressTag));
  header.count = count;
  std::memcpy(header.title, info->title, sizeof(header.title));
  std::memcpy(header.comment, info->comment, sizeof(header.comment));
  std::memcpy(block, &header, sizeof(header));
  // Copied as one run, so FaxAddressData must be exactly kFaxAddressDataSize bytes long.
  if (count != 0) std::memcpy(block + kFaxAddressHeaderSize, info->recipients.data(), count * kFaxAddressDataSize);
  *bytes = size;
  return block;
}

BOOL uiFaxAdr_SaveAdrInfo(LPCWSTR path, const UiFaxAdrInfo* info) {
  if (path == nullptr) return FALSE;
  DWORD bytes = 0;
  BYTE* block = uiFaxAdr_MakeAddressBlock(info, &bytes);
  if (block == nullptr) return FALSE;
  const BOOL written = SaveFaxAddressInfo(nullptr, static_cast<WORD>(bytes), path, block);
  GlobalFree(block);
  return written;
}

BOOL uiFaxAdr_ReadAddressBlock(const BYTE* block, DWORD bytes, UiFaxAdrInfo* info) {
  if (info == nullptr || !FaxBlockIsSound(block, bytes)) return FALSE;
  FaxAddressHeaderInfo header{};
  GetFaxAddressHeaderInfo(block, &header);
  // Recipients are gathered in a local vector first, so a record that fails to read leaves info
  // unchanged.
  std::vector<FaxAddressData> recipients(header.count);
  for (WORD i = 0; i < header.count; ++i) {
    if (!GetFaxAddressData(block, i, &recipients[i])) return FALSE;
  }
  std::memcpy(info->title, header.title, sizeof(info->title));
  std::memcpy(info->comment, header.comment, sizeof(info->comment));
  info->recipients = std::move(recipients);
  return TRUE;
}
