#include "winnt4.0/render/ddi/driver_enable.h"

#include "core/trace/trace_log.h"
#include "platform/engine/engine.h"
#include "winnt4.0/render/devfont/font_queries.h"
#include "winnt4.0/render/ddi/ddi_entries.h"

namespace kvt::render {

namespace {

constexpr WORD kLetterFlagDefault = 1;
// The last error the engine reads as "driver not supported on this engine".
constexpr ULONG kErrorEngineTooOld = 119;

HSEMAPHORE gDddSemaphore = nullptr;
HSEMAPHORE gGlyphSetSemaphore = nullptr;
WORD gLetterFlag = kLetterFlagDefault;

template <typename F>
PFN Entry(F* f) {
  return reinterpret_cast<PFN>(f);
}

// Created once; a second enable keeps the locks it already has.
bool CreateSemaphores() {
  if (gDddSemaphore == nullptr) gDddSemaphore = EngCreateSemaphore();
  if (gGlyphSetSemaphore == nullptr) gGlyphSetSemaphore = EngCreateSemaphore();
  return gDddSemaphore != nullptr && gGlyphSetSemaphore != nullptr;
}

}  // namespace

const DRVFN gadrvfn[kDriverFunctionCount] = {
    {INDEX_DrvEnablePDEV, Entry(DrvEnablePDEV)},
    {INDEX_DrvResetPDEV, Entry(DrvResetPDEV)},
    {INDEX_DrvCompletePDEV, Entry(DrvCompletePDEV)},
    {INDEX_DrvDisablePDEV, Entry(DrvDisablePDEV)},
    {INDEX_DrvEnableSurface, Entry(DrvEnableSurface)},
    {INDEX_DrvDisableSurface, Entry(DrvDisableSurface)},
    {INDEX_DrvBitBlt, Entry(DrvBitBlt)},
    {INDEX_DrvStretchBlt, Entry(DrvStretchBlt)},
    {INDEX_DrvCopyBits, Entry(DrvCopyBits)},
    {INDEX_DrvTextOut, Entry(DrvTextOut)},
    {INDEX_DrvQueryFont, Entry(DrvQueryFont)},
    {INDEX_DrvQueryFontTree, Entry(DrvQueryFontTree)},
    {INDEX_DrvQueryFontData, Entry(DrvQueryFontData)},
    {INDEX_DrvQueryAdvanceWidths, Entry(DrvQueryAdvanceWidths)},
    {INDEX_DrvSendPage, Entry(DrvSendPage)},
    {INDEX_DrvStrokePath, Entry(DrvStrokePath)},
    {INDEX_DrvFillPath, Entry(DrvFillPath)},
    {INDEX_DrvStrokeAndFillPath, Entry(DrvStrokeAndFillPath)},
    {INDEX_DrvRealizeBrush, Entry(DrvRealizeBrush)},
    {INDEX_DrvStartPage, Entry(DrvStartPage)},
    {INDEX_DrvStartDoc, Entry(DrvStartDoc)},
    {INDEX_DrvEscape, Entry(DrvEscape)},
    {INDEX_DrvEndDoc, Entry(DrvEndDoc)},
    {INDEX_DrvGetGlyphMode, Entry(DrvGetGlyphMode)},
};

HSEMAPHORE DddSemaphore() { return gDddSemaphore; }
HSEMAPHORE GlyphSetSemaphore() { return gGlyphSetSemaphore; }
WORD driver_get_letter_flag() { return gLetterFlag; }
void driver_put_letter_flag(WORD flag) { gLetterFlag = flag; }

}  // namespace kvt::render

namespace {

BOOL EnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* enableData) {
  // The record is native here, so it must hold the whole native structure, not just 12 bytes.
  if (engineVersion < DDI_DRIVER_VERSION_NT4 || enableData == nullptr || size < sizeof(DRVENABLEDATA)) {
    EngSetLastError(kvt::render::kErrorEngineTooOld);
    return FALSE;
  }
  enableData->iDriverVersion = DDI_DRIVER_VERSION_NT4;
  enableData->c = kDriverFunctionCount;
  enableData->pdrvfn = const_cast<DRVFN*>(kvt::render::gadrvfn);
  // Without both locks two PDEVs could open the device description or fill the glyph set at once;
  // without the shared glyph set no device font can be offered.
  return kvt::render::CreateSemaphores() && kvt::render::EnableDriverDeviceFonts() ? TRUE : FALSE;
}

}  // namespace

BOOL DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* enableData) {
  Logout_InDDIFunctionTraceLog(u"DrvEnableDriver");
  const BOOL result = EnableDriver(engineVersion, size, enableData);
  Logout_OutDDIFunctionTraceLog(u"DrvEnableDriver RetValue = %d", result);
  return result;
}
