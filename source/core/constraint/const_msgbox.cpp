/*
 * Shows constraint texts in message boxes and turns the answers into result codes. The cnstMsg_
 * functions get the paper size unit from the window and have a cnsMkMsg_ builder make the text;
 * Show then displays and frees it. constDDD_ActionConfirmMsg sits on top: it picks the box from
 * data.action and maps the answer to the kConst code its caller acts on. Failing to build a text
 * is never taken as consent.
 */
#include "core/constraint/const_msgbox.h"

#include "core/constraint/const_message_parts.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

namespace {

constexpr UINT kBoxOk = MB_OK | MB_ICONWARNING;
constexpr UINT kBoxOkCancel = MB_OKCANCEL | MB_ICONINFORMATION;
// kNotBuilt also stands for Cancel in the OK and Cancel boxes. Only the changed-settings box
// reports kCancelled, which lets its caller tell a refusal from a failure.
constexpr int kShown = 0, kNotBuilt = 1, kCancelled = 8;

// When the unit cannot be had, the callers show no box at all, even for texts that ignore the
// unit.
bool UnitOf(HWND window, PaperSizeUnit* unit) { return uiCom_GetPaperSizeUnit(uiGetUiData(window), unit) != FALSE; }

// Shows a made text under the constraint caption and frees it; the box's answer.
int Show(HWND window, LPWSTR text, UINT flags) {
  const std::u16string caption = cnst_text::LoadText(resource_get_hInstance(), kConstCaption);
  const int answer = MessageBoxW(window, text, caption.c_str(), flags);
  // MessageBoxW returns only once the box is closed, so the text is no longer in use. Show takes
  // ownership, and callers must not touch text afterwards.
  GlobalFree(text);
  return answer;
}

// OK-only boxes: shown (0) or not built (1).
template <class Make>
int OkBox(HWND window, Make make) {
  PaperSizeUnit unit{};
  LPWSTR text = nullptr;
  // The order matters: make needs the unit, and text is looked at only after make has reported
  // success.
  if (!UnitOf(window, &unit) || !make(unit, &text) || text == nullptr) return kNotBuilt;
  // The answer is dropped because the box offers no choice.
  Show(window, text, kBoxOk);
  return kShown;
}

// OK and Cancel boxes: OK (0), Cancel or not built (1).
template <class Make>
int OkCancelBox(HWND window, Make make) {
  PaperSizeUnit unit{};
  LPWSTR text = nullptr;
  if (!UnitOf(window, &unit) || !make(unit, &text) || text == nullptr) return kNotBuilt;
  // Anything but OK counts as a refusal, so a caller that goes on only at 0 also stops when the
  // text could not be made.
  return Show(window, text, kBoxOkCancel) == IDOK ? kShown : kNotBuilt;
}

}  // namespace

int cnstMsg_ConfirmKinshi(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                          LPCWSTR conflictsExtra) {
  // make runs before OkBox returns, so capturing by reference and pointing extras at the unit
  // local to OkBox are both sound.
  return OkBox(window, [&](const PaperSizeUnit& unit, LPWSTR* text) {
    ConfirmExtras extras{};
    extras.conflictsExtra = conflictsExtra;
    extras.unit = &unit;
    return cnsMkMsg_MakeConfirm7or8(resource_get_hInstance(), ctx, test, data, FALSE, text, &extras);
  });
}

int cnstMsg_ConfirmNotOpen(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data) {
  return OkBox(window, [&](const PaperSizeUnit& unit, LPWSTR* text) {
    return cnsMkMsg_ConfirmNotOpen(resource_get_hInstance(), ctx, test, data, text, &unit);
  });
}

int cnstMsg_ConfirmMixStaplePunch(HWND window, const ConstContext& ctx, const ConstItemValue& test, SHORT action) {
  return OkBox(window, [&](const PaperSizeUnit& unit, LPWSTR* text) {
    return cnsMkMsg_ConfirmMixStaplePunch(resource_get_hInstance(), ctx, test, action, text, &unit);
  });
}

int cnstMsg_ConfirmRangeOver(HWND window, const ConstContext& ctx, DDMID id, const ConstRangeMessage& range) {
  // The unit is left out because range brings its own divisor and type for formatting the bounds.
  return OkBox(window, [&](const PaperSizeUnit&, LPWSTR* text) {
    return cnsMkMsg_RangeOver(resource_get_hInstance(), ctx, id, range.text, range.divisor, range.noDecimals,
                              range.type, range.smallest, range.largest, text);
  });
}

int cnstMsg_ConfirmChangeConfirm(HWND window, const ConstContext& ctx, const ConstData& data) {
  return OkBox(window, [&](const PaperSizeUnit&, LPWSTR* text) {
    return cnsMkMsg_MakeConfirm40EX(resource_get_hInstance(), ctx, data, text);
  });
}

int cnstMsg_ConfirmWarning(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                           LPCWSTR conflictsExtra, LPCWSTR solutionsExtra) {
  return OkCancelBox(window, [&](const PaperSizeUnit& unit, LPWSTR* text) {
    ConfirmExtras extras{};
    extras.conflictsExtra = conflictsExtra;
    extras.solutionsExtra = solutionsExtra;
    extras.unit = &unit;
    // TRUE asks for the warning text with the solutions, where the prohibition box passes FALSE.
    return cnsMkMsg_MakeConfirm7or8(resource_get_hInstance(), ctx, test, data, TRUE, text, &extras);
  });
}

int cnstMsg_ConfirmMargin(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                          LPCWSTR solutionsExtra) {
  return OkCancelBox(window, [&](const PaperSizeUnit& unit, LPWSTR* text) {
    ConfirmExtras extras{};
    extras.solutionsExtra = solutionsExtra;
    extras.unit = &unit;
    return cnsMkMsg_ConfirmMargin(resource_get_hInstance(), ctx, test, data, text, &extras);
  });
}

// Gives 0 for OK or when there is nothing to list, 1 when a step fails and 8 for Cancel.
int cnstMsg_ShowChangeDevmodeConfirm(HWND window, const ConstContext& ctx, const WORD* changed, WORD /*count*/) {
  PaperSizeUnit unit{};
  if (!UnitOf(window, &unit)) return kNotBuilt;
  std::u16string lines;
  // The lines are built here only to tell an empty listing from a failure, since the text builder
  // below returns 0 for both. That builder makes its own listing again.
  if (!cnst_text::ChangedLines(resource_get_hInstance(), ctx, changed, &lines, &unit)) return kNotBuilt;
  if (lines.empty()) return kShown;
  LPWSTR text = nullptr;
  if (!cnsMkMsg_ShowChangeDevmodeConfirm(resource_get_hInstance(), ctx, changed, &text, &unit)) return kNotBuilt;
  return Show(window, text, kBoxOkCancel) == IDOK ? kShown : kCancelled;
}

// Checks the input before any box work. count is only tested against zero; the listing itself ends
// at the 0 entry, so changed must be 0-ended.
int const_ShowChengeDevmodeConfirm(HWND window, const ConstContext& ctx, const WORD* changed, WORD count) {
  if (window == nullptr || ctx.ddd == nullptr || ctx.devmode == nullptr || ctx.printerData == nullptr ||
      changed == nullptr || count == 0 || changed[0] == 0) {
    return kNotBuilt;
  }
  return cnstMsg_ShowChangeDevmodeConfirm(window, ctx, changed, count);
}

int cnstMsg_POSTERMessage(WORD kind, HWND window, const ConstContext& ctx, const ConstItemValue& test,
                          LPCWSTR itemName, LPCWSTR valueName, const WORD* involved) {
  PaperSizeUnit unit{};
  LPWSTR text = nullptr;
  if (!UnitOf(window, &unit) || !cnsMkMsg_MakePOSTERMessage(resource_get_hInstance(), ctx, kind, test, itemName,
                                                            valueName, involved, &text, &unit)) {
    return kNotBuilt;
  }
  const UINT flags = (kind & kPosterBoxWarning) != 0 ? kBoxOk : kBoxOkCancel;
  // An OK-only box also answers IDOK when it is closed by its close button or Esc, so with that
  // style a box that was displayed gives 0.
  return Show(window, text, flags) == IDOK ? kShown : kNotBuilt;
}

// Results of the OK-only boxes are ignored, so those actions return the same code even when no box
// could be shown.
WORD constDDD_ActionConfirmMsg(HWND window, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                               LPCWSTR conflictsExtra, LPCWSTR solutionsExtra) {
  switch (data.action) {
    // These kinds need no answer here, so the change goes on without a box.
    case kActionNone:
    case kActionNoMessage:
    case kActionChangeConfirm:
      return kConstGoOn;
    case kActionError:
      cnstMsg_ConfirmKinshi(window, ctx, test, data, conflictsExtra);
      return kConstNothingWritten;
    case kActionWarning:
      // Cancel and a text that could not be built both leave the setting unwritten.
      return cnstMsg_ConfirmWarning(window, ctx, test, data, conflictsExtra, solutionsExtra) == kShown
                 ? kConstGoOn
                 : kConstNothingWritten;
    case kActionMargin:
      // Prepared solutions describe stamp changes; the margin text has no place for them.
      return cnstMsg_ConfirmMargin(window, ctx, test, data, nullptr) == kShown ? kConstGoOn : kConstNothingWritten;
    case kActionNotOpen:
      cnstMsg_ConfirmNotOpen(window, ctx, test, data);
      return kConstStopped;
    // Same box as kActionWarning; only the refusal differs, giving kConstStopped instead of
    // kConstNothingWritten.
    case kActionButtonWarning:
      return cnstMsg_ConfirmWarning(window, ctx, test, data, conflictsExtra, solutionsExtra) == kShown ? kConstGoOn
                                                                                                      : kConstStopped;
    // The four kinds share one box; the kind is passed on because the builder picks the text by
    // it.
    case 10:
    case 11:
    case 12:
    case 13:
      cnstMsg_ConfirmMixStaplePunch(window, ctx, test, data.action);
      return kConstNothingWritten;
    default:
      return kConstFailure;
  }
}

// The box only informs: the result is kConstWritten even if no matched rule has the solved kind
// and nothing is shown.
WORD cnstDDD_MsgConstraintsCHANGE_CONFIRM(HWND window, const ConstContext& ctx, const ConstData& data) {
  cnstMsg_ConfirmChangeConfirm(window, ctx, data);
  return kConstWritten;
}
