// The font state of each PDEV, kept beside it, and the glyph memory model's life.
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "core/ddd/ddd_printer_info.h"
#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "platform/engine/engine_module.h"
#include "winnt4.0/render/devfont/device_fonts.h"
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
  if (!cdddGetDefaultDataInfo(model, id, &value, &type, &status) || status != CdddOk) return fallback;
  if (type == 6) {  // a text default is a block of its own, not a number
    cdddGetDefaultDataFree(value, type);
    return fallback;
  }
  return static_cast<DWORD>(value);
}

// The model's facts for the text path and its device fonts, from the PDEV's open model.
void ReadModel(Pdev* pdev, PdevFonts* fonts) {
  CdddHandle* model = pdev->ddd;
  if (model == nullptr) return;
  ModelTextFacts& facts = fonts->model;
  facts.glyphMemory = ddd_GetPrinterInfo_orderedItem_Indirect(model->main, kItemGlyphMemory, 4, 0);
  qvLib_GetDDDCapabilities(model->main, facts.capabilities);
  facts.greyMinPoints = DefaultNumber(model, 0x800A, facts.greyMinPoints);
  facts.greyLowPoints = DefaultNumber(model, 0x8008, facts.greyLowPoints);
  facts.greyHighPoints = DefaultNumber(model, 0x8009, facts.greyHighPoints);
  const std::vector<WCHAR> trueTypeNames = GetSystemTrueTypeFontList(pdev->engineDevice);
  fonts->deviceFonts =
      EnablePDEVDeviceFonts(model->main, model->linked, trueTypeNames.empty() ? nullptr : trueTypeNames.data());
  pdev->deviceFontCount = fonts->deviceFonts != nullptr ? fonts->deviceFonts->offered : 0;
}

// The folder that ends with the last "system32" of the data file's path, compared without case.
std::u16string SystemFolderOf(const std::u16string& path) {
  std::u16string lower = path;
  for (char16_t& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  const size_t at = lower.rfind(u"system32");
  return at == std::u16string::npos ? std::u16string() : path.substr(0, at + 8);
}

}  // namespace

PdevFonts& FontsOf(Pdev* pdev) {
  std::lock_guard<std::mutex> guard(g_lock);
  std::unique_ptr<PdevFonts>& slot = Table()[pdev];
  // A PDEV made at the address of one freed before is told apart by its palette, a handle the engine
  // never gives twice.
  if (slot == nullptr || slot->palette != pdev->palette) {
    slot = std::make_unique<PdevFonts>();
    slot->palette = pdev->palette;
    ReadModel(pdev, slot.get());
    slot->cacheEnabled = slot->model.glyphMemory != 0;
  }
  return *slot;
}

PdevFonts::PdevFonts() = default;
PdevFonts::~PdevFonts() = default;

std::vector<WCHAR> GetSystemTrueTypeFontList(HDEV device) {
  const LPWSTR dataFile = EngGetPrinterDataFileName(device);
  const std::u16string folder = dataFile != nullptr ? SystemFolderOf(dataFile) : std::u16string();
  if (folder.empty()) return {};
  std::u16string path = folder + u"\\kvtttlist.tmp";
  HANDLE module = EngLoadModule(path.data());
  ULONG size = 0;
  const auto* bytes = static_cast<const BYTE*>(EngMapModule(module, &size));
  std::vector<WCHAR> names;
  DWORD count = 0;
  if (bytes != nullptr && size >= 4) {
    std::memcpy(&count, bytes, 4);
    // The file is taken only when its size agrees with its count, and only whole names.
    if (size - 4 == count && count % 2 == 0) {
      names.resize(count / 2 + 2, 0);
      std::memcpy(names.data(), bytes + 4, count);
    }
  }
  EngFreeModule(module);
  return names;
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

BOOL PDL_CopyDEVDATA(Pdev* oldPdev, Pdev* newPdev) {
  if ((PdevFlags(oldPdev) & kPdevDocStarted) == 0) return TRUE;
  PdevFonts& from = FontsOf(oldPdev);
  PdevFonts& to = FontsOf(newPdev);
  to.cache = std::move(from.cache);
  to.cacheEnabled = from.cacheEnabled;
  return TRUE;
}

BOOL ResetFontCache(Pdev* pdev) {
  PdevFonts& fonts = FontsOf(pdev);
  fonts.cache.reset();
  if (!fonts.cacheEnabled) return FALSE;
  fonts.cache = std::make_unique<GlyphCache>(fonts.model.glyphMemory);
  return fonts.cache->total() != 0;
}

}  // namespace kvt::render
