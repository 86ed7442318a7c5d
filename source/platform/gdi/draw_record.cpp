/*
 * Collects a list of drawing operations while recording is switched on. Each Note function first
 * asks Recording(), builds a part from the context's current state through PartOn, then hands it
 * to Note, which appends it under the record's lock. One record serves the whole process, while
 * the depth of control-look drawing is kept per thread. The context is read at the moment of the
 * call, so a later change of font, pen or bitmap does not alter a part already noted.
 */
#include "platform/gdi/draw_record.h"

#include "platform/gdi/gdi_objects.h"

#include <atomic>
#include <mutex>

namespace {

using kvt::test::DrawnKind;
using kvt::test::DrawnPart;

// The lock guards parts and every change of the flag; the flag is atomic because Recording() reads
// it without the lock.
struct DrawRecordRecord {
  std::mutex lock;
  std::atomic<bool> on{false};
  std::vector<DrawnPart> parts;
};

// Allocated once and never deleted, so drawing during static destruction at process exit still
// finds a live record.
DrawRecordRecord& TheRecord() {
  static auto* record = new DrawRecordRecord();
  return *record;
}

bool Recording() { return TheRecord().on; }

// A depth rather than a flag, so scopes can nest: with two alive it is 2, and after the inner one
// ends it is 1 and parts still count as look.
thread_local int g_lookDepth = 0;

void Note(DrawnPart part) {
  DrawRecordRecord& record = TheRecord();
  std::lock_guard<std::mutex> guard(record.lock);
  // Tested again under the lock: the record may have stopped since the caller's unlocked check,
  // and a late part must not join it.
  if (record.on) record.parts.push_back(std::move(part));
}

// A part drawn on dc, with the context's kind.
DrawnPart PartOn(HDC dc, DrawnKind kind, POINT at) {
  DrawnPart part;
  part.kind = kind;
  part.at = at;
  const kvt::gdi::Dc* context = kvt::gdi::Find<kvt::gdi::Dc>(dc);
  part.onWindow = context != nullptr && context->kind == kvt::gdi::DcKind::Window;
  part.look = g_lookDepth > 0;
  return part;
}

}  // namespace

namespace kvt::test {

void RecordDrawing(bool on) {
  DrawRecordRecord& record = TheRecord();
  std::lock_guard<std::mutex> guard(record.lock);
  if (on) record.parts.clear();
  record.on = on;
}

// Returns a copy taken under the lock, so the caller can walk it while other threads go on
// drawing.
std::vector<DrawnPart> DrawnParts() {
  DrawRecordRecord& record = TheRecord();
  std::lock_guard<std::mutex> guard(record.lock);
  return record.parts;
}

}  // namespace kvt::test

namespace kvt::gdi {

// The counter is thread-local, so an object must be destroyed on the thread that made it.
LookDrawing::LookDrawing() { ++g_lookDepth; }
LookDrawing::~LookDrawing() { --g_lookDepth; }

void NoteDrawnText(HDC dc, POINT at, const char16_t* text, size_t count) {
  if (!Recording() || text == nullptr || count == 0) return;
  DrawnPart part = PartOn(dc, DrawnKind::kText, at);
  part.text.assign(text, count);
  if (const Dc* context = Find<Dc>(dc)) {
    part.color = context->state.textColor;
    if (const Font* font = Find<Font>(context->state.font)) {
      part.face = font->logFont.lfFaceName;
      part.fontHeight = font->logFont.lfHeight;
      part.fontWeight = font->logFont.lfWeight;
      part.fontWidth = font->logFont.lfWidth;
      part.fontEscapement = font->logFont.lfEscapement;
      part.fontOrientation = font->logFont.lfOrientation;
      part.fontItalic = font->logFont.lfItalic != 0;
    }
  }
  Note(std::move(part));
}

void NoteDrawnIcon(HDC dc, POINT at, HICON icon, LONG width, LONG height) {
  if (!Recording()) return;
  DrawnPart part = PartOn(dc, DrawnKind::kIcon, at);
  part.icon = icon;
  part.width = width;
  part.height = height;
  Note(std::move(part));
}

void NoteDrawnBitmap(HDC dc, POINT at, LONG width, LONG height, HDC source, DWORD rop) {
  if (!Recording()) return;
  DrawnPart part = PartOn(dc, DrawnKind::kBitmap, at);
  part.width = width;
  part.height = height;
  part.rop = rop;
  if (const Dc* from = Find<Dc>(source)) {
    if (const Bitmap* bitmap = Find<Bitmap>(from->state.bitmap)) {
      part.image = bitmap->image;
      part.bitmapId = bitmap->resourceId;
    }
  }
  Note(std::move(part));
}

void NoteDrawnShape(HDC dc, const char16_t* shape, const POINT* points, size_t count) {
  if (!Recording()) return;
  // Without points the position is 0,0, as points[0] must not be read.
  DrawnPart part = PartOn(dc, DrawnKind::kShape, count > 0 ? points[0] : POINT{});
  part.text = shape;
  part.points.assign(points, points + count);
  if (const Dc* context = Find<Dc>(dc)) {
    if (const Pen* pen = Find<Pen>(context->state.pen)) {
      part.color = pen->color;
      part.penWidth = pen->width;
      part.penStyle = pen->style;
    }
  }
  Note(std::move(part));
}

void NoteSelectedPalette(HDC dc, HPALETTE palette) {
  // A picture's colour table is the one its window's context takes; the display's own comes back
  // when the picture is done.
  if (!Recording() || palette == DefaultPalette()) return;
  DrawnPart part = PartOn(dc, DrawnKind::kPalette, {});
  // Palettes selected into memory contexts, or into a handle that names no context, are dropped
  // here.
  if (!part.onWindow) return;
  if (const Palette* found = FindPalette(palette)) {
    for (const PALETTEENTRY& entry : found->entries) part.colours.push_back(RGB(entry.peRed, entry.peGreen, entry.peBlue));
  }
  Note(std::move(part));
}

}  // namespace kvt::gdi
