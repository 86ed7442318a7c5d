/*
 * Ties resources held in the sheet's UI data to the events of the property page. The
 * colour-adjustment record and the two sample fonts are raw handles in UiData, so each has one
 * function that fills the slot and one that frees and clears it. Clearing makes a repeated end
 * harmless, for instance when kill-active is followed by Apply.
 */
#include "picture_page_events.h"

#include "font_items.h"
#include "lcc_preview.h"

#include "platform/user/propsheet.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

#include <memory>

namespace kvt::preview {

BmpResult bmp_LccPageActivated(HMODULE module, UiData* ui) {
  if (module == nullptr || ui == nullptr) return BmpResult::kBadArgument;
  if (ui->lccWork != nullptr) return BmpResult::kDone;
  auto made = bmp_InitLCC(module);
  if (auto* status = std::get_if<BmpResult>(&made)) return *status;
  // Ownership passes to the UI data here; from now on bmp_EndLCC has to free the record.
  ui->lccWork = std::get<std::unique_ptr<LccWork>>(made).release();
  return BmpResult::kDone;
}

void bmp_EndLCC(UiData* ui) {
  if (ui == nullptr) return;
  delete ui->lccWork;
  ui->lccWork = nullptr;
}

BmpResult bmp_LccPageNotify(HMODULE module, UiData* ui, UINT notification) {
  switch (notification) {
    case PSN_SETACTIVE: return bmp_LccPageActivated(module, ui);
    case PSN_KILLACTIVE:
    case PSN_APPLY:
    case PSN_RESET: bmp_EndLCC(ui); return BmpResult::kDone;
    default: return BmpResult::kDone;
  }
}

BOOL uiDspCom_uiDispFontSize(HWND dialog, void* /*unused*/, const int controlIds[2]) {
  UiData* ui = uiGetUiData(dialog);
  if (ui == nullptr || controlIds == nullptr) return FALSE;
  HDC screen = GetDC(dialog);
  if (screen == nullptr) return FALSE;
  const SampleFonts fonts = MakeSampleFonts(screen);
  ReleaseDC(dialog, screen);
  // The held fonts are deleted only after the device context was obtained, so the early failures
  // leave them in place.
  uiDspCom_DeleteSampleFonts(ui);
  ui->sampleFonts[0] = fonts.bold;
  ui->sampleFonts[1] = fonts.boldItalic;
  for (int i = 0; i < 2; ++i) {
    // WM_SETFONT does not give the control ownership, which is why the handles stay in the UI
    // data.
    SendMessageW(GetDlgItem(dialog, controlIds[i]), WM_SETFONT, reinterpret_cast<WPARAM>(ui->sampleFonts[i]), FALSE);
  }
  return TRUE;
}

void uiDspCom_DeleteSampleFonts(UiData* ui) {
  if (ui == nullptr) return;
  for (HFONT& font : ui->sampleFonts) {
    if (font != nullptr) DeleteObject(font);
    font = nullptr;
  }
}

}  // namespace kvt::preview
