// The font state of each PDEV, kept beside it, and the glyph memory model's life.
#include <mutex>
#include <unordered_map>

#include "core/ddd/ddd_printer_info.h"
#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "platform/engine/engine_module.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::render {
namespace {

constexpr WORD kItemGlyphMemory = 6;

std::mutex g_lock;
std::unordered_map<const Pdev*, std::unique_ptr<PdevFonts>>& Table() {
  static std::unordered_map<const Pdev*, std::unique_ptr<PdevFonts>> table;
  return table;
}

DWORD DefaultNumber(CdddHandle* model, DDMID id, DWORD fallback) {
  ULONG_PTR value = 0;
  WORD type = 0, status = 0;
  if (!cdddGetDefaultDataInfo(model, id, &value, &type, &status) || status != CdddOk || type == 6) return fallback;
  return static_cast<DWORD>(value);
}

// Until the PDEV carries its open model, the text path reads the model behind its engine device.
ModelTextFacts ReadModelFacts(Pdev* pdev) {
  ModelTextFacts facts;
  CdddHandle* model = cddd_OpenPath(EngGetPrinterDataFileName(pdev->engineDevice));
  if (model == nullptr) return facts;
  facts.glyphMemory = ddd_GetPrinterInfo_orderedItem_Indirect(model->main, kItemGlyphMemory, 4, 0);
  qvLib_GetDDDCapabilities(model->main, facts.capabilities);
  facts.greyMinPoints = DefaultNumber(model, 0x800A, facts.greyMinPoints);
  facts.greyLowPoints = DefaultNumber(model, 0x8008, facts.greyLowPoints);
  facts.greyHighPoints = DefaultNumber(model, 0x8009, facts.greyHighPoints);
  cddd_Close(model);
  return facts;
}

}  // namespace

PdevFonts& FontsOf(Pdev* pdev) {
  std::lock_guard<std::mutex> guard(g_lock);
  std::unique_ptr<PdevFonts>& slot = Table()[pdev];
  if (slot == nullptr) {
    slot = std::make_unique<PdevFonts>();
    slot->model = ReadModelFacts(pdev);
    slot->cacheEnabled = slot->model.glyphMemory != 0;
  }
  return *slot;
}

void ReleasePdevFonts(Pdev* pdev) {
  std::lock_guard<std::mutex> guard(g_lock);
  Table().erase(pdev);
}

void page_InitFontCache_StartPage_pdl(Pdev* pdev) {
  PdevFonts& fonts = FontsOf(pdev);
  if (fonts.cacheEnabled && fonts.cache == nullptr) fonts.cache = std::make_unique<GlyphCache>(fonts.model.glyphMemory);
}

void page_ReleaseFontCache_pdl(Pdev* pdev) { FontsOf(pdev).cache.reset(); }

BOOL ResetFontCache(Pdev* pdev) {
  PdevFonts& fonts = FontsOf(pdev);
  fonts.cache.reset();
  if (!fonts.cacheEnabled) return FALSE;
  fonts.cache = std::make_unique<GlyphCache>(fonts.model.glyphMemory);
  return fonts.cache->total() != 0;
}

}  // namespace kvt::render
