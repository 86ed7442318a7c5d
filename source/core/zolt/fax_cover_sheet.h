// The fax cover sheet's line table: where each text of the sheet goes, laid out by four fixed
// tables in two variants.
#pragma once

#include "core/zolt/fax_records.h"

#include <string>

#pragma pack(push, 1)
// One line to draw: position in tenths of a millimetre, size in tenths of a point.
struct CoverSheetLine {
  SHORT x;
  SHORT y;
  SHORT size;
  SHORT fontKind;
  WCHAR text[129];
};
#pragma pack(pop)
static_assert(sizeof(CoverSheetLine) == 266);

inline constexpr int kCoverSheetMaxLines = 40;

// What the sheet shows besides the destination (devmode items 1804-1809, 379, 1820-1823).
struct CoverSheetSource {
  WORD language;                     // item 1804: 0 the Japanese sheet, other values the Western one
  std::u16string sendCount;          // item 1805: the page count typed for the sheet
  WORD oneAddressee;                 // item 379: 1 leaves out the recipient's details
  std::u16string commonAddressee;    // item 1806: the addressee shown instead
  WORD nameHonorific;                // item 1807: 1 "Sama", 2 "Dono" after the name (Japanese sheet)
  WORD companyHonorific;             // item 1808: 1 "Onchu", 2 "Kakui" after the company (Japanese sheet)
  WORD outsideLine;   // item 1809: 1 prefixes the fax number with the outside-line text
  std::u16string fromName, fromCompany, fromPhone, fromFax;  // items 1820-1823
  LineKitInfo lineKit;
};

// Fills lines (room for kCoverSheetMaxLines) and *count; 0 without its inputs.
BOOL GetCoverSheetInfo(const FaxAddressData* destination, const std::u16string& title, const std::u16string& comment,
                       const CoverSheetSource* source, CoverSheetLine* lines, int* count);
