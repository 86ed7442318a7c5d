/*
 * Turns the verdict of one poster size check into two kinds of answer. For a pending change,
 * cnst_HardCheckPOSTER shows a box and the reply decides whether the change goes on. For the
 * stored settings, const_CheckDEVMODE_POSTER hands back a text instead. On a too-small or
 * too-large verdict the list of involved items feeds the message and is then freed.
 */
#include "core/constraint/const_poster.h"

#include "core/constraint/const_builtin.h"
#include "core/constraint/const_message.h"
#include "core/constraint/const_msgbox.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

// Message kinds: the change's box (warning icon, OK only) and the open-time text.
constexpr WORD kBoxTooLarge = 16, kBoxTooSmall = 17;
constexpr WORD kTextTooLarge = 18, kTextTooSmall = 19;
constexpr DWORD kTextBytes = 1024;
constexpr size_t kTextChars = 511;

}  // namespace

WORD cnst_HardCheckPOSTER(HWND window, const ConstContext& ctx, const ConstItemValue& test) {
  WORD* involved = nullptr;
  const WORD verdict = cnst_HardCheckPOSTERCheck(ctx, test, &involved);
  // Stays in force for a verdict that is neither a fit nor one of the two size conflicts.
  WORD result = kConstFailure;
  if (verdict == kConstOk) {
    result = kConstGoOn;
  } else if (verdict == kPosterTooSmall || verdict == kPosterTooLarge) {
    const WORD kind = verdict == kPosterTooSmall ? kBoxTooSmall : kBoxTooLarge;
    result = cnstMsg_POSTERMessage(kind, window, ctx, test, nullptr, nullptr, involved) == 0 ? kConstGoOn
                                                                                             : kConstNothingWritten;
  }
  if (involved != nullptr) GlobalFree(involved);
  return result;
}

WORD const_CheckDEVMODE_POSTER(HINSTANCE module, void* /*uiContext*/, CdddHandle* ddd, void* devmode,
                               void* printerData, const PaperSizeUnit* unit, LPWSTR* text) {
  if (text == nullptr || ddd == nullptr || devmode == nullptr || printerData == nullptr) return kConstFailure;
  *text = nullptr;
  const ConstContext ctx{ddd, devmode, printerData};
  // An item without a value, so no pending change overrides the stored settings.
  const ConstItemValue none{0, 0, nullptr};
  WORD* involved = nullptr;
  const WORD verdict = cnst_HardCheckPOSTERCheck(ctx, none, &involved);
  if (verdict == kConstOk) return kPosterFits;
  WORD result = kConstFailure;
  if (verdict == kPosterTooSmall || verdict == kPosterTooLarge) {
    LPWSTR made = nullptr;
    const WORD kind = verdict == kPosterTooSmall ? kTextTooSmall : kTextTooLarge;
    if (cnsMkMsg_MakePOSTERMessage(module, ctx, kind, none, nullptr, nullptr, involved, &made, unit)) {
      *text = static_cast<LPWSTR>(GlobalAlloc(GPTR, kTextBytes));
      if (*text != nullptr) {
        // At most 511 characters are copied into the zeroed block of 512, so the last one remains
        // the terminator.
        std::memcpy(*text, made, std::min(std::char_traits<char16_t>::length(made), kTextChars) * sizeof(WCHAR));
        result = kConstConflict;
      }
      GlobalFree(made);
    }
  }
  if (involved != nullptr) GlobalFree(involved);
  return result;
}
