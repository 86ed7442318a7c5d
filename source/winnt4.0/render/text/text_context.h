// What the text path reads once per call or once per PDEV: the devmode and printer-data items that
// choose the text forms, the model's facts (glyph memory, outline capability, grey-text defaults),
// and the PDEV's font state (glyph memory model, device fonts), kept beside the PDEV.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/win/types.h"
#include "winnt4.0/render/text/glyph_cache.h"

namespace kvt::render {

struct Pdev;
struct DeviceFontTable;

struct TextSettings {
  DWORD trueTypeOption;    // 0x0011: 1 as bitmap, 3 substitute device fonts
  DWORD fontType;          // 0x0124: 0 full match, 1 TrueType only, 2 table only
  DWORD formCreate;        // 0x0150
  DWORD trueTypeAsBitmap;  // 0x0537
  DWORD bitmapPointLimit;  // 0x015A: bitmaps up to this point size
  DWORD greyText;          // 0x051B
  DWORD defaultFontId;     // 0x0180
  LONG xResolution;        // 0x0014
  LONG yResolution;        // 0x0015
  DWORD pdlVersion;        // 0x200D
};
TextSettings ReadTextSettings(Pdev* pdev);

constexpr DWORD kCapabilityOutlineFonts = 0x2000;
constexpr DWORD kPdlCacheUnits = 0x1010801;  // from this version the cache is addressed in 64-byte units

struct ModelTextFacts {
  DWORD glyphMemory = 0;  // printer information item 6
  DWORD capabilities[2] = {};
  DWORD greyMinPoints = 50;  // defaults of items 0x800A, 0x8008, 0x8009
  DWORD greyLowPoints = 7;
  DWORD greyHighPoints = 16;
};

struct PdevFonts {
  ModelTextFacts model;
  std::unique_ptr<GlyphCache> cache;
  bool cacheEnabled = false;
  std::unique_ptr<DeviceFontTable> deviceFonts;  // null when the model has none
  HPALETTE palette = nullptr;                    // the PDEV's, which tells PDEVs at one address apart
  PdevFonts();
  ~PdevFonts();
};

// The PDEV's font state, read from its model on first use (at PDEV enable, before the device
// information counts the device fonts).
PdevFonts& FontsOf(Pdev* pdev);
// The system's TrueType names (NUL-separated, an empty name last) from the list file beside the
// printer's data file, or empty.
std::vector<WCHAR> GetSystemTrueTypeFontList(HDEV device);
// Frees the PDEV's font state (at PDEV disable).
void ReleasePdevFonts(Pdev* pdev);
// At ResetDC inside a started document the new PDEV takes over the glyph memory, which mirrors what
// the device already holds for the job. Answers 1.
BOOL PDL_CopyDEVDATA(Pdev* oldPdev, Pdev* newPdev);

// Glyph memory life: made at the first page of a job, released at the end of the document.
void page_InitFontCache_StartPage_pdl(Pdev* pdev);
void page_ReleaseFontCache_pdl(Pdev* pdev);
// Remakes the memory model at full size; FALSE when the PDEV has no glyph memory.
BOOL ResetFontCache(Pdev* pdev);

}  // namespace kvt::render
