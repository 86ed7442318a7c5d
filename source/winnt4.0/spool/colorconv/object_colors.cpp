/*
 * Judges and converts the RGB colours inside text, graphics and pattern objects, rewriting their
 * payloads. A table of layouts says where each object code keeps its space byte and colour. The
 * colour is located, judged for the page, matched against the job's items to choose the steps,
 * converted, and stored back as colour or gray. Single colours go through the job's memo, raster
 * patterns through a buffer the job keeps.
 */
#include "winnt4.0/spool/colorconv/object_colors.h"

#include <cstring>
#include <new>

#include "core/devmode/ddm_effective.h"
#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/colorconv/color_job.h"
#include "winnt4.0/spool/colorconv/page_color_mode.h"
#include "winnt4.0/spool/colorconv/text_graph.h"

namespace {

using namespace kvt::stream;

constexpr BYTE kSpaceRgb = 4;
constexpr BYTE kSpaceGray = 3;
constexpr BYTE kTransparent = 2;
// Marks an absent field in the layouts; an absent width is also what tells a single colour from a
// raster pattern.
constexpr DWORD kObjectColorsNone = 0xFFFF;  // the layout has no such field
constexpr DWORD kObjectColorsColorModeItem = 270;
constexpr DWORD kGrayHandlingItem = 455;
constexpr DWORD kBlackHandlingItem = 454;
constexpr DWORD kObjectColorsReadFailed = 0xFFFFFFFF;

// Where an object keeps its colour: the space byte, then three colour bytes or (raster patterns)
// width, height, pixel byte count and pixel offset.
struct ColorLayout {
  WORD code;
  DWORD kindByte;      // AM only: 0 text, 1 graphics
  DWORD backModeByte;  // AQ only: 2 transparent
  DWORD space;
  DWORD width;         // raster patterns only
  DWORD pixelBytes;
  DWORD pixelOffset;
};

// In the rows for single colours the three colour bytes follow the space byte: with the space at 2
// they lie at 3, 4 and 5. The raster rows differ by 4 in each offset between the two forms.
constexpr ColorLayout kColorLayouts[] = {
    {KvtSolidColor, 0, kObjectColorsNone, 2, kObjectColorsNone, kObjectColorsNone, kObjectColorsNone},
    {KvtBackColor, kObjectColorsNone, 1, 2, kObjectColorsNone, kObjectColorsNone, kObjectColorsNone},
    {KvtHatchPattern, kObjectColorsNone, kObjectColorsNone, 5, kObjectColorsNone, kObjectColorsNone, kObjectColorsNone},
    {KvtHatchPatternF, kObjectColorsNone, kObjectColorsNone, 9, kObjectColorsNone, kObjectColorsNone, kObjectColorsNone},
    {KvtMaskPattern, kObjectColorsNone, kObjectColorsNone, 5, kObjectColorsNone, kObjectColorsNone, kObjectColorsNone},
    {KvtMaskPatternF, kObjectColorsNone, kObjectColorsNone, 9, kObjectColorsNone, kObjectColorsNone, kObjectColorsNone},
    {KvtRasterPattern, kObjectColorsNone, kObjectColorsNone, 5, 7, 12, 16},
    {KvtRasterPatternF, kObjectColorsNone, kObjectColorsNone, 9, 11, 16, 20},
};

// NULL means the object carries no colour handled here, which the caller treats as success.
const ColorLayout* FindColorLayout(WORD code) {
  for (const ColorLayout& layout : kColorLayouts)
    if (layout.code == code) return &layout;
  return nullptr;
}

// Low byte first: 0x1234 is written as 34 12 00 00.
void ObjectColorsPutU32(BYTE* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

DWORD ObjectColorsItem(SplJobContext* context, DWORD id) {
  return CoreDDM_GetValueEx(context->receivedDevmode, context->printerData, id, 0);
}

// The object's pixels: one colour, or the raster pattern's width x height pixels.
struct Pixels {
  BYTE* data = nullptr;
  LONG width = 1;
  LONG height = 1;
};

// Finds the colour bytes and checks that they lie inside the payload. False makes the caller fail
// the object before anything in it was changed.
bool LocatePixels(KvtObject* object, const ColorLayout& l, Pixels* pixels) {
  BYTE* p = object->Payload();
  if (l.width == kObjectColorsNone) {
    // The space byte and three colour bytes must fit: with the space at 2 the payload needs at
    // least 6 bytes.
    if (l.space + 4 > object->size) return false;
    pixels->data = p + l.space + 1;
    return true;
  }
  pixels->width = KvtU16(p + l.width);
  pixels->height = KvtU16(p + l.width + 2);
  // Computed in 64 bits, since two 16-bit sides times 3 can exceed 32 bits.
  const uint64_t bytes = uint64_t{3} * static_cast<DWORD>(pixels->width) * static_cast<DWORD>(pixels->height);
  const DWORD offset = KvtU32(p + l.pixelOffset);
  // The stated byte count must match the dimensions exactly. The offset is compared with the size
  // before it is subtracted, so the subtraction cannot wrap.
  if (KvtU32(p + l.pixelBytes) != bytes || offset > object->size || bytes > object->size - offset) return false;
  pixels->data = p + offset;
  return true;
}

// Writes the conversion's answer into the object: colour triples, or one gray byte per pixel with
// the space byte 3 (a raster pattern shrinks to one byte per pixel).
void ObjectColorsStore(KvtObject* object, const ColorLayout& l, const Pixels& px, int result, const BYTE* out) {
  BYTE* p = object->Payload();
  const DWORD count = static_cast<DWORD>(px.width) * static_cast<DWORD>(px.height);
  // Colour output has the same length as the input, so the byte count field needs no change.
  if (result == kTextGraphColour) {
    p[l.space] = kSpaceRgb;
    std::memcpy(px.data, out, static_cast<size_t>(count) * 3);
    return;
  }
  p[l.space] = kSpaceGray;
  if (l.width == kObjectColorsNone) {
    px.data[0] = out[0];
    // The gray value takes the first colour byte and the other two are cleared, so a single colour
    // keeps its length.
    px.data[1] = px.data[2] = 0;
    return;
  }
  std::memcpy(px.data, out, count);
  // Only the pattern's own byte count shrinks, a 8 x 8 pattern going from 192 to 64; the object's
  // size stays as it was.
  ObjectColorsPutU32(p + l.pixelBytes, count);
}

// The job's items, read when the job has none since its last devmode or printer data.
const ObjectColorItems& JobItems(SplJobContext* context, SplColorJob& job) {
  // This is a reference into the job, so the values and the state set below serve later objects
  // until the state is kUnread again.
  ObjectColorItems& items = job.objectItems;
  if (items.use != ObjectColorItems::kUnread) return items;
  items.colorMode = ObjectColorsItem(context, kObjectColorsColorModeItem);
  const DWORD gray = ObjectColorsItem(context, kGrayHandlingItem);
  const DWORD black = ObjectColorsItem(context, kBlackHandlingItem);
  // Gray and black handling fall back to 0 when unread; only the colour mode decides whether
  // conversion can go on.
  items.grayHandling = gray == kObjectColorsReadFailed ? 0 : gray;
  items.blackHandling = black == kObjectColorsReadFailed ? 0 : black;
  if (items.colorMode != kObjectColorsReadFailed)
    items.use = ObjectColorItems::kApply;
  else
    items.use = Spl_JobHasDevmode(context) ? ObjectColorItems::kUnreadable : ObjectColorItems::kNothingToApply;
  return items;
}

// A raster pattern's pixels, into the job's pattern buffer (kept for the next pattern).
int ConvertPattern(SplColorJob& job, WORD steps, int kind, const Pixels& px, const BYTE** out) {
  // The buffer only grows, and always to three bytes per pixel, because the conversion may answer
  // in colour or gray. The pointer handed back is valid until the next pattern makes it grow.
  const DWORD count = static_cast<DWORD>(px.width) * static_cast<DWORD>(px.height);
  try {
    if (job.patternOut.size() < static_cast<size_t>(count) * 3) job.patternOut.resize(static_cast<size_t>(count) * 3);
  } catch (const std::bad_alloc&) {
    // The caller accepts only the colour and gray results, so lack of memory fails the object.
    return kTextGraphBadArguments;
  }
  *out = job.patternOut.data();
  return ColorConv_ConvertTextGraph(job.params, steps, kind, px.data, count, job.patternOut.data());
}

}  // namespace

// False fails the object; true covers both a converted object and one that needs no change. The
// payload is written only in the last step, so the judgements see the original colours and an
// object that fails keeps them.
bool ColorConv_ObjectColors(SplJobContext* context, SplColorJob* job, KvtObject* object) {
  const ColorLayout* layout = FindColorLayout(object->code);
  if (layout == nullptr) return true;
  const ColorLayout& l = *layout;
  BYTE* p = object->Payload();
  int kind = kTextGraphGraphics;
  if (l.kindByte != kObjectColorsNone) {
    // Only 0 and 1 are valid kinds.
    if (p[l.kindByte] > 1) return false;
    kind = p[l.kindByte] == 0 ? kTextGraphText : kTextGraphGraphics;
  }
  // Only colours in the RGB space are judged and converted.
  if (p[l.space] != kSpaceRgb) return true;
  Pixels px;
  if (!LocatePixels(object, l, &px)) return false;

  // A transparent background does not count towards the page's colour judgement, but its colour is
  // still converted below.
  const bool transparent = l.backModeByte != kObjectColorsNone && p[l.backModeByte] == kTransparent;
  if (!transparent) {
    const ColorJudgeJob judgeJob = Spl_ColorJudgeJob(context);
    if (ColorJudge_JudgeObjectColor(job->judge, Spl_PageFewColor(context), &judgeJob, px.data, px.width, px.height,
                                    nullptr, 0, kColorModelRgb24, 24) != 0)
      return false;
  }

  // Read after the page judgement, so a colour is judged even when the job has nothing to apply.
  const ObjectColorItems& items = JobItems(context, *job);
  if (items.use == ObjectColorItems::kNothingToApply) return true;
  if (items.use == ObjectColorItems::kUnreadable) return false;
  TextGraphCondition condition;
  condition.colorMode = items.colorMode;
  condition.grayHandling = items.grayHandling;
  condition.blackHandling = items.blackHandling;
  condition.kind = kind;
  condition.inStamp = context->stampFlag != 0;
  // This second judgement is separate from the page's: it tells the condition whether the object
  // itself is gray, which helps choose the steps.
  condition.judgedGray = ColorJudge_JudgeObjectColorForGrayH(job->judge, px.data, px.width, px.height, kColorModelRgb24,
                                                            24, FALSE) == kJudgeGray;
  const WORD steps = _ColorConv_CheckConditionTextGraph(job->params, condition);
  // No steps means the object keeps its RGB colour and space byte.
  if (steps == 0) return true;

  // A single colour lands here; for a pattern, ConvertPattern points out at the job's buffer
  // instead.
  BYTE single[3] = {};
  const BYTE* out = single;
  // A single colour goes through the job's memo.
  const int result = l.width == kObjectColorsNone ? job->colorMemo.Convert(job->params, steps, kind, px.data, single)
                                                  : ConvertPattern(*job, steps, kind, px, &out);
  if (result != kTextGraphColour && result != kTextGraphGray) return false;
  ObjectColorsStore(object, l, px, result, out);
  return true;
}
