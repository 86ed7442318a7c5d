/*
 * Owns the GDI objects of the process and answers the Win32 calls that create, select and query
 * them. A create call builds a record and hands it to the table, which returns its heap address as
 * the handle; later calls look that address up again and act by the kind of object found.
 * Selecting stores a bare handle in a context's state, without a reference count. Stock objects
 * are made together on first need. The table has one recursive lock: the exported calls take it,
 * while most internal helpers expect the caller to hold it.
 */
#include "platform/gdi/gdi_objects.h"

#include "platform/gdi/gdi_format.h"

#include <cstring>
#include <unordered_map>
#include <utility>

namespace kvt::gdi {
namespace {

// Handles are the addresses of the objects held here. Stock objects live apart: they are not counted
// as live objects and cannot be deleted.
using Holder = std::unordered_map<const void*, std::unique_ptr<GdiObject>>;

// The two holders own the objects; the other members refer to them by bare handle. A slot of
// stockByIndex that MakeStockObjects does not fill stays null.
struct ObjectTable {
  Holder objects;
  Holder stock;
  HGDIOBJ stockByIndex[DC_PEN + 1] = {};
  HBITMAP stockBitmap = nullptr;
  WindowSurfaceProvider provider = nullptr;
  Screen screen;
};

// Constructed at the first call, so it can be used whatever the order of static initialization.
ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

HGDIOBJ Hold(Holder& holder, GdiObject object) {
  auto owned = std::make_unique<GdiObject>(std::move(object));
  // The key is read before the move, which empties the pointer. The object stays at its heap
  // address when the map rehashes, so handles and pointers from FindObject hold until the entry is
  // erased.
  const void* key = owned.get();
  holder.emplace(key, std::move(owned));
  return const_cast<void*>(key);
}

HGDIOBJ AddStock(GdiObject object) { return Hold(Table().stock, std::move(object)); }

Font SystemFont() {
  Font font;
  font.logFont.lfHeight = -11;
  font.logFont.lfWeight = FW_NORMAL;
  const char16_t face[] = u"MS Shell Dlg";
  // Copies 26 bytes: the 12 characters of the name and its closing NUL.
  std::memcpy(font.logFont.lfFaceName, face, sizeof face);
  return font;
}

void MakeStockObjects(ObjectTable& table) {
  // The stock bitmap is set last and so marks the whole set as made; a stock object added after it
  // would be missed by nobody only while it stays in this same function.
  if (table.stockBitmap != nullptr) return;
  auto brush = [](UINT style, COLORREF color) { return GdiObject(Brush{style, color, nullptr}); };
  auto pen = [](UINT style, COLORREF color) { return GdiObject(Pen{style, 1, color}); };
  table.stockByIndex[WHITE_BRUSH] = AddStock(brush(BS_SOLID, RGB(255, 255, 255)));
  table.stockByIndex[LTGRAY_BRUSH] = AddStock(brush(BS_SOLID, RGB(192, 192, 192)));
  table.stockByIndex[GRAY_BRUSH] = AddStock(brush(BS_SOLID, RGB(128, 128, 128)));
  table.stockByIndex[DKGRAY_BRUSH] = AddStock(brush(BS_SOLID, RGB(64, 64, 64)));
  table.stockByIndex[BLACK_BRUSH] = AddStock(brush(BS_SOLID, RGB(0, 0, 0)));
  table.stockByIndex[NULL_BRUSH] = AddStock(brush(BS_NULL, 0));
  table.stockByIndex[WHITE_PEN] = AddStock(pen(PS_SOLID, RGB(255, 255, 255)));
  table.stockByIndex[BLACK_PEN] = AddStock(pen(PS_SOLID, RGB(0, 0, 0)));
  table.stockByIndex[NULL_PEN] = AddStock(pen(PS_NULL, 0));
  table.stockByIndex[SYSTEM_FONT] = AddStock(SystemFont());
  // Both indexes give the same handle, so one font serves them.
  table.stockByIndex[DEFAULT_GUI_FONT] = table.stockByIndex[SYSTEM_FONT];
  // This palette is a static of its own and not in the stock holder, so lookups have to compare
  // its address separately.
  table.stockByIndex[DEFAULT_PALETTE] = DefaultPalette();
  table.stockBitmap = static_cast<HBITMAP>(AddStock(MakeBitmap(1, 1, 1)));
}

}  // namespace

// Recursive, so that a call holding the lock may make another call that takes it, as SelectObject
// does through other exported calls.
std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}

HGDIOBJ AddObject(GdiObject object) { return Hold(Table().objects, std::move(object)); }

// Searches the live objects alone, so a stock or unknown handle gives false and stays untouched.
// On success the object is destroyed and pointers to it dangle; whether a context still has it
// selected is for the caller to ask through IsSelected.
bool RemoveObject(HGDIOBJ handle) { return Table().objects.erase(handle) == 1; }

// The handle is only compared as a key and not dereferenced, so a stale or arbitrary value gives
// null. An address reused by a newer object finds that object.
GdiObject* FindObject(const void* handle) {
  if (handle == nullptr) return nullptr;
  ObjectTable& table = Table();
  if (auto it = table.objects.find(handle); it != table.objects.end()) return it->second.get();
  if (auto it = table.stock.find(handle); it != table.stock.end()) return it->second.get();
  return nullptr;
}

// The screen surface counts as stock too, since TheScreenSurface adds it to the same holder.
bool IsStock(const void* handle) { return handle == DefaultPalette() || Table().stock.count(handle) != 0; }

// Walks all live contexts, saved states included, because restoring one would bring its handles
// back into use. Palettes and regions are not looked for.
bool IsSelected(const void* handle) {
  auto holds = [handle](const DcState& s) {
    return s.bitmap == handle || s.pen == handle || s.brush == handle || s.font == handle;
  };
  for (const auto& [key, object] : Table().objects) {
    const Dc* dc = std::get_if<Dc>(object.get());
    if (dc == nullptr) continue;
    if (holds(dc->state)) return true;
    for (const DcState& s : dc->saved) {
      if (holds(s)) return true;
    }
  }
  return false;
}

// The palette a context starts with: the 20 static colours of the display.
HPALETTE DefaultPalette() {
  // The same colours in the same order as the static ends of the 8-bit system palette: entries 0-9
  // have the same index there, entries 10-19 lie 236 higher, so red is 13 here and 249 there.
  static Palette palette{{{0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
                          {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
                          {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
                          {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
                          {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}}};
  return reinterpret_cast<HPALETTE>(&palette);
}

// The default handle points to a bare Palette, not to a GdiObject in the table, so it must be
// recognised before the ordinary lookup.
const Palette* FindPalette(HPALETTE handle) {
  if (handle == DefaultPalette()) return reinterpret_cast<const Palette*>(handle);
  return Find<Palette>(handle);
}

HBITMAP StockBitmap() {
  MakeStockObjects(Table());
  return Table().stockBitmap;
}

HFONT StockFont() {
  MakeStockObjects(Table());
  return static_cast<HFONT>(Table().stockByIndex[SYSTEM_FONT]);
}

// Sets the pen, brush, font and palette a new context starts with; the bitmap is not chosen here.
DcState InitialState() {
  ObjectTable& table = Table();
  MakeStockObjects(table);
  DcState state;
  state.pen = static_cast<HPEN>(table.stockByIndex[BLACK_PEN]);
  state.brush = static_cast<HBRUSH>(table.stockByIndex[WHITE_BRUSH]);
  state.font = static_cast<HFONT>(table.stockByIndex[SYSTEM_FONT]);
  state.palette = DefaultPalette();
  return state;
}

Screen& TheScreen() { return Table().screen; }

// Made at the first request, with the screen's size and depth at that time. Being held as stock,
// it is neither counted as live nor removable through RemoveObject; SetScreen drops it, and the
// next request makes another. The caller holds the lock; ScreenSurface is the variant that takes
// it.
HBITMAP TheScreenSurface() {
  Screen& screen = Table().screen;
  if (screen.surface == nullptr) {
    screen.surface = static_cast<HBITMAP>(AddStock(MakeBitmap(screen.width, screen.height, static_cast<WORD>(screen.bitsPixel))));
  }
  return screen.surface;
}

WindowSurfaceProvider CurrentWindowSurfaceProvider() { return Table().provider; }

HBITMAP ScreenSurface() {
  Guard guard(Lock());
  return TheScreenSurface();
}

WindowSurfaceProvider SetWindowSurfaceProvider(WindowSurfaceProvider provider) {
  Guard guard(Lock());
  // The previous provider is returned so that the caller can put it back.
  return std::exchange(Table().provider, provider);
}

size_t CountLiveObjects() { return Table().objects.size(); }

}  // namespace kvt::gdi

using namespace kvt::gdi;

namespace {

// The caller names the record type and the handle type, and must hold the lock.
template <class T, class H>
H AddAs(T object) {
  return static_cast<H>(AddObject(std::move(object)));
}

// Leaves out the DIB memory and its layout, so the copy does not change when the caller later
// writes to the section.
Bitmap CopyPixels(const Bitmap& from) {
  Bitmap copy;
  copy.width = from.width;
  copy.height = from.height;
  copy.bitsPixel = from.bitsPixel;
  copy.rgb555 = from.rgb555;
  copy.pixels = from.pixels;
  copy.colors = from.colors;
  return copy;
}

}  // namespace

extern "C" {

DWORD WINAPI GetObjectType(HGDIOBJ object) {
  Guard guard(Lock());
  if (object == DefaultPalette()) return OBJ_PAL;
  GdiObject* found = FindObject(object);
  if (found == nullptr) return 0;
  // Indexed by the variant's alternative, so the entries must keep the order in which GdiObject
  // lists its types.
  static constexpr DWORD kTypes[] = {OBJ_BITMAP, OBJ_PAL, 0, OBJ_REGION, OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_DC};
  DWORD type = kTypes[found->index()];
  // The table gives one type for all contexts; a memory context is told apart by its kind.
  if (const Dc* dc = std::get_if<Dc>(found); dc != nullptr && dc->kind == DcKind::Memory) type = OBJ_MEMDC;
  return type;
}

HGDIOBJ WINAPI GetStockObject(int object) {
  Guard guard(Lock());
  if (object < 0 || object > DC_PEN) return nullptr;
  // Called for its effect: it fills the stock table. An index without a stock object then gives
  // null.
  StockBitmap();
  return Table().stockByIndex[object];
}

// The kind of object decides which slot of the context changes, and the slot's previous handle is
// returned so that the caller can select it back. Unknown handles and kinds without a slot here
// give null and change nothing.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  GdiObject* found = FindObject(object);
  if (context == nullptr || found == nullptr) return nullptr;
  DcState& s = context->state;
  // Generic because each slot has its own handle type, to which the new handle is cast.
  auto swap = [](auto& slot, HGDIOBJ next) {
    HGDIOBJ previous = slot;
    slot = static_cast<std::remove_reference_t<decltype(slot)>>(next);
    return previous;
  };
  if (std::holds_alternative<Pen>(*found)) return swap(s.pen, object);
  if (std::holds_alternative<Brush>(*found)) return swap(s.brush, object);
  if (std::holds_alternative<Font>(*found)) return swap(s.font, object);
  if (std::holds_alternative<Region>(*found)) {
    // A region yields the result code of SelectClipRgn in place of a previous handle.
    const int result = SelectClipRgn(dc, static_cast<HRGN>(object));
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result));
  }
  if (std::holds_alternative<Bitmap>(*found)) {
    // Only a memory context takes a bitmap, and a bitmap sits in one context at a time.
    if (context->kind != DcKind::Memory) return nullptr;
    // The stock bitmap is exempt and may sit in many contexts at once; selecting the current
    // bitmap again is allowed as well. Otherwise a use in any context's current or saved state
    // refuses it.
    if (object != StockBitmap() && object != s.bitmap && IsSelected(object)) return nullptr;
    return swap(s.bitmap, object);
  }
  return nullptr;
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  if (context == nullptr) return nullptr;
  switch (type) {
    case OBJ_PEN: return context->state.pen;
    case OBJ_BRUSH: return context->state.brush;
    case OBJ_FONT: return context->state.font;
    case OBJ_PAL: return context->state.palette;
    case OBJ_BITMAP: return context->state.bitmap;
    default: return nullptr;
  }
}

int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
  Guard guard(Lock());
  GdiObject* found = FindObject(object);
  if (found == nullptr || size < 0) return 0;
  // A null buffer asks for the size needed. Otherwise at most size bytes are copied, cutting the
  // record short if need be, and the number copied is returned.
  auto answer = [&](const auto& record) {
    const int needed = static_cast<int>(sizeof record);
    if (buffer == nullptr) return needed;
    const int copied = size < needed ? size : needed;
    std::memcpy(buffer, &record, static_cast<size_t>(copied));
    return copied;
  };
  if (const Pen* pen = std::get_if<Pen>(found)) return answer(LOGPEN{pen->style, {pen->width, 0}, pen->color});
  if (const Brush* brush = std::get_if<Brush>(found)) return answer(LOGBRUSH{brush->style, brush->color, 0});
  if (const Font* font = std::get_if<Font>(found)) return answer(font->logFont);
  if (const Bitmap* bitmap = std::get_if<Bitmap>(found)) {
    // Rows are reported padded to 4 bytes for a DIB section and to 2 bytes otherwise: 10 pixels at
    // 24 bits give 32 or 30.
    BITMAP record{0, bitmap->width, bitmap->height,
                  static_cast<LONG>(bitmap->dibBits ? DibStride(bitmap->width, bitmap->bitsPixel)
                                                    : (static_cast<size_t>(bitmap->width) * bitmap->bitsPixel + 15) / 16 * 2),
                  1, bitmap->bitsPixel, bitmap->dibBits.get()};
    // The longer record is given only if the buffer can hold all of it; with a smaller or null
    // buffer a DIB section answers as a plain BITMAP.
    if (bitmap->dibBits && size >= static_cast<int>(sizeof(DIBSECTION)) && buffer != nullptr) {
      DIBSECTION section{};
      section.dsBm = record;
      // A negative height marks rows stored from the top down, the order LoadDib follows.
      section.dsBmih = {40, bitmap->width, bitmap->dibTopDown ? -bitmap->height : bitmap->height, 1,
                        bitmap->bitsPixel, BI_RGB, static_cast<DWORD>(DibStride(bitmap->width, bitmap->bitsPixel) * bitmap->height),
                        0, 0, static_cast<DWORD>(bitmap->colors.size()), 0};
      return answer(section);
    }
    return answer(record);
  }
  if (const Palette* palette = std::get_if<Palette>(found)) {
    const WORD count = static_cast<WORD>(palette->entries.size());
    return answer(count);
  }
  return 0;
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  Guard guard(Lock());
  // A width of 0 or less becomes a pen one pixel wide.
  return AddAs<Pen, HPEN>(Pen{static_cast<UINT>(style), width < 1 ? 1 : width, color});
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
  if (pen == nullptr) return nullptr;
  // Only x of the width point counts; y is ignored.
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  Guard guard(Lock());
  return AddAs<Brush, HBRUSH>(Brush{BS_SOLID, color, nullptr});
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
  Guard guard(Lock());
  Bitmap* pattern = Find<Bitmap>(bitmap);
  if (pattern == nullptr) return nullptr;
  // The caller may have written straight to a DIB section's memory, so the pixel values are
  // refreshed before they are copied.
  LoadDib(*pattern);
  // The brush keeps a copy: the caller may delete the bitmap.
  return AddAs<Brush, HBRUSH>(Brush{BS_PATTERN, 0, std::make_shared<const Bitmap>(CopyPixels(*pattern))});
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr) return nullptr;
  if (brush->lbStyle == BS_SOLID) return CreateSolidBrush(brush->lbColor);
  // Gives the shared stock brush, so no new object is made or counted.
  if (brush->lbStyle == BS_NULL) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  // For a pattern, lbHatch carries the bitmap's handle.
  if (brush->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
  return nullptr;
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font) {
  if (font == nullptr) return nullptr;
  Guard guard(Lock());
  Font copy;
  copy.logFont = *font;
  // The name ends at its first NUL: what follows is cleared, so that equal fonts have equal bytes.
  bool ended = false;
  // Realize uses the bytes of the LOGFONTW in its cache key, so leftovers after the NUL would give
  // equal fonts separate realizations.
  for (WCHAR& c : copy.logFont.lfFaceName) {
    ended = ended || c == 0;
    if (ended) c = 0;
  }
  // A name filling all the places has no NUL; its last character gives way to one.
  copy.logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  return AddAs<Font, HFONT>(copy);
}

HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  // Compared with 0 before narrowing: a bare cast would turn 0x100 into 0.
  font.lfItalic = static_cast<BYTE>(italic != 0);
  font.lfUnderline = static_cast<BYTE>(underline != 0);
  font.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  font.lfCharSet = static_cast<BYTE>(charSet);
  font.lfOutPrecision = static_cast<BYTE>(outPrecision);
  font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies at most LF_FACESIZE - 1 characters; the zeroed record supplies the closing NUL. A null
  // face leaves the name empty.
  for (size_t i = 0; face != nullptr && face[i] != 0 && i + 1 < LF_FACESIZE; ++i) font.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&font);
}

}  // extern "C"

namespace kvt::test {

// Checks every argument before changing anything, so a false return leaves the screen as it was.
// The largest size, 8192 x 8192, is exactly the 64 M pixels SizeFits allows.
bool SetScreen(int bitsPerPixel, int pixelsPerInch, int width, int height) {
  using namespace kvt::gdi;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
      bitsPerPixel != 32) {
    return false;
  }
  if (pixelsPerInch <= 0 || width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
  Guard guard(Lock());
  Screen& screen = Table().screen;
  // The old surface has the former size and depth. Erasing it ends its handle, and the null
  // surface set next makes TheScreenSurface build a new one.
  if (screen.surface != nullptr) Table().stock.erase(screen.surface);
  screen = Screen{bitsPerPixel, pixelsPerInch, width, height, nullptr};
  return true;
}

}  // namespace kvt::test
