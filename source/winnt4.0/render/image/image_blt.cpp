/*
 * Turns one bit-block call into stream commands, choosing the form by its raster operation.
 * Image_DrawROP_pdl handles operations that need no source as filled boxes and passes the others
 * to DoSourceCopy, after CheckLinkImage has updated the linked-image run. DoSourceCopy cuts the
 * source to the bitmap, tests whether it can go as a 1-bit mask, sets operation, colour and clip,
 * and then writes the image. Rows are either read straight from the surface, translated on demand
 * through a callback, or reduced into a buffer first. State commands must come before the image
 * command they apply to.
 */
#include "winnt4.0/render/image/image_blt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/engine_draw.h"
#include "winnt4.0/render/brush/object_color.h"
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/commands/engine_object_commands.h"
#include "winnt4.0/render/drawing/devmode_value.h"
#include "winnt4.0/render/image/image_xlate.h"
#include "winnt4.0/render/image/merge_image.h"
#include "winnt4.0/render/image/reso_conv.h"
#include "winnt4.0/render/path/clip.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

using namespace kvt::stream;

constexpr ROP4 kRopBlack = 0x0000;
constexpr ROP4 kRopWhite = 0xFFFF;
constexpr ROP4 kRopDestination = 0xAAAA;
// Both bytes of each code are built from the hex digits 0, 5, A and F, which give results that do
// not depend on the source. That is why these codes can be drawn as a box without a source bitmap.
constexpr ROP4 kPatternRops[] = {0x0505, 0x0A0A, 0x0F0F, 0x5050, 0x5555, 0x5A5A, 0x5F5F, 0xA0A0,
                                 0xA5A5, 0xAFAF, 0xF0F0, 0xF5F5, 0xFAFA, 0xAAA0, 0xAAF0};
// By the ternary raster rules, 0xB8 paints the brush where the source is black and keeps the
// destination where it is white; 0xE2 does the reverse. With a black and white source either one
// is a stencil.
constexpr DWORD kRopMaskBrushOnWhite = 0xB8;
constexpr DWORD kRopMaskBrushOnBlack = 0xE2;
constexpr ULONG kImageBltWhite = 0xFFFFFF;
constexpr BYTE kImageBltUseGraphics = 1;
constexpr ULONG kImageBltMixCopyPen = 13;
constexpr ULONG kFillAlternate = 1;

// A mirrored target has right < left or bottom < top; clip and box code needs the edges in
// ascending order.
RECTL Normalised(const RECTL& r) {
  return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
}

bool ImageBltInside(const RECTL& inner, const RECTL& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// lDelta is signed and negative for bottom-up surfaces, so the product is formed in ptrdiff_t and
// y counts from the top row.
const BYTE* ImageBltRow(SURFOBJ* s, LONG y) {
  return static_cast<const BYTE*>(s->pvScan0) + static_cast<ptrdiff_t>(y) * s->lDelta;
}

// Without an xlate the index is its own colour; an index past the end of the table gives 0, which
// is black.
ULONG ImageBltTableEntry(XLATEOBJ* xlate, ULONG index) {
  if (xlate == nullptr) return index;
  if ((xlate->flXlate & XO_TABLE) != 0 && xlate->pulXlate != nullptr)
    return index < xlate->cEntries ? xlate->pulXlate[index] : 0;
  return XLATEOBJ_iXlate(xlate, index);
}

// The part of the source that exists, and the part of the target rectangle it lands on: a source
// point left of or above the bitmap, or a rectangle past its end, moves the target edge with it.
struct SourceArea {
  LONG x, y, width, height;
  RECTL target;
};

// Moves an edge by a number of source pixels scaled to target units, rounded to nearest and
// clamped so that the cast to LONG cannot overflow.
LONG ImageBltShift(LONG edge, int64_t pixels, double scale) {
  return static_cast<LONG>(std::clamp<double>(edge + std::llround(pixels * scale), INT32_MIN, INT32_MAX));
}

// Returns false when nothing is left to draw. For example, 100 pixels from x = -10 onto target
// 0..200 have a scale of 2: left moves to 20, x becomes 0 and w becomes 90, so the remaining
// pixels keep their place and size.
bool ClipSource(SURFOBJ* source, const POINTL& from, LONG width, LONG height, const RECTL& target, SourceArea* out) {
  if (width <= 0 || height <= 0) return false;
  // The scale is signed: for a mirrored target it is negative, and the edge shifts below then move
  // the right way without a special case.
  const double sx = (static_cast<double>(target.right) - target.left) / width;
  const double sy = (static_cast<double>(target.bottom) - target.top) / height;
  int64_t x = from.x, y = from.y, w = width, h = height;
  RECTL t = target;
  if (x < 0) {
    t.left = ImageBltShift(t.left, -x, sx);
    w += x;
    x = 0;
  }
  if (y < 0) {
    t.top = ImageBltShift(t.top, -y, sy);
    h += y;
    y = 0;
  }
  // The left and top cuts leave x + w and y + h unchanged, so the overhang on the far side is
  // still measured from the original extent. The 64-bit type keeps these sums from overflowing.
  const int64_t overX = x + w - source->sizlBitmap.cx, overY = y + h - source->sizlBitmap.cy;
  if (overX > 0) {
    t.right = ImageBltShift(t.right, -overX, sx);
    w -= overX;
  }
  if (overY > 0) {
    t.bottom = ImageBltShift(t.bottom, -overY, sy);
    h -= overY;
  }
  // Rounding can collapse a thin target to nothing even when source pixels remain. Rejecting it
  // here also keeps DoSourceCopy from dividing by a zero target width or height.
  if (w <= 0 || h <= 0 || t.left == t.right || t.top == t.bottom) return false;
  *out = SourceArea{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(w), static_cast<LONG>(h), t};
  return true;
}

// The colour of a pixel of a 16-, 24- or 32-bit row after translation, as the image rows carry it.
ULONG DirectColor(const BYTE* row, LONG x, ULONG bits, XLATEOBJ* xlate, ULONG flags) {
  // The result has the first output byte in its low bits, so it compares directly with 0 and
  // kImageBltWhite.
  BYTE rgb[3];
  XlateColor(row + static_cast<size_t>(x) * (bits / 8), rgb, xlate, flags, bits, 1);
  return static_cast<ULONG>(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
}

bool BlackOrWhite(ULONG c) { return c == 0 || c == kImageBltWhite; }

// The rows of an image or mask translated one at a time while its command is written; the scratch
// rows are allocated before the command starts.
struct RowTranslation {
  SURFOBJ* source = nullptr;
  SourceArea area{};
  XLATEOBJ* xlate = nullptr;
  ULONG flags = 0;
  ULONG bits = 0;
  // One output row, overwritten by each callback: 3 bytes per pixel for an image, 1 bit per pixel
  // for a mask.
  std::vector<BYTE> row;
  std::vector<BYTE> nibbles;  // a 4-bit mask row realigned to an even first pixel
};

// An image on its way to the writers: the source as it is, rows translated as they are written, or
// the rows of a reduced image.
struct PreparedImage {
  // May point into the members below: rowContext at translation, rows at pixels, palette at the
  // palette vector. The structure must therefore stay in place, unmoved, until the image command
  // has been written.
  KvtImageSource image{};
  RowTranslation translation;
  std::vector<BYTE> pixels;
  std::vector<ULONG> palette;
};

// The source bytes of row y of the area.
const BYTE* AreaRow(const RowTranslation& t, ULONG y) {
  // Only for whole-byte pixels; at 4 bits the factor bits / 8 would be 0 and the offset would be
  // lost.
  return ImageBltRow(t.source, t.area.y + static_cast<LONG>(y)) + static_cast<size_t>(t.area.x) * (t.bits / 8);
}

// A 16-, 24- or 32-bit row as 24-bit B, G, R.
void TranslateImageRow(const RowTranslation& t, ULONG y, BYTE* to) {
  const BYTE* src = AreaRow(t, y);
  // Zero flags mean that there is no xlate, and the plain copy takes 3 bytes per pixel. This fits
  // 24-bit rows only; DoSourceCopy refuses a null xlate for the other depths.
  if (t.flags == 0)
    std::copy(src, src + 3 * static_cast<size_t>(t.area.width), to);
  else
    XlateColor(src, to, t.xlate, t.flags, t.bits, static_cast<ULONG>(t.area.width));
}

const BYTE* MakeImageRow(void* context, ULONG y) {
  // The returned row is shared scratch and is valid only until the next call with the same
  // context.
  auto& t = *static_cast<RowTranslation*>(context);
  TranslateImageRow(t, y, t.row.data());
  return t.row.data();
}

// A row of 4, 8 or more bits as 1-bit mask pixels.
const BYTE* MakeMaskRow(void* context, ULONG y) {
  auto& t = *static_cast<RowTranslation*>(context);
  const SourceArea& a = t.area;
  const BYTE* src = ImageBltRow(t.source, a.y + static_cast<LONG>(y));
  if (t.bits == 4 && a.x % 2 != 0) {
    // Realign an odd first pixel to the high nibble.
    std::fill(t.nibbles.begin(), t.nibbles.end(), 0);
    // The nibbles are merged with |=, so the buffer has to be cleared for each row. With a.x = 3
    // and width 3, pixels 3 and 4 fill byte 0, and pixel 5 becomes the high nibble of byte 1.
    for (LONG x = 0; x < a.width; ++x) {
      const LONG p = a.x + x;
      const BYTE v = static_cast<BYTE>(p % 2 == 0 ? src[p / 2] >> 4 : src[p / 2] & 0x0F);
      t.nibbles[x / 2] |= static_cast<BYTE>(x % 2 == 0 ? v << 4 : v);
    }
    src = t.nibbles.data();
  } else {
    // At 4 bits the first pixel is even here, so the division is exact: a.x = 6 gives byte 3.
    src += static_cast<size_t>(a.x) * t.bits / 8;
  }
  XlateColorAndXbppTo1bppForRop184(src, t.row.data(), t.xlate, t.flags, t.bits, static_cast<ULONG>(a.width));
  return t.row.data();
}

// Fills out->image by one of four routes: indexed rows with a translated palette, untouched 24-bit
// rows, rows translated on demand, or a reduced copy. False means that the reduction failed or
// gave no rows.
bool PrepareImage(Pdev* pdev, SURFOBJ* source, const SourceArea& a, XLATEOBJ* xlate, const RECTL& target,
                  bool convert, PreparedImage* out) {
  const ULONG bits = ConvertBpp(source->iBitmapFormat);
  KvtImageSource& img = out->image;
  img.width = static_cast<ULONG>(a.width);
  img.height = static_cast<ULONG>(a.height);
  if (bits <= 8) {
    const ULONG entries = 1u << bits;
    out->palette.resize(entries);
    // Only the palette is translated; the pixel indices go out unchanged, and firstPixel carries
    // the offset that may fall inside a byte.
    for (ULONG i = 0; i < entries; ++i) out->palette[i] = ImageBltTableEntry(xlate, i);
    img.rows = ImageBltRow(source, a.y);
    img.stride = source->lDelta;
    img.bitsPerPixel = bits;
    img.firstPixel = static_cast<ULONG>(a.x);
    img.palette = out->palette.data();
    img.paletteEntries = entries;
    return true;
  }
  const ULONG flags = CheckXlateObj(xlate, bits);
  img.bitsPerPixel = 24;
  ResoConv conversion;
  // When no reduction is wanted, or the setup declines it, the image keeps its source size.
  if (!convert || !ResoConv_Setup(pdev, &conversion, a.width, a.height, target)) {
    if (bits == 24 && flags == 0) {
      img.rows = ImageBltRow(source, a.y);
      img.stride = source->lDelta;
      img.firstPixel = static_cast<ULONG>(a.x);
      return true;
    }
    out->translation =
        RowTranslation{source, a, xlate, flags, bits, std::vector<BYTE>(3 * static_cast<size_t>(a.width)), {}};
    img.makeRow = MakeImageRow;
    img.rowContext = &out->translation;
    return true;
  }
  // A reduced image is made whole first: its height is the rows the reduction gives.
  const RowTranslation rows{source, a, xlate, flags, bits, {}, {}};
  std::vector<BYTE> row(3 * static_cast<size_t>(a.width));
  const ULONG outWidth = conversion.outputWidth, outHeight = conversion.outputHeight;
  out->pixels.resize(3 * static_cast<size_t>(outWidth) * outHeight);
  ULONG produced = 0;
  for (LONG y = 0; y < a.height; ++y) {
    TranslateImageRow(rows, static_cast<ULONG>(y), row.data());
    const int done = ResoConv_ConvertData(&conversion, row.data(), static_cast<ULONG>(row.size()), 24);
    if (done < 0) return false;
    // A source row may complete no output row yet. The check against outHeight keeps a surplus row
    // from being written past the end of pixels.
    if (done > 0 && produced < outHeight)
      ResoConv_GetLineData(&conversion, out->pixels.data() + 3 * static_cast<size_t>(outWidth) * produced++,
                           3 * outWidth);
  }
  img.rows = out->pixels.data();
  img.stride = static_cast<LONG>(3 * outWidth);
  img.width = outWidth;
  // The height is the number of rows actually delivered, which can be less than outputHeight, so
  // rows that were never filled are not sent.
  img.height = produced;
  return img.height > 0;
}

// The 1-bit rows of an image drawn as a mask in the brush colour.
void PrepareMask(SURFOBJ* source, const SourceArea& a, XLATEOBJ* xlate, PreparedImage* out) {
  const ULONG bits = ConvertBpp(source->iBitmapFormat);
  KvtImageSource& img = out->image;
  img.width = static_cast<ULONG>(a.width);
  img.height = static_cast<ULONG>(a.height);
  img.bitsPerPixel = 1;
  // 1-bit rows are sent raw, without their two colours being looked up; DoSourceCopy makes up for
  // that in the polarity.
  if (bits == 1) {
    img.rows = ImageBltRow(source, a.y);
    img.stride = source->lDelta;
    img.firstPixel = static_cast<ULONG>(a.x);
    return;
  }
  // The nibble buffer is allocated only for the case in which MakeMaskRow uses it, and the two
  // conditions must stay the same.
  const bool realign = bits == 4 && a.x % 2 != 0;
  out->translation = RowTranslation{source, a, xlate, CheckXlateObj(xlate, bits), bits,
                                    std::vector<BYTE>((static_cast<size_t>(a.width) + 7) / 8),
                                    std::vector<BYTE>(realign ? (static_cast<size_t>(a.width) + 1) / 2 : 0)};
  img.makeRow = MakeMaskRow;
  img.rowContext = &out->translation;
}

BOOL WriteBox(KvtStream* s, const RECTL& rect) {
  const RECTL r = Normalised(rect);
  // Coordinates that pass the check go out as integers; the others are converted to the
  // floating-point form of the command.
  if (CheckRectlParam(&r, 1)) return kvt_drawbox(s, 2, &r);
  RECTFL f;
  ConvertRectlParam(&f, &r, 1);
  return kvt_drawboxF(s, 2, &f);
}

// The clip of a box: a rectangle clip that cuts the box is applied by intersection. *box becomes
// empty when nothing of it is inside the clip.
BOOL BoxClip(Pdev* pdev, CLIPOBJ* clip, RECTL* box) {
  const RECTL r = Normalised(*box);
  // A box that sticks out of a rectangular clip is cut here, and bDoClipObj then gets no clip
  // object. If the two do not overlap, the result has left >= right or top >= bottom, which the
  // caller must test before drawing.
  if (clip != nullptr && clip->iDComplexity == DC_RECT && !ImageBltInside(r, clip->rclBounds)) {
    if (!bDoClipObj(pdev, nullptr, nullptr)) return FALSE;
    const RECTL& c = clip->rclBounds;
    *box = RECTL{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                 std::min(r.bottom, c.bottom)};
    return TRUE;
  }
  *box = r;
  return bDoClipObj(pdev, clip, &r);
}

bool IsPatternRop(ROP4 rop) { return std::find(std::begin(kPatternRops), std::end(kPatternRops), rop) != std::end(kPatternRops); }

}  // namespace

// The rectangle must already lie inside the bitmap, because rows are read without bounds checks;
// DoSourceCopy passes the area cut by ClipSource. A solid brush is required since a mask is
// painted in a single colour.
BOOL IsRop184(Pdev*, SURFOBJ* source, LONG width, LONG height, const POINTL* from, XLATEOBJ* xlate, BRUSHOBJ* brush,
              DWORD kind, DWORD operation) {
  if (kind != kOpRop3 || (operation != kRopMaskBrushOnWhite && operation != kRopMaskBrushOnBlack)) return FALSE;
  if (brush == nullptr || brush->iSolidColor == BRUSH_NOT_SOLID || source == nullptr || from == nullptr) return FALSE;
  const ULONG bits = ConvertBpp(source->iBitmapFormat);
  if (bits == 0) return FALSE;
  // Two table entries decide for a 1-bit source, so no pixels are scanned.
  if (bits == 1) return BlackOrWhite(ImageBltTableEntry(xlate, 0)) && BlackOrWhite(ImageBltTableEntry(xlate, 1));
  const ULONG flags = CheckXlateObj(xlate, bits);
  for (LONG y = 0; y < height; ++y) {
    const BYTE* row = ImageBltRow(source, from->y + y);
    for (LONG x = from->x; x < from->x + width; ++x) {
      ULONG c;
      if (bits == 4)
        c = ImageBltTableEntry(xlate, x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
      else if (bits == 8)
        c = ImageBltTableEntry(xlate, row[x]);
      else
        c = DirectColor(row, x, bits, xlate, flags);
      // One other colour anywhere rules the mask out. The AND drops the top byte, which is not
      // part of the colour.
      if (!BlackOrWhite(c & kImageBltWhite)) return FALSE;
    }
  }
  return TRUE;
}

BOOL DoSourceCopy(Pdev* pdev, CLIPOBJ* clip, SURFOBJ* source, SURFOBJ* mask, LONG width, LONG height,
                  const POINTL* sourcePoint, const POINTL* maskPoint, const RECTL* target, XLATEOBJ* xlate,
                  BRUSHOBJ* brush, const POINTL* brushOrigin, DWORD kind, DWORD operation) {
  KvtStream* s = &pdev->stream;
  if (source == nullptr || sourcePoint == nullptr || source->pvScan0 == nullptr) return FALSE;
  const ULONG bits = ConvertBpp(source->iBitmapFormat);
  if (bits == 0 || (xlate == nullptr && bits != 24)) return FALSE;
  SourceArea area{};
  // An empty area counts as success, and no command has been written at this point.
  if (!ClipSource(source, *sourcePoint, width, height, *target, &area)) return TRUE;  // nothing of it exists
  const POINTL from{area.x, area.y};
  const bool asMask =
      IsRop184(pdev, source, area.width, area.height, &from, xlate, brush, kind, operation) != FALSE;

  // A mask already states which pixels get the brush, so the raster operation is replaced by a
  // plain copy mix and the brush by its solid colour.
  BOOL ok = asMask ? kvt_setropmode(s, kOpMix, kImageBltMixCopyPen) : kvt_setropmode(s, static_cast<BYTE>(kind), operation);
  if (ok && brush != nullptr) {
    const POINTL origin = brushOrigin != nullptr ? *brushOrigin : POINTL{0, 0};
    ok = asMask ? kvt_setsolidcolor(s, kImageBltUseGraphics, kTargetBrush, brush->iSolidColor) : kvt_setpattern(s, brush, origin);
  }
  const RECTL bounds = Normalised(area.target);
  if (!ok || !bDoClipObj(pdev, clip, &bounds)) return FALSE;

  // Reduction is limited to plain copies of 16 bits and more; masks, indexed images and other
  // operations keep their source pixels.
  const bool convert = !asMask && kind == kOpRop3 && operation == kRopSourceCopy && bits >= 16;
  PreparedImage prepared;
  if (asMask)
    PrepareMask(source, area, xlate, &prepared);
  else if (!PrepareImage(pdev, source, area, xlate, area.target, convert, &prepared))
    return FALSE;
  const KvtImageSource& image = prepared.image;
  const RECTL& t = area.target;
  // The matrix holds image pixels per target unit: 300 pixels across 600 units give 0.5. It uses
  // the prepared size, so a reduced image still fills the same target, and a mirrored target gives
  // a negative factor.
  KvtPlacement at{static_cast<FLOATL>(t.left), static_cast<FLOATL>(t.top),
                  {static_cast<FLOATL>(image.width) / static_cast<FLOATL>(t.right - t.left), 0.0f, 0.0f,
                   static_cast<FLOATL>(image.height) / static_cast<FLOATL>(t.bottom - t.top), 0.0f, 0.0f}};
  const POINTL corner{t.left, t.top};
  const bool whole = CheckXformParam(at.matrix) && CheckPointlParam(&corner, 1);
  if (asMask) {
    // Rows from MakeMaskRow have 1 for white, but raw 1-bit rows have 1 for index 1. If index 0
    // translates to a non-zero colour the bits mean the opposite, so the polarity is flipped.
    const bool inverted = bits == 1 && ImageBltTableEntry(xlate, 0) != 0;
    const BYTE polarity = static_cast<BYTE>((operation == kRopMaskBrushOnWhite ? 1 : 0) ^ (inverted ? 1 : 0));
    return whole ? kvt_drawimagemask(s, at, image, polarity) : kvt_drawimagemaskF(s, at, image, polarity);
  }
  // The mask of a four-operand operation, moved with the source when the source was cut.
  KvtImageSource maskRows{};
  const KvtImageSource* maskUsed = nullptr;
  if (kind == kOpRop4 && mask != nullptr && maskPoint != nullptr && mask->iBitmapFormat == BMF_1BPP &&
      mask->pvScan0 != nullptr) {
    // A source starting at x = -10 was cut to 0, so the mask also starts 10 pixels further in and
    // stays in step with the image.
    const LONG mx = std::max<LONG>(maskPoint->x, 0) + (area.x - sourcePoint->x);
    const LONG my = std::max<LONG>(maskPoint->y, 0) + (area.y - sourcePoint->y);
    // A mask that does not cover the whole image is left out, and the image is then drawn without
    // one; this avoids reading past the mask bitmap.
    if (mx >= 0 && my >= 0 && int64_t{mx} + image.width <= mask->sizlBitmap.cx &&
        int64_t{my} + image.height <= mask->sizlBitmap.cy) {
      maskRows = KvtImageSource{ImageBltRow(mask, my), mask->lDelta, 1, static_cast<ULONG>(mx), image.width, image.height,
                                nullptr, 0};
      maskUsed = &maskRows;
    }
  }
  // A masked image is placed as it is: the page's rotation does not apply to it.
  const DWORD rotation = s->pageCtrl.imageRotation;
  if (kind == kOpRop4) s->pageCtrl.imageRotation = 0;
  const DWORD method = DevmodeNumber(pdev, kItemImageCompression);
  ok = whole ? kvt_drawimage(s, at, image, maskUsed, method) : kvt_drawimageF(s, at, image, maskUsed, method);
  // Restored whether or not the write succeeded, so that later images keep the page's rotation.
  s->pageCtrl.imageRotation = rotation;
  return ok;
}

BOOL Image_DrawROP_pdl(Pdev* pdev, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* target,
                       POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
  KvtStream* s = &pdev->stream;
  rop4 &= 0xFFFF;
  // This operation leaves the destination as it is, so nothing is drawn, but an open linked-image
  // run is still ended.
  if (rop4 == kRopDestination) return SendMergeImage(pdev);
  if (rop4 == kRopBlack || rop4 == kRopWhite || IsPatternRop(rop4)) {
    // The run must be closed before any box command enters the stream.
    if (!SendMergeImage(pdev)) return FALSE;
    RECTL box = *target;
    if (!BoxClip(pdev, clip, &box)) return FALSE;
    if (box.left >= box.right || box.top >= box.bottom) return TRUE;
    BOOL ok;
    if (rop4 == kRopBlack || rop4 == kRopWhite) {
      ok = kvt_setsolidcolor(s, kImageBltUseGraphics, kTargetBrush, rop4 == kRopBlack ? 0 : kImageBltWhite) &&
           kvt_setfillmode(s, kFillAlternate) && kvt_setropmode(s, kOpMix, kImageBltMixCopyPen);
    } else {
      const POINTL zero{0, 0};
      ok = SetObjectColor(pdev, kTargetBrush, brushOrigin != nullptr ? brushOrigin : &zero, brush, rop4) &&
           kvt_setfillmode(s, kFillAlternate);
    }
    return ok && WriteBox(s, box);
  }
  if (source == nullptr || sourcePoint == nullptr) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The two bytes of a ROP4 apply to the two mask values. If they are equal the mask has no
  // effect: 0xCCCC is sent as the three-operand 0xCC, while 0xAACC with a mask stays four-operand.
  const bool masked = (rop4 >> 8) != (rop4 & 0xFF) && mask != nullptr && maskPoint != nullptr;
  const DWORD kind = masked ? kOpRop4 : kOpRop3;
  const DWORD operation = masked ? rop4 : (rop4 & 0xFF);
  const LONG width = target->right - target->left, height = target->bottom - target->top;
  // Comes before any command of the image, because it may write the end of the old run and the
  // start of a new one.
  if (!CheckLinkImage(pdev, source, target, kind, operation, kCallBitBlt, width, height)) return FALSE;
  return DoSourceCopy(pdev, clip, source, masked ? mask : nullptr, width, height, sourcePoint,
                      masked ? maskPoint : nullptr, target, xlate, brush, brushOrigin, kind, operation);
}

}  // namespace kvt::render
