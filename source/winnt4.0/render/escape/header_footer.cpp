/*
 * Keeps the header and footer texts on the PDEV between escapes and builds the record for the
 * current page from them. StoreHeaderFooter allocates the store on first use and merges later
 * records into it. ReadHeaderFooter joins those texts with the job's settings and the count of
 * ended pages, and FreeHeaderFooter releases the store.
 */
#include "winnt4.0/render/escape/header_footer.h"

#include <cstring>

#include "platform/engine/engine.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

namespace {

constexpr ULONG kStoreTag = 'D' | ('p' << 8) | ('s' << 16) | ('m' << 24);
enum Position { kUser, kOwner, kDocument, kPage, kDate, kTime };

// Copies a piece, always terminated within its field.
template <size_t N>
void CopyPiece(WCHAR (&to)[N], const WCHAR (&from)[N]) {
  std::memcpy(to, from, sizeof(to));
  to[N - 1] = 0;
}

// An empty piece leaves the earlier one standing, so a later record can replace a text but not
// blank it.
template <size_t N>
void KeepIfSet(WCHAR (&to)[N], const WCHAR (&from)[N]) {
  if (from[0] != 0) CopyPiece(to, from);
}

template <size_t N>
void Clear(WCHAR (&piece)[N]) {
  std::memset(piece, 0, sizeof(piece));
}

}  // namespace

INT StoreHeaderFooter(Pdev* pdev, const HeaderFooter& record) {
  if (pdev->headerFooter == nullptr) {
    pdev->headerFooter = static_cast<HeaderFooterStore*>(EngAllocMem(FL_ZERO_MEMORY, sizeof(HeaderFooterStore), kStoreTag));
    if (pdev->headerFooter == nullptr) return -1;
  }
  HeaderFooterStore& s = *pdev->headerFooter;
  KeepIfSet(s.userName, record.userName);
  KeepIfSet(s.owner, record.owner);
  KeepIfSet(s.documentName, record.documentName);
  KeepIfSet(s.date, record.date);
  KeepIfSet(s.time, record.time);
  return 1;
}

// The record is zeroed first, so a piece whose position is -1 goes out empty.
INT ReadHeaderFooter(Pdev* pdev, HeaderFooter* out) {
  std::memset(out, 0, sizeof(*out));
  const WORD pages = pdev->stream.pageCtrl.physicalPagesEnded;
  if (pdev->headerFooter == nullptr) {
    out->pageNumber = pages;
    return -1;
  }
  const HeaderFooterStore& s = *pdev->headerFooter;
  out->printed = pdev->jobInfo.headerFooter;
  std::memcpy(out->positions, pdev->jobInfo.headerFooterPositions, sizeof(out->positions));
  if (out->positions[kUser] != -1) CopyPiece(out->userName, s.userName);
  if (out->positions[kOwner] != -1) CopyPiece(out->owner, s.owner);
  if (out->positions[kDocument] != -1) {
    std::memcpy(out->documentName, pdev->jobInfo.documentName, sizeof(out->documentName));
    // The copied name may fill all 261 characters, so the last one is forced to be the terminator.
    out->documentName[260] = 0;
  }
  if (out->positions[kDate] != -1) CopyPiece(out->date, s.date);
  if (out->positions[kTime] != -1) CopyPiece(out->time, s.time);
  // The current page has not ended yet: with 3 pages ended this answers 4.
  out->pageNumber = static_cast<WORD>(pages + 1);
  return 1;
}

void FreeHeaderFooter(Pdev* pdev) {
  if (pdev->headerFooter != nullptr) EngFreeMem(pdev->headerFooter);
  // Clearing the pointer makes a second call harmless and lets a later store allocate afresh.
  pdev->headerFooter = nullptr;
}

}  // namespace kvt::render
