// What the user-defined paper dialog shows and checks: the selected slot, values in the dialog's
// unit and range, the list lines, the range captions and the messages of refused values.
#pragma once

#include "pages/device_dialogs/user_paper_dialog.h"

namespace usp {

// Controls.
inline constexpr LONG kList = 1286, kWidthEdit = 1010, kWidthSpin = 1029, kLengthEdit = 1011, kLengthSpin = 1030;
inline constexpr LONG kMillimetres = 1565, kInches = 1566, kNameCheck = 1014, kNameLabel = 1274, kNameEdit = 1204;
inline constexpr LONG kWidthRange = 1275, kLengthRange = 1276, kWidthUnit = 1278, kLengthUnit = 1279;

// Messages.
inline constexpr UINT kNoImageableArea = 728;
// The settings could not be stored: the user hears it instead of losing them silently.
inline constexpr UINT kNotSaved = 9320;

// Results of taking a value.
inline constexpr int kTaken = 1, kRange = -1, kLengthSmaller = -2, kWidthLarger = -3, kNoArea = -4;

// The list's tab stops (dialog units); the size column is as wide as "(210 x 297 mm)" in the
// dialog's font.
inline constexpr int kTabStops[] = {70, 135};

enum class Axis { kWidth, kLength };

// A range in the dialog's unit.
struct Range {
  LONG least;
  LONG largest;
};

// The work list of the dialog's sheet, null before set-up and after the dialog's end.
UsrPaperSlot* Work(HWND dialog);
UsrPaperSlot* SlotAt(UsrPaperSlot* first, int index);
// The slot of the list's selection (the first without one).
UsrPaperSlot* Selected(HWND dialog, UsrPaperSlot* first);

// Tenths of a millimetre in the unit's form.
LONG ToShown(LONG tenthsOfMm, SHORT unit);
// uiUspGetMinMax: the range in the dialog's unit (inches rounded to tenths when the sheet shows one
// decimal).
Range uiUspGetMinMax(HWND dialog, const UsrPaperSlot* first, Axis axis);
bool InRange(const UsrPaperSlot* first, Axis axis, LONG tenthsOfMm);
// A value of the dialog's unit in tenths of a millimetre, clamped into the axis's range.
WORD ToStored(const UsrPaperSlot* first, Axis axis, LONG shown);
LONG EditId(Axis axis);
WORD& Stored(UsrPaperSlot* slot, Axis axis);
Axis Other(Axis axis);

// uiSetDefineWidth / uiSetDefineLength.
void ShowValue(HWND dialog, UsrPaperSlot* first, const UsrPaperSlot* slot, Axis axis);
bool NamesEditable(HWND dialog, const UsrPaperSlot* first);
void EnableName(HWND dialog, bool enable);
void uiSetDefineName(HWND dialog, UsrPaperSlot* first, const UsrPaperSlot* slot);
void ShowSlot(HWND dialog, UsrPaperSlot* first, UsrPaperSlot* slot);
// uiSetDefineLB: one line per slot, the selection and the top line kept.
void uiSetDefineLB(HWND dialog, UsrPaperSlot* first);
// uiSetDefineTitle: unit words and range captions in the dialog's unit.
void uiSetDefineTitle(HWND dialog, UsrPaperSlot* first);

// A warning box with caption 265: string textId, or text when given.
void ShowMessage(HWND dialog, UINT textId, LPCWSTR text = nullptr);
// The message of a refused value (range, width above length, length below width, no area).
void ShowFailure(HWND dialog, UsrPaperSlot* first, Axis axis, int result);
// The model's imageable area for the slot's paper at the size; a slot without a model paper has
// nothing to check.
bool AreaFits(HWND dialog, const UsrPaperSlot* slot, Axis axis, LONG tenthsOfMm);
// The other axis's stored value lies in its range and conflicts with the new value.
bool Conflicts(const UsrPaperSlot* first, const UsrPaperSlot* slot, Axis axis, LONG tenthsOfMm);
int ConflictResult(Axis axis);

}  // namespace usp
