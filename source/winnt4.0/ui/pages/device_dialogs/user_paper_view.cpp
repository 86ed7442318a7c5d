/*
 * Fills the dialog's controls from the slot list and answers whether a new size is acceptable.
 * Slots hold tenths of a millimetre; values are converted to the unit in the first node for
 * display and converted back by ToStored. The first node also supplies the range used for every
 * slot. The checks only give answers or result codes, and ShowFailure turns a code into a message.
 * Most functions read the first node without testing it, so the result of Work must be tested for
 * null before it is passed on.
 */
#include "pages/device_dialogs/user_paper_view.h"

#include "core/constraint/const_imageable_area.h"
#include "core/util/ordered_sprintf.h"
#include "core/util/resource_service.h"
#include "core/util/units.h"
#include "framework/msg_info.h"
#include "framework/ui_message.h"
#include "framework/unit_text.h"
#include "pages/device_dialogs/user_paper_values.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/window.h"
#include "platform/win/memory.h"
#include "preview/caption.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace usp {
namespace {

constexpr UINT kCaption = 265, kWidthName = 372, kLengthName = 373, kLengthBelowWidth = 377,
               kWidthAboveLength = 379, kColon = 466, kOutOfRange = 700, kLengthKey = 9213, kWidthKey = 9214,
               kSizeMillimetres = 9254, kSizeInches = 9255;
constexpr int kLineChars = 160;

int SelectedIndex(HWND dialog) {
  // LB_GETCURSEL answers LB_ERR, which is -1, when no line is selected.
  const auto line = static_cast<int>(SendDlgItemMessageW(dialog, kList, LB_GETCURSEL, 0, 0));
  return line < 0 ? 0 : line;
}

bool SheetOneDecimal(HWND dialog) {
  PaperSizeUnit unit{};
  // A failed query counts as no, which leaves inch ranges unrounded.
  return uiCom_GetPaperSizeUnit(uiGetUiData(dialog), &unit) && unit.inch && unit.oneDecimal;
}

std::u16string LoadText(UINT id) {
  // The zeroed buffer makes a string that cannot be loaded an empty text.
  WCHAR text[256] = {};
  LoadStringW(resource_get_hInstance(), id, text, 256);
  return text;
}

// The size text of a list line in the sheet's paper-size unit.
std::u16string SizeText(HWND dialog, const UsrPaperSlot* first, const UsrPaperSlot* slot) {
  // Only oneDecimal is of use from this query, as inch is overwritten next.
  PaperSizeUnit unit{};
  uiCom_GetPaperSizeUnit(uiGetUiData(dialog), &unit);
  // The list speaks the unit the dialog's radios chose, as its edits and ranges do.
  unit.inch = first->unit == USP_UNIT_INCH ? 1 : 0;
  char width[16] = {}, length[16] = {};
  if (!unit.inch) {
    // The division drops the tenths: 2159 is listed as 215.
    std::snprintf(width, sizeof width, "%3d", slot->width / 10);
    std::snprintf(length, sizeof length, "%3d", slot->length / 10);
  } else {
    // In the pairs the arrays decay to pointers, so sizeof no longer gives their length and the 16
    // below must match their declaration.
    for (auto [value, out] : {std::pair{slot->width, width}, std::pair{slot->length, length}}) {
      DWORD whole = 0, fraction = 0;
      qvlib_SeparatePaperSize(unit.oneDecimal, static_cast<WORD>(qvlib_MMToInch(value)), &whole, &fraction);
      // With two decimals the fraction is padded, so a fraction of 5 prints as "05" and not as
      // "5".
      std::snprintf(out, 16, unit.oneDecimal ? "%2u.%u" : "%2u.%02u", whole, fraction);
    }
  }
  const std::u16string w(width, width + std::strlen(width)), l(length, length + std::strlen(length));
  const std::u16string format = LoadText(unit.inch ? kSizeInches : kSizeMillimetres);
  WCHAR text[64] = {};
  OrderedSprintf(text, 64, format.c_str(), w.c_str(), l.c_str());
  return text;
}

}  // namespace

UsrPaperSlot* Work(HWND dialog) {
  UiData* data = uiGetUiData(dialog);
  return data == nullptr ? nullptr : data->userPaperList;
}

UsrPaperSlot* SlotAt(UsrPaperSlot* first, int index) {
  UsrPaperSlot* slot = first;
  // An index past the end gives null; zero or a negative index gives the first slot.
  for (int i = 0; slot != nullptr && i < index; ++i) slot = slot->next;
  return slot;
}


UsrPaperSlot* Selected(HWND dialog, UsrPaperSlot* first) { return SlotAt(first, SelectedIndex(dialog)); }


// The range of an axis in the dialog's unit.
LONG ToShown(LONG tenthsOfMm, SHORT unit) { return unit == USP_UNIT_INCH ? qvlib_MMToInch(tenthsOfMm) : tenthsOfMm; }

// uiUspGetMinMax: the first node's range, converted for inches and, when the sheet shows inches with
// one decimal, rounded to a multiple of 10.
Range uiUspGetMinMax(HWND dialog, const UsrPaperSlot* first, Axis axis) {
  const auto least = static_cast<LONG>(axis == Axis::kWidth ? first->leastWidth : first->leastLength);
  const auto largest = static_cast<LONG>(axis == Axis::kWidth ? first->largestWidth : first->largestLength);
  // Stored and shown values are the same numbers in millimetres, so nothing is converted or
  // rounded.
  if (first->unit != USP_UNIT_INCH) return {least, largest};
  Range range{qvlib_MMToInch(least), qvlib_MMToInch(largest)};
  if (SheetOneDecimal(dialog)) {
    // Rounds hundredths of an inch to whole tenths: 827 becomes 832 / 10 * 10 = 830, and 1169
    // becomes 1170. A rounded limit can therefore lie slightly outside the stored range.
    range.least = (range.least + 5) / 10 * 10;
    range.largest = (range.largest + 5) / 10 * 10;
  }
  return range;
}

// Compares in the stored unit, with both limits included, so a value in inches has to be converted
// first.
bool InRange(const UsrPaperSlot* first, Axis axis, LONG tenthsOfMm) {
  return axis == Axis::kWidth
             ? tenthsOfMm >= static_cast<LONG>(first->leastWidth) && tenthsOfMm <= static_cast<LONG>(first->largestWidth)
             : tenthsOfMm >= static_cast<LONG>(first->leastLength) &&
                   tenthsOfMm <= static_cast<LONG>(first->largestLength);
}

// A value of the dialog's unit in tenths of a millimetre, clamped into the axis's range.
WORD ToStored(const UsrPaperSlot* first, Axis axis, LONG shown) {
  LONG value = first->unit == USP_UNIT_INCH ? qvlib_InchToMM(shown) : shown;
  const auto least = static_cast<LONG>(axis == Axis::kWidth ? first->leastWidth : first->leastLength);
  const auto largest = static_cast<LONG>(axis == Axis::kWidth ? first->largestWidth : first->largestLength);
  // Converting back from inches can miss the range: a largest length of 2970 is 1169 in inches,
  // shown as 1170 with one decimal, which is about 2972 again and is cut to 2970. The max keeps
  // the upper bound from falling below the lower one, which std::clamp requires.
  if (first->unit == USP_UNIT_INCH) value = std::clamp(value, least, std::max(least, largest));
  // Millimetres get only this limit to a WORD, so a value outside the axis's range passes through
  // and needs InRange to be noticed.
  return static_cast<WORD>(std::clamp<LONG>(value, 0, 0xFFFF));
}

LONG EditId(Axis axis) { return axis == Axis::kWidth ? kWidthEdit : kLengthEdit; }
// Returns a reference, so a caller can assign the new size of either axis through it.
WORD& Stored(UsrPaperSlot* slot, Axis axis) { return axis == Axis::kWidth ? slot->width : slot->length; }
Axis Other(Axis axis) { return axis == Axis::kWidth ? Axis::kLength : Axis::kWidth; }

// uiSetDefineWidth / uiSetDefineLength: the slot's value in the dialog's unit (inches clamped into
// the range).
void ShowValue(HWND dialog, UsrPaperSlot* first, const UsrPaperSlot* slot, Axis axis) {
  LONG value = axis == Axis::kWidth ? slot->width : slot->length;
  if (first->unit == USP_UNIT_INCH) {
    const Range range = uiUspGetMinMax(dialog, first, axis);
    // Uses the same, possibly rounded, limits as the range captions, so the edit does not show an
    // inch value outside the range printed beside it.
    value = std::clamp(qvlib_MMToInch(value), range.least, std::max(range.least, range.largest));
  }
  WCHAR text[USP_VALUE_CHARS] = {};
  uiSetDefineValue(value, first->unit, text, USP_VALUE_CHARS);
  SetDlgItemTextW(dialog, EditId(axis), text);
}

bool NamesEditable(HWND dialog, const UsrPaperSlot* first) {
  const UiData* data = uiGetUiData(dialog);
  // Names do not depend on the first node's admin flag, so they can be editable while the sizes
  // are locked.
  return data != nullptr && data->permission && first->savable;
}

void EnableName(HWND dialog, bool enable) {
  EnableWindow(GetDlgItem(dialog, kNameLabel), enable);
  EnableWindow(GetDlgItem(dialog, kNameEdit), enable);
}

// uiSetDefineName.
void uiSetDefineName(HWND dialog, UsrPaperSlot* first, const UsrPaperSlot* slot) {
  const bool editable = NamesEditable(dialog, first);
  EnableWindow(GetDlgItem(dialog, kNameCheck), editable);
  // The check box has no field of its own in the slot: a name that is not empty means checked.
  if (slot->displayName[0] != u'\0') {
    CheckDlgButton(dialog, kNameCheck, BST_CHECKED);
    EnableName(dialog, true);
    SetDlgItemTextW(dialog, kNameEdit, slot->displayName);
    // A name that may not be changed is still shown, only greyed with its label.
    if (!editable) EnableName(dialog, false);
  } else {
    CheckDlgButton(dialog, kNameCheck, BST_UNCHECKED);
    EnableName(dialog, false);
    SetDlgItemTextW(dialog, kNameEdit, u"");
  }
}

void ShowSlot(HWND dialog, UsrPaperSlot* first, UsrPaperSlot* slot) {
  // A null slot leaves the controls as they are, so a result of SlotAt can be passed on untested.
  if (slot == nullptr) return;
  ShowValue(dialog, first, slot, Axis::kWidth);
  ShowValue(dialog, first, slot, Axis::kLength);
  uiSetDefineName(dialog, first, slot);
}



// uiSetDefineLB: one line per slot, the selection and the top line kept.
void uiSetDefineLB(HWND dialog, UsrPaperSlot* first) {
  // Both positions must be read before LB_RESETCONTENT, which discards them with the lines.
  const LRESULT selection = SendDlgItemMessageW(dialog, kList, LB_GETCURSEL, 0, 0);
  const LRESULT top = SendDlgItemMessageW(dialog, kList, LB_GETTOPINDEX, 0, 0);
  SendDlgItemMessageW(dialog, kList, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessageW(dialog, kList, LB_SETTABSTOPS, std::size(kTabStops), reinterpret_cast<LPARAM>(kTabStops));
  for (const UsrPaperSlot* slot = first; slot != nullptr; slot = slot->next) {
    WCHAR line[kLineChars] = {};
    // The tabs separate name, size and display name into the columns set by kTabStops.
    OrderedSprintf(line, kLineChars, u"%1s\t%2s\t%3s", slot->formName, SizeText(dialog, first, slot).c_str(),
                   slot->displayName);
    SendDlgItemMessageW(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  // The top line is restored before the selection because LB_SETCURSEL scrolls when needed, so the
  // selected line ends up visible. A negative value means there was nothing to restore.
  if (top >= 0) SendDlgItemMessageW(dialog, kList, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  if (selection >= 0) SendDlgItemMessageW(dialog, kList, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

// uiSetDefineTitle: unit words and the range captions.
void uiSetDefineTitle(HWND dialog, UsrPaperSlot* first) {
  HINSTANCE module = resource_get_hInstance();
  constexpr LONG kUnitWords[] = {kWidthUnit, kLengthUnit, 0};
  uiMmInchUpdateUnitTxt(dialog, first->unit, kUnitWords, module);
  // The same number of decimals as uiSetDefineValue prints, since the limits are hundredths of an
  // inch or tenths of a millimetre.
  const LONG decimals = first->unit == USP_UNIT_INCH ? 2 : 1;
  for (Axis axis : {Axis::kWidth, Axis::kLength}) {
    const Range range = uiUspGetMinMax(dialog, first, axis);
    WCHAR limits[64] = {}, caption[160] = {};
    uiCom_MakeMmInchRangeString(module, range.least, range.largest, decimals, first->unit, limits, 64);
    const bool width = axis == Axis::kWidth;
    kvt::preview::uiDspCom_MakeResTitle(module, caption, std::size(caption), width ? kWidthName : kLengthName,
                                        width ? kWidthKey : kLengthKey, kColon, limits);
    SetDlgItemTextW(dialog, width ? kWidthRange : kLengthRange, caption);
  }
}

void ShowMessage(HWND dialog, UINT textId, LPCWSTR text) {
  // A given text takes precedence: the string ID is then replaced by UI_MSG_NO_STRING and textId
  // is ignored.
  uiMsgWindow(dialog, static_cast<LONG>(kCaption), nullptr, MB_OK | MB_ICONWARNING,
              text != nullptr ? UI_MSG_NO_STRING : static_cast<LONG>(textId), text);
}

// uiDisplayDefineValueMessage and its two neighbours.
void ShowFailure(HWND dialog, UsrPaperSlot* first, Axis axis, int result) {
  // Three results have fixed texts; any other code, kRange among them, gets the message with the
  // limits of the axis.
  if (result == kWidthLarger) return ShowMessage(dialog, kWidthAboveLength);
  if (result == kLengthSmaller) return ShowMessage(dialog, kLengthBelowWidth);
  if (result == kNoArea) return ShowMessage(dialog, kNoImageableArea);
  const Range range = uiUspGetMinMax(dialog, first, axis);
  WCHAR least[USP_VALUE_CHARS] = {}, largest[USP_VALUE_CHARS] = {};
  uiSetDefineValue(range.least, first->unit, least, USP_VALUE_CHARS);
  uiSetDefineValue(range.largest, first->unit, largest, USP_VALUE_CHARS);
  const std::u16string name = LoadText(axis == Axis::kWidth ? kWidthName : kLengthName);
  LPWSTR text = nullptr;
  // The message text is allocated for this call and freed after the box closes. When it cannot be
  // made, no box appears.
  if (uiMakeMsg(nullptr, &text, 0, kOutOfRange, name.c_str(), static_cast<LPCWSTR>(least),
                static_cast<LPCWSTR>(largest))) {
    ShowMessage(dialog, 0, text);
    GlobalFree(text);
  }
}

// The imageable-area answer for the slot at a size in tenths of a millimetre; a slot without a paper
// of the model has nothing to check.
bool AreaFits(HWND dialog, const UsrPaperSlot* slot, Axis axis, LONG tenthsOfMm) {
  if (slot->paperId == 0) return true;
  UiData* data = uiGetUiData(dialog);
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(dialog);
  // Without the sheet's data the check cannot be made, and the size is refused.
  if (data == nullptr || table == nullptr) return false;
  const ConstContext ctx{data->ddd, table->current.devmode, table->current.printerData};
  // The axis is passed as 0 for width and 1 for length, and any answer other than kIaFits refuses
  // the size.
  return uiCnstIA_UICheckImageableArea(data, ctx, nullptr, slot->paperId, axis == Axis::kWidth ? 0 : 1, tenthsOfMm,
                                       TRUE) == kIaFits;
}

// The other axis's stored value when it lies in its range and conflicts with a new value.
bool Conflicts(const UsrPaperSlot* first, const UsrPaperSlot* slot, Axis axis, LONG tenthsOfMm) {
  const Axis other = Other(axis);
  const LONG otherValue = other == Axis::kWidth ? slot->width : slot->length;
  // A stored value outside its own range is not held against the new one, so it cannot block the
  // entry of a valid size on this axis.
  if (!InRange(first, other, otherValue)) return false;
  // Width may equal length but not exceed it: with a stored length of 2970, a new width of 3000
  // conflicts and 2970 does not.
  return axis == Axis::kWidth ? otherValue < tenthsOfMm : tenthsOfMm < otherValue;
}

// The code follows the axis being changed, so the message speaks of the value just entered and not
// of the stored one.
int ConflictResult(Axis axis) { return axis == Axis::kWidth ? kWidthLarger : kLengthSmaller; }

}  // namespace usp
