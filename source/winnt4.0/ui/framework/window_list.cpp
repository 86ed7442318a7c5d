/*
 * Holds a constant table of the window records of the fax and printer user interface and answers
 * two questions about a row. A caller can walk the rows through uiWindowList, keep those that
 * uiWindowInBuild accepts for its build, and ask uiWindowTemplate for the resource to show them
 * with. Belonging to a build and having a template are separate facts: N-up orientation and the
 * phone-book search are listed with template 0. The dialog number is no unique key, since 3 and 6
 * occur twice, and neither is the template, since the new-stamp and edit-stamp windows share 525.
 */
#include "framework/window_list.h"

namespace {

// Dialog numbers 7, 9 and 12 are not used. Two records share a number where one replaces the other
// (graphics pages of colour and monochrome models) or where the builds differ (installed options).
constexpr UiWindowListing kWindows[] = {
    {0, "uiWndInfoBase", UiWindowKind::kRoot, 4000, 0, UiBuild::kFax, 0, -3, "fax send page"},
    {1, "uiWndInfoPaper", UiWindowKind::kRoot, 4701, 520, UiBuild::kBoth, 0, -3, "paper and layout page"},
    {2, "uiWndInfoOutput", UiWindowKind::kRoot, 0, 521, UiBuild::kPrinter, 0, -3, "output and finishing page"},
    {3, "uiWndInfoGraphicsColor", UiWindowKind::kRoot, 505, 505, UiBuild::kBoth, 0, -3, "graphics page of colour models"},
    {3, "uiWndInfoGrpMono", UiWindowKind::kRoot, 537, 537, UiBuild::kBoth, 0, -3, "graphics page of monochrome models"},
    {4, "uiWndInfoFont", UiWindowKind::kModal, 869, 869, UiBuild::kBoth, 0, -3, "font configuration"},
    {5, "uiWndInfoInit", UiWindowKind::kRoot, 4702, 501, UiBuild::kBoth, 0, -3, "device settings page"},
    {6, "uiWndInfoOptionFax", UiWindowKind::kRoot, 503, 0, UiBuild::kFax, 0, 4623, "installed options page"},
    {6, "uiWndInfoOptionPrt", UiWindowKind::kRoot, 0, 503, UiBuild::kPrinter, 0, -3, "installed options page"},
    {8, "uiWndInfoVersion", UiWindowKind::kModal, 510, 510, UiBuild::kBoth, 0, -3, "version information"},
    {10, "uiWndInfoOHPSheet", UiWindowKind::kModal, 0, 509, UiBuild::kPrinter, 0, -3, "transparency interleaving"},
    {11, "uiWndInfoColor", UiWindowKind::kTab, 506, 506, UiBuild::kBoth, 0, -3, "colour adjustment"},
    {13, "uiWndInfoDetail", UiWindowKind::kRoot, 504, 504, UiBuild::kBoth, 0, -3, "detail settings page"},
    {14, "uiWndInfoMargin", UiWindowKind::kTab, 2590, 2590, UiBuild::kBoth, 0, -3, "margins"},
    {15, "uiWndInfoNupOrient", UiWindowKind::kNone, 0, 0, UiBuild::kBoth, 0, -3, "N-up orientation"},
    {16, "uiWndInfoPosterBooklet", UiWindowKind::kModal, 0, 529, UiBuild::kPrinter, 0x901B, -3, "poster and booklet"},
    {17, "uiWndInfoStamp", UiWindowKind::kRoot, 524, 524, UiBuild::kBoth, 0x901E, -3, "stamps page"},
    {18, "uiWndInfoNewStamp", UiWindowKind::kModal, 525, 525, UiBuild::kBoth, 0, -3, "new stamp"},
    {19, "uiWndInfoEditStamp", UiWindowKind::kModal, 525, 525, UiBuild::kBoth, 0, -3, "edit stamp"},
    {20, "uiWndInfoMixStample", UiWindowKind::kModal, 0, 532, UiBuild::kPrinter, 0x9004, -3, "stapling of mixed sizes"},
    {21, "uiWndInfoCoverSheet", UiWindowKind::kModal, 0, 534, UiBuild::kPrinter, 0, -3, "covers"},
    {22, "uiWndInfoSecurityPrint", UiWindowKind::kModal, 533, 533, UiBuild::kBoth, 0, -3, "secure print"},
    {23, "uiWndInfoFontSubst", UiWindowKind::kModal, 513, 513, UiBuild::kBoth, 0, -3, "TrueType font substitution"},
    {24, "uiWndInfoUsrDfnPpr", UiWindowKind::kModal, 514, 514, UiBuild::kBoth, 0, -3, "user-defined papers"},
    {25, "uiWndInfoHeaderPrint", UiWindowKind::kModal, 536, 536, UiBuild::kBoth, 0, -3, "header print"},
    {26, "uiWndInfoClrBlnc", UiWindowKind::kTab, 512, 512, UiBuild::kBoth, 0, -3, "colour balance"},
    {27, "uiWndInfoProfile", UiWindowKind::kTab, 507, 507, UiBuild::kBoth, 0, -3, "colour profile"},
    {28, "uiWndInfoFullScalePrinting", UiWindowKind::kTab, 2440, 2440, UiBuild::kBoth, 0, -3, "full-scale printing"},
    {29, "uiWndInfoPrintPosition", UiWindowKind::kTab, 2770, 2770, UiBuild::kBoth, 0, -3, "print position"},
    {30, "uiWndInfoFaxCoverSheet", UiWindowKind::kModal, 4100, 0, UiBuild::kFax, 0, -3, "fax cover sheet"},
    {31, "uiWndInfoComSet", UiWindowKind::kModal, 4400, 0, UiBuild::kFax, 0, -3, "fax communication settings"},
    {32, "uiWndInfoSender", UiWindowKind::kModal, 4300, 0, UiBuild::kFax, 0, -3, "fax sender"},
    {33, "uiWndInfoSelectForm", UiWindowKind::kModal, 4200, 0, UiBuild::kFax, 0, -3, "cover-sheet form selection"},
    {34, "uiWndInfoAddressFile", UiWindowKind::kModal, 0, 0, UiBuild::kFax, 0, -3, "phone-book search"},
    {35, "uiWndInfoUad", UiWindowKind::kModal, 0, 929, UiBuild::kPrinter, 0, -3, "add favourite"},
    {36, "uiWndInfoUed", UiWindowKind::kModal, 0, 930, UiBuild::kPrinter, 0, -3, "edit favourites"},
    {37, "uiWndInfoCoverInsert", UiWindowKind::kModal, 0, 867, UiBuild::kPrinter, 0, -3, "covers and inserts"},
    {38, "uiWndInfoFoldPaper", UiWindowKind::kModal, 0, 934, UiBuild::kPrinter, 0, -3, "paper folding"},
    {39, "uiWndInfoPrintArea", UiWindowKind::kTab, 3430, 3430, UiBuild::kBoth, 0, -3, "print area"},
    {40, "uiWndInfoManualTray", UiWindowKind::kModal, 0, 3460, UiBuild::kPrinter, 0, -3, "manual feed tray"},
    {41, "uiWndInfoPapTypeAPS", UiWindowKind::kModal, 0, 3490, UiBuild::kPrinter, 0, -3, "paper types for automatic selection"},
    {42, "uiWndInfoSamplePrint", UiWindowKind::kModal, 3340, 3340, UiBuild::kBoth, 0, -3, "sample print"},
    {43, "uiWndInfoDelayPrint", UiWindowKind::kModal, 3377, 3377, UiBuild::kBoth, 0, -3, "delayed print"},
    {44, "uiWndInfoStowelPrint", UiWindowKind::kModal, 3400, 3400, UiBuild::kBoth, 0, -3, "box print"},
    {45, "uiWndInfoPortFax", UiWindowKind::kModal, 4800, 0, UiBuild::kFax, 0, -3, "fax line port"},
    {46, "uiWndInfoInitQMR", UiWindowKind::kRoot, 4703, 3580, UiBuild::kBoth, 0, -3, "device settings page with accounting"},
    {47, "uiWndInfoQMRDetail", UiWindowKind::kModal, 3520, 3520, UiBuild::kBoth, 0, -3, "accounting details"},
    {48, "uiWndInfoCoverInsertDFinisher", UiWindowKind::kModal, 0, 3670, UiBuild::kPrinter, 0, -3, "covers and inserts for the second finisher kind"},
    {49, "uiWndInfoComSetSmpl", UiWindowKind::kModal, 4423, 0, UiBuild::kFax, 0, -3, "short fax communication settings"},
};

}  // namespace

// The span points straight into kWindows, which has static storage, so it stays valid for the
// whole run and there is nothing to free. The rows come in rising order of dialog number, with a
// shared number in neighbouring rows. A search by number alone stops at the first of such a pair:
// 6 gives the fax row before the printer row, and 3 the colour page before the monochrome one.
// Test the build as well, or for 3 the record name.
std::span<const UiWindowListing> uiWindowList() { return kWindows; }

// Expects a single build: a value other than kFax, kBoth included, gets the printer template. The
// paper page gives 4701 for kFax and 520 for kPrinter. The row's own build field is not consulted,
// so a window of the other build yields the 0 in its column, as the fax send page does for
// kPrinter. Test the result for 0 before creating a dialog from it.
DWORD uiWindowTemplate(const UiWindowListing& window, UiBuild build) {
  return build == UiBuild::kFax ? window.faxTemplate : window.printerTemplate;
}

// The enumerators are bit flags, and kBoth (3) is kFax (1) and kPrinter (2) combined. A row marked
// kBoth therefore matches either build (3 & 1 = 1, 3 & 2 = 2), while a kFax row asked about
// kPrinter gives 1 & 2 = 0. A further build would need a bit of its own, 4, and kBoth would not
// cover it.
bool uiWindowInBuild(const UiWindowListing& window, UiBuild build) {
  return (static_cast<int>(window.build) & static_cast<int>(build)) != 0;
}
