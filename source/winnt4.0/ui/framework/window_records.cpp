/*
 * Builds the constant records that tie a window's dialog number to its control rows and, for a
 * page, to its property sheet entry. The data nests from the bottom up: child records go into
 * per-page lists, a list and its length go into a UiTabSheet with the template and page procedure,
 * and the exported record points at that sheet. KVT_FAX_UI decides which children, lists and pages
 * exist and which templates some shared pages use. A page's dialog number is written in its
 * record, its sheet and the template argument of its procedure, so change the three together.
 */
#include "framework/window_records.h"

#include "framework/msg_info.h"
#include "framework/page_proc.h"
#if !KVT_FAX_UI
#include "favourites/fav_add_dialog.h"
#include "favourites/fav_edit_dialog.h"
#include "printer/poster_booklet.h"
#include "printer/printer_windows.h"
#endif

namespace {

constexpr DWORD kRootHelpContext = 9999;
// Holds just the pair {0, 0}, which also closes the help list of the detail page, so the pointer
// in the control records is not null although there is no help to offer.
constexpr UiHelpPair kNoHelp[] = {{0, 0}};
const UiControlInfo kRootControls = {nullptr, 0, 0, kRootHelpContext, kNoHelp, nullptr, 0};
const UiControlInfo kChildControls = {nullptr, 0, 0, 0, kNoHelp, nullptr, 0};

// Each window on its own line: a page that brings its control rows replaces its own line only.
#define KVT_CHILD(number, controls) const UiWndInfo kChild##number = {number, controls, nullptr};

// A child record ends with a null sheet pointer, because the UiTabSheet entries belong to pages; a
// child is reached through the list of a page that opens it.
KVT_CHILD(4, &kChildControls)

KVT_CHILD(8, &kChildControls)

KVT_CHILD(11, &kChildControls)

KVT_CHILD(14, &kChildControls)

KVT_CHILD(15, &kChildControls)

KVT_CHILD(18, &kChildControls)

KVT_CHILD(19, &kChildControls)

KVT_CHILD(22, &kChildControls)

KVT_CHILD(23, &kChildControls)

KVT_CHILD(24, &kChildControls)

KVT_CHILD(25, &kChildControls)

KVT_CHILD(26, &kChildControls)

KVT_CHILD(27, &kChildControls)

KVT_CHILD(28, &kChildControls)

KVT_CHILD(29, &kChildControls)

KVT_CHILD(39, &kChildControls)

KVT_CHILD(42, &kChildControls)

KVT_CHILD(43, &kChildControls)

KVT_CHILD(44, &kChildControls)

KVT_CHILD(47, &kChildControls)

#if KVT_FAX_UI

KVT_CHILD(30, &kChildControls)

KVT_CHILD(31, &kChildControls)

KVT_CHILD(32, &kChildControls)

KVT_CHILD(33, &kChildControls)

KVT_CHILD(45, &kChildControls)

KVT_CHILD(49, &kChildControls)

#else

KVT_CHILD(10, &uiCtlInfoOhpSheet)

KVT_CHILD(16, &uiCtlInfoPosterBooklet)

KVT_CHILD(20, &uiCtlInfoMixStaple)

KVT_CHILD(21, &uiCtlInfoCoverSheet)

KVT_CHILD(35, &uiCtlInfoUad)

KVT_CHILD(36, &uiCtlInfoUed)

KVT_CHILD(37, &uiCtlInfoCoverInsert)

KVT_CHILD(38, &uiCtlInfoFoldPaper)

KVT_CHILD(40, &uiCtlInfoManualTray)

KVT_CHILD(41, &uiCtlInfoPaperTypeForAPS)

KVT_CHILD(48, &uiCtlInfoCoverInsertDFinisher)

#endif
#undef KVT_CHILD

// The child windows that buttons of each page open.
#if KVT_FAX_UI
const UiWndInfo* const kBaseChildren[] = {&kChild30, &kChild31, &kChild32, &kChild33, &kChild49};
const UiWndInfo* const kPaperChildren[] = {&kChild14, &kChild15, &kChild22, &kChild28, &kChild29,
                                           &kChild39, &kChild42, &kChild43, &kChild44};
const UiWndInfo* const kInitChildren[] = {&kChild23, &kChild24, &kChild45};
const UiWndInfo* const kInitQmrChildren[] = {&kChild23, &kChild24, &kChild45, &kChild47};
#else
// Margins (14) and print area (39) belong to the paper page in the fax build but to the output
// page in this one, while 28 and 29 are in both of those lists here. Sharing works because the
// lists hold addresses of the records, not copies.
const UiWndInfo* const kPaperChildren[] = {&kChild15, &kChild16, &kChild22, &kChild28, &kChild29,
                                           &kChild35, &kChild36, &kChild42, &kChild43, &kChild44};
const UiWndInfo* const kOutputChildren[] = {&kChild10, &kChild14, &kChild20, &kChild21, &kChild28, &kChild29,
                                            &kChild37, &kChild38, &kChild39, &kChild40, &kChild41, &kChild48};
const UiWndInfo* const kInitChildren[] = {&kChild23, &kChild24};
const UiWndInfo* const kInitQmrChildren[] = {&kChild23, &kChild24, &kChild47};
#endif
const UiWndInfo* const kGraphicsChildren[] = {&kChild11, &kChild26, &kChild27};
const UiWndInfo* const kStampChildren[] = {&kChild18, &kChild19, &kChild25};
const UiWndInfo* const kDetailChildren[] = {&kChild4, &kChild8};

// Takes the array by reference so that N is deduced from its type: kGraphicsChildren gives 3. A
// list can then grow without a count to adjust, and a plain pointer, which has lost its length,
// does not compile.
template <size_t N>
constexpr DWORD Count(const UiWndInfo* const (&)[N]) {
  return static_cast<DWORD>(N);
}

// The dialog number is a template argument, so different numbers get different procedures. The
// colour and monochrome graphics pages share kRootProc<3>, as they share the number 3.
template <LONG DialogNo>
constexpr DLGPROC kRootProc = uiFrameworkPageProc<DialogNo, UI_WND_ROOT>;

// KVT_FAX_UI has to be defined with a value such as 0 or 1: an undefined name passes as 0 in the
// #if lines but does not compile here.
constexpr bool kFax = KVT_FAX_UI;

const UiTabSheet kPaperSheet = {kFax ? 4701u : 520u, kRootProc<1>, 1, UI_ID_NONE, 0, 0,
                                kPaperChildren, Count(kPaperChildren), 0};
const UiTabSheet kGraphicsSheet = {505, kRootProc<3>, 3, UI_ID_NONE, 0, 0, kGraphicsChildren,
                                   Count(kGraphicsChildren), 0};
// The monochrome page lists no child windows, hence the null list with count 0, where the colour
// page lists three.
const UiTabSheet kMonoSheet = {537, kRootProc<3>, 3, UI_ID_NONE, 0, 0, nullptr, 0, 0};
const UiTabSheet kInitSheet = {kFax ? 4702u : 501u, kRootProc<5>, 5, UI_ID_NONE, 0, 0, kInitChildren,
                               Count(kInitChildren), 0};
const UiTabSheet kInitQmrSheet = {kFax ? 4703u : 3580u, kRootProc<46>, 46, UI_ID_NONE, 0, 0, kInitQmrChildren,
                                  Count(kInitQmrChildren), 0};
const UiTabSheet kDetailSheet = {504, kRootProc<13>, 13, UI_ID_NONE, 0, 0, kDetailChildren, Count(kDetailChildren),
                                 0};
const UiTabSheet kStampSheet = {524, kRootProc<17>, 17, UI_ID_NONE, 0x901E, 0, kStampChildren,
                                Count(kStampChildren), 0};
#if KVT_FAX_UI
// Installed options use template 503 in either build, but the fax page is titled by this string,
// where the other sheets pass UI_ID_NONE.
constexpr LONG kOptionFaxTitle = 4623;
const UiTabSheet kBaseSheet = {4000, kRootProc<0>, 0, UI_ID_NONE, 0, 0, kBaseChildren, Count(kBaseChildren), 0};
const UiTabSheet kOptionFaxSheet = {503, kRootProc<6>, 6, kOptionFaxTitle, 0, 0, nullptr, 0, 0};
#else
const UiTabSheet kOutputSheet = {521, kRootProc<2>, 2, UI_ID_NONE, 0, 0, kOutputChildren, Count(kOutputChildren), 0};
const UiTabSheet kOptionPrtSheet = {503, kRootProc<6>, 6, UI_ID_NONE, 0, 0, nullptr, 0, 0};
#endif

}  // namespace

// A const object at namespace scope has internal linkage unless declared extern first, so the
// declarations in window_records.h are what let other sources link to this record and those below.
const UiWndInfo uiWndInfoPaper = {1, &kRootControls, &kPaperSheet};

const UiWndInfo uiWndInfoGraphicsColor = {3, &kRootControls, &kGraphicsSheet};

const UiWndInfo uiWndInfoGrpMono = {3, &kRootControls, &kMonoSheet};

const UiWndInfo uiWndInfoInit = {5, &kRootControls, &kInitSheet};

const UiWndInfo uiWndInfoInitQMR = {46, &kRootControls, &kInitQmrSheet};

const UiWndInfo uiWndInfoDetail = {13, &kRootControls, &kDetailSheet};

const UiWndInfo uiWndInfoStamp = {17, &kRootControls, &kStampSheet};

#if KVT_FAX_UI
const UiWndInfo uiWndInfoBase = {0, &kRootControls, &kBaseSheet};

const UiWndInfo uiWndInfoOptionFax = {6, &kRootControls, &kOptionFaxSheet};

#else
const UiWndInfo uiWndInfoOutput = {2, &uiCtlInfoOutput, &kOutputSheet};

const UiWndInfo uiWndInfoOptionPrt = {6, &kRootControls, &kOptionPrtSheet};

#endif
