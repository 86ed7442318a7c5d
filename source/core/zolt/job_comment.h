// The job-information comment: "@PJL COMMENT QVJOBINFO" lines inside the job tail that summarise the
// job (language, kind, copies, layout and one line per physical page), collected in a list and
// handed out in chunks.
#pragma once

#include "platform/win/types.h"

#include <memory>

struct IJList;

inline constexpr char kIJLinePrefix[] = "@PJL COMMENT QVJOBINFO ";
inline constexpr DWORD kIJStatusLacksRequired = 1;  // a required item or a page size is missing
inline constexpr DWORD kIJStatusLineTooLong = 2;    // a line longer than the whole buffer

IJList* IJ_lInit(DWORD initialPages, DWORD growth);
void IJ_lEnd(IJList* list);
// Non-zero: lines end with CR LF instead of LF.
void IJ_lSetCRPut(IJList* list, BOOL crlf);
void IJ_lSetPdlType(IJList* list, DWORD type, const char* version);
void IJ_lSetJobType(IJList* list, DWORD type);
void IJ_lSetStoredType(IJList* list, DWORD type);
void IJ_lSetJobCopies(IJList* list, DWORD copies);
void IJ_lSetPageCopies(IJList* list, DWORD copies);
void IJ_lSetDuplexType(IJList* list, DWORD type);
void IJ_lSetNUp(IJList* list, DWORD pagesPerSheet);
void IJ_lSetPoster(IJList* list, DWORD count);
void IJ_lSetBooklet(IJList* list, DWORD type, DWORD threshold);
void IJ_lSetPageOrder(IJList* list, DWORD order);
void IJ_lSetSlipSheet(IJList* list, DWORD kind);
void IJ_lSetTonerSave(IJList* list, DWORD on);
void IJ_lSetLogicalPages(IJList* list, DWORD pages);
// Adds a page record and makes it current; 0 on failure.
BOOL IJ_lAppendPage(IJList* list);
DWORD IJ_lGetIndex(const IJList* list);
// Fill the current page.
void IJ_lSetPaperSize(IJList* list, const char* size);
void IJ_lSetColorMode(IJList* list, DWORD mode);
void IJ_lSetColors(IJList* list, LONG colors);
void IJ_lSetInTray(IJList* list, DWORD tray);
// Writes the next chunk of lines (at most bufferSize bytes, no terminator); *more is 1 while lines
// remain. Returns the bytes written.
DWORD IJ_lGetComment(IJList* list, char* buffer, DWORD bufferSize, DWORD* more, DWORD* status);

struct IJListDeleter {
  void operator()(IJList* list) const { IJ_lEnd(list); }
};
using IJListPtr = std::unique_ptr<IJList, IJListDeleter>;
