// Stamps and the header/footer line at page end: kvtrender says what the page needs (escape
// 0x5001), and the texts are drawn with ordinary GDI calls into the job's DC between the escape
// brackets that make kvtrender record them as stamp or header drawing.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/types.h"

#pragma pack(push, 1)
struct PageInfoRecord {
  DWORD stampAgain;    // a stamp on an added page (at ENDDOC) or again
  DWORD stamp;         // a stamp on this page
  DWORD headerFooter;  // the header/footer on this page
  float positionedArea[4];  // x0, y0, x1, y1 in device pixels
  float repeatedArea[4];    // also the header/footer's
};
#pragma pack(pop)
static_assert(sizeof(PageInfoRecord) == 44);

// The page-end drawing of ENDPAGE (end-of-document flag 0) and ENDDOC (1): 1, or -1 when the DC is
// null or a drawing failed. Nothing is drawn, and 1 answered, when kvtrender asks for nothing, its
// answers cannot be read or lie outside any page, or the call is the ENDPAGE of this drawing's own
// added page.
int stampCheckAndCall(HANDLE printer, HDC dc, DWORD atDocumentEnd);

// Whether the areas of the page information are numbers a page can hold.
bool PageInfoIsSound(const PageInfoRecord& info);

// One text with all its instances and frames in an area ({x0, y0, x1, y1}); 1 / -1.
int PrintWaterMark(HDC dc, const float (&area)[4], LONG resolution, WORD position, const LOGFONTW& font,
                   LPCWSTR text, COLORREF colour, int frame, bool headerArea);
