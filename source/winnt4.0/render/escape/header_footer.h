// Header and footer: the record the printer interface exchanges by escape, and the pieces of it the
// PDEV keeps for the job.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

#pragma pack(push, 1)
struct HeaderFooter {
  DWORD printed;
  SHORT positions[6];  // user name, owner, document name, page number, date, time; -1 = not printed
  WCHAR userName[64];
  WCHAR owner[32];
  WCHAR documentName[261];
  WORD pageNumber;
  WCHAR date[11];
  WCHAR time[6];
  BYTE reserved[2];
};
#pragma pack(pop)
static_assert(sizeof(HeaderFooter) == 768);
static_assert(offsetof(HeaderFooter, userName) == 16);
static_assert(offsetof(HeaderFooter, owner) == 144);
static_assert(offsetof(HeaderFooter, documentName) == 208);
static_assert(offsetof(HeaderFooter, pageNumber) == 730);
static_assert(offsetof(HeaderFooter, date) == 732);
static_assert(offsetof(HeaderFooter, time) == 754);

// The pieces kept between the escapes; owned by the PDEV until the job's resources are released.
struct HeaderFooterStore {
  WCHAR userName[64];
  WCHAR owner[32];
  WCHAR documentName[261];
  WCHAR date[11];
  WCHAR time[6];
};

// 0x5007: keeps every piece whose first character is set. 1, or -1 without memory.
INT StoreHeaderFooter(Pdev* pdev, const HeaderFooter& record);
// 0x5006: the record for the current page. 1, or -1 when nothing was stored (the page number is set).
INT ReadHeaderFooter(Pdev* pdev, HeaderFooter* out);
void FreeHeaderFooter(Pdev* pdev);

}  // namespace kvt::render
