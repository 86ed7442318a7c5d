/*
 * Holds the constant tables that describe the sheet's windows to the UI framework. Three levels
 * are linked by pointers: a root window record names its control rows and its UiTabSheet, the tab
 * sheet names the page procedure and an array of child records, and each child record names its
 * own control rows. The records before the root ones are private to this file, so other code
 * reaches them through the uiWndInfo objects at the end. KVT_FAX_UI selects which children and
 * pages exist, and some pages take different numbers in the two variants.
 */
#include "framework/window_records.h"

#include "framework/msg_info.h"
#include "framework/page_proc.h"
#include "pages/device_dialogs/font_subst_dialog.h"
#include "pages/device_dialogs/user_paper_dialog.h"
#if KVT_FAX_UI
#include "fax/cover_sheet_dialog.h"
#include "fax/device_dialogs/comm_settings_dialogs.h"
#include "fax/forms/form_dialog.h"
#include "fax/qvt_search_dialog.h"
#include "fax/send_page/send_page.h"
#include "fax/sender/sender_dialog.h"
#endif
#include "pages/detail_dialogs/version_dialog.h"
#include "pages/stamp/header_print.h"
#include "pages/stamp/stamp_editor.h"
#include "pages/stamp/stamp_page.h"
#include "pages/detail/detail_page.h"
#include "pages/detail/font_dialog.h"
#include "pages/graphics/colour_tabs.h"
#include "pages/graphics/graphics_page.h"
#include "pages/graphics/profile_tab.h"
#include "pages/device/device_rows.h"
#include "pages/paper/paper_rows.h"
#include "pages/paper/paper_page.h"
#if !KVT_FAX_UI
#include "favourites/fav_add_dialog.h"
#include "favourites/fav_edit_dialog.h"
#include "printer/poster_booklet.h"
#include "printer/printer_windows.h"
#include "printer/output_page.h"
#endif

namespace {

// Each window on its own line, with the control rows its page defines.
#define KVT_CHILD(number, controls) const UiWndInfo kChild##number = {number, controls, nullptr};

// Expands to kChild4 = {4, &uiCtlInfoFont, nullptr}. The null last field is where a root page's
// record has its tab sheet.
KVT_CHILD(4, &uiCtlInfoFont)

KVT_CHILD(8, &uiCtlInfoVersion)

KVT_CHILD(11, &uiCtlInfoLccColor)

KVT_CHILD(14, &uiCtlInfoMargin)

KVT_CHILD(15, &uiCtlInfoNupOrient)

KVT_CHILD(18, &uiCtlInfoStampEdit)

KVT_CHILD(19, &uiCtlInfoStampEdit)

KVT_CHILD(22, &uiCtlInfoSecurityPrint)

KVT_CHILD(23, &uiCtlInfoFontSubst)

KVT_CHILD(24, &uiCtlInfoUserDefine)

KVT_CHILD(25, &uiCtlInfoHeaderPrint)

KVT_CHILD(26, &uiCtlInfoBalance)

KVT_CHILD(27, &uiCtlInfoICCProfile)

KVT_CHILD(28, &uiCtlInfoFullScalePrinting)

KVT_CHILD(29, &uiCtlInfoPrintPosition)

KVT_CHILD(39, &uiCtlInfoPrintArea)

KVT_CHILD(42, &uiCtlInfoSamplePrint)

KVT_CHILD(43, &uiCtlInfoDelayPrint)

KVT_CHILD(44, &uiCtlInfoStowelPrint)

KVT_CHILD(47, &uiCtlInfoQMRDetail)

#if KVT_FAX_UI

KVT_CHILD(30, &uiCtlInfoFaxCoverSheet)

KVT_CHILD(31, &uiCtlInfoCommunicateSet)

KVT_CHILD(32, &uiCtlInfoSender)

KVT_CHILD(33, &uiCtlInfoSelectForm)

KVT_CHILD(45, &uiCtlInfoPortFax)

KVT_CHILD(49, &uiCtlInfoCommunicateSetSimple)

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
const UiWndInfo* const kBaseChildren[] = {&kChild30, &kChild31, &kChild32, &kChild33, &kChild49, &uiWndInfoAddressFile};
// The fax variant has no output page, so windows 14 and 39, which the printer variant lists under
// kOutputChildren, are listed here.
const UiWndInfo* const kPaperChildren[] = {&kChild14, &kChild15, &kChild22, &kChild28, &kChild29,
                                           &kChild39, &kChild42, &kChild43, &kChild44};
const UiWndInfo* const kInitChildren[] = {&kChild23, &kChild24, &kChild45};
// The same list as kInitChildren with window 47 added; a child added to one list usually concerns
// the other too.
const UiWndInfo* const kInitQmrChildren[] = {&kChild23, &kChild24, &kChild45, &kChild47};
#else
// Windows 28 and 29 are also in kOutputChildren: one record may be listed by several pages.
const UiWndInfo* const kPaperChildren[] = {&kChild15, &kChild16, &kChild22, &kChild28, &kChild29,
                                           &kChild35, &kChild36, &kChild42, &kChild43, &kChild44};
const UiWndInfo* const kOutputChildren[] = {&kChild10, &kChild14, &kChild20, &kChild21, &kChild28, &kChild29,
                                            &kChild37, &kChild38, &kChild39, &kChild40, &kChild41, &kChild48};
// Shorter than the fax list by window 45, whose record exists only in that variant.
const UiWndInfo* const kInitChildren[] = {&kChild23, &kChild24};
const UiWndInfo* const kInitQmrChildren[] = {&kChild23, &kChild24, &kChild47};
#endif
const UiWndInfo* const kGraphicsChildren[] = {&kChild11, &kChild26, &kChild27};
// Windows 18 and 19 share the control rows uiCtlInfoStampEdit, so a change to those rows affects
// both; only their numbers differ.
const UiWndInfo* const kStampChildren[] = {&kChild18, &kChild19, &kChild25};
const UiWndInfo* const kDetailChildren[] = {&kChild4, &kChild8};

// Takes the length from the array's type, so the count follows when a child is added:
// kPaperChildren gives 9 in the fax variant and 10 in the printer variant. A pointer or nullptr
// does not compile here.
template <size_t N>
constexpr DWORD WindowRecordsCount(const UiWndInfo* const (&)[N]) {
  return static_cast<DWORD>(N);
}

// The page number is a template argument, so each page gets its own function with the plain
// DLGPROC signature and needs no extra parameter to know its number.
template <LONG DialogNo>
constexpr DLGPROC kRootProc = uiFrameworkPageProc<DialogNo, UI_WND_ROOT>;

// Makes the variant usable inside initializers, so that a record differing in one number need not
// be written twice under #if.
constexpr bool kFax = KVT_FAX_UI;

// The third field repeats the window number of the uiWndInfo record that points here, 1 in this
// case. Keep the two equal when renumbering.
const UiTabSheet kPaperSheet = {kFax ? 4701u : 520u, uiDlgPaper, 1, UI_ID_NONE, 0, 0,
                                kPaperChildren, WindowRecordsCount(kPaperChildren), 0};
// For pages run by kRootProc the number stands in three places: the template argument, the third
// field and the uiWndInfo record.
const UiTabSheet kGraphicsSheet = {505, kRootProc<3>, 3, UI_ID_NONE, 0, 0, kGraphicsChildren,
                                   WindowRecordsCount(kGraphicsChildren), 0};
// Shares number 3 and the procedure with kGraphicsSheet but opens no child windows. The null and 0
// are written out because WindowRecordsCount cannot take a null list.
const UiTabSheet kMonoSheet = {537, kRootProc<3>, 3, UI_ID_NONE, 0, 0, nullptr, 0, 0};
const UiTabSheet kInitSheet = {kFax ? 4702u : 501u, kRootProc<5>, 5, UI_ID_NONE, 0, 0, kInitChildren,
                               WindowRecordsCount(kInitChildren), 0};
// A page of its own with number 46, not a variant of number 5, so its procedure is a separate
// instantiation.
const UiTabSheet kInitQmrSheet = {kFax ? 4703u : 3580u, kRootProc<46>, 46, UI_ID_NONE, 0, 0, kInitQmrChildren,
                                  WindowRecordsCount(kInitQmrChildren), 0};
const UiTabSheet kDetailSheet = {504, kRootProc<13>, 13, UI_ID_NONE, 0, 0, kDetailChildren, WindowRecordsCount(kDetailChildren),
                                 0};
// The one tab sheet here whose fifth field is not 0.
const UiTabSheet kStampSheet = {524, uiDlgStamp, 17, UI_ID_NONE, 0x901E, 0, kStampChildren,
                                WindowRecordsCount(kStampChildren), 0};
#if KVT_FAX_UI
constexpr LONG kOptionFaxTitle = 4623;
const UiTabSheet kBaseSheet = {4000, uiDlgBasis, 0, UI_ID_NONE, 0, 0, kBaseChildren, WindowRecordsCount(kBaseChildren), 0};
// Matches kOptionPrtSheet except for the title id in the field where that one has UI_ID_NONE.
const UiTabSheet kOptionFaxSheet = {503, kRootProc<6>, 6, kOptionFaxTitle, 0, 0, nullptr, 0, 0};
#else
const UiTabSheet kOutputSheet = {521, uiDlgOutput, 2, UI_ID_NONE, 0, 0, kOutputChildren, WindowRecordsCount(kOutputChildren), 0};
const UiTabSheet kOptionPrtSheet = {503, kRootProc<6>, 6, UI_ID_NONE, 0, 0, nullptr, 0, 0};
#endif

}  // namespace

// A const object at namespace scope is local to its file unless it was declared extern before, so
// these records need their declarations from an included header.
const UiWndInfo uiWndInfoPaper = {1, &uiCtlInfoPaper, &kPaperSheet};

const UiWndInfo uiWndInfoGraphicsColor = {3, &uiCtlInfoGraphicsColor, &kGraphicsSheet};

// Has the same number as uiWndInfoGraphicsColor, so code that must tell the two apart cannot go by
// the number.
const UiWndInfo uiWndInfoGrpMono = {3, &uiCtlInfoGrpMono, &kMonoSheet};

const UiWndInfo uiWndInfoInit = {5, &uiCtlInfoInit, &kInitSheet};

const UiWndInfo uiWndInfoInitQMR = {46, &uiCtlInfoInitQMR, &kInitQmrSheet};

const UiWndInfo uiWndInfoDetail = {13, &uiCtlInfoDetail, &kDetailSheet};

const UiWndInfo uiWndInfoStamp = {17, &uiCtlInfoStamp, &kStampSheet};

#if KVT_FAX_UI
// Number 0 is a real page here and does not mean "no window".
const UiWndInfo uiWndInfoBase = {0, &uiCtlInfoBase, &kBaseSheet};

const UiWndInfo uiWndInfoOptionFax = {6, &uiCtlInfoOption, &kOptionFaxSheet};

#else
const UiWndInfo uiWndInfoOutput = {2, &uiCtlInfoOutput, &kOutputSheet};

// Uses the same control rows and number 6 as the fax record uiWndInfoOptionFax; only one of the
// two is compiled.
const UiWndInfo uiWndInfoOptionPrt = {6, &uiCtlInfoOption, &kOptionPrtSheet};

#endif
