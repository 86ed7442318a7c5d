/*
 * Shrinks an 8-bit or 24-bit image row by row, weighting each source pixel by the share of it that
 * an output pixel covers. ResoConv_Setup makes the preparing calls in the order they need: the
 * resolutions are stored, the output size is derived from them, then the weight tables are built
 * and the row counters cleared. The caller feeds source rows from first to last to
 * ResoConv_ConvertData, which holds them in the ResoConv record until an output row's span is
 * complete. A positive result means outputRow is ready for ResoConv_GetLineData, until a later
 * call finishes the next row.
 */
#include "winnt4.0/render/image/reso_conv.h"

#include <algorithm>
#include <cstdlib>

#include "winnt4.0/render/drawing/devmode_value.h"

namespace kvt::render {
namespace {

constexpr DWORD kModeReduce = 1;
constexpr ULONG kFull = 256;

// One output size from the target length in pixels at the device resolution.
LONG NewSize(LONG source, LONG target, DWORD resolution, DWORD targetResolution) {
  int64_t out = static_cast<int64_t>(targetResolution) * std::llabs(target) / resolution;
  if (out < 1) out = 1;
  // The quotient is an integer, so a ratio just under 15 still passes. A source of 2800 with out =
  // 100 gives 28 and is raised to 2800 / 14 + 1 = 201, whose quotient is 13.
  if (source / out > kMaxReduction) out = source / kMaxReduction + 1;
  return static_cast<LONG>(out > source ? source : out);
}

// One sample from its span: full weight for the inner samples, the edge weights at both ends.
BYTE Weighted(const DdaEntry& e, const BYTE* samples, size_t step) {
  uint64_t sum = static_cast<uint64_t>(e.firstWeight) * samples[e.first * step];
  uint64_t total = e.firstWeight;
  for (ULONG i = e.first + 1u; i < e.last; ++i) {
    sum += kFull * samples[i * step];
    total += kFull;
  }
  // A span that lies in one source pixel counts it once, by its first weight alone.
  if (e.last != e.first) {
    sum += static_cast<uint64_t>(e.lastWeight) * samples[e.last * step];
    total += e.lastWeight;
  }
  // Dividing by the weights actually summed keeps a flat area's value unchanged although the
  // weights are truncated; total / 2 rounds to nearest.
  return total == 0 ? 0 : static_cast<BYTE>((sum + total / 2) / total);
}

void ShrinkX(const ResoConv& c, const BYTE* row, BYTE* out, ULONG channels) {
  for (DWORD x = 0; x < c.outputWidth; ++x)
    for (ULONG ch = 0; ch < channels; ++ch) out[x * channels + ch] = Weighted(c.xTable[x], row + ch, channels);
}

void ShrinkY(ResoConv& c, const DdaEntry& span, ULONG channels) {
  // The kept rows start at the span's first source row.
  const size_t bytes = static_cast<size_t>(c.outputWidth) * channels;
  std::vector<BYTE> column(c.keptCount);
  // Rebases the span onto the kept rows: source rows 7 to 9 become 0 to 2, with the same edge
  // weights.
  const DdaEntry local{0, span.firstWeight, static_cast<WORD>(span.last - span.first), span.lastWeight};
  for (size_t i = 0; i < bytes; ++i) {
    for (DWORD r = 0; r < c.keptCount; ++r) column[r] = c.reducedRows[r][i];
    c.outputRow[i] = Weighted(local, column.data(), 1);
  }
}

}  // namespace

// Walks the output pixels, each s / d source pixels long; n is the source pixel where one starts
// and c / d the fraction already used of it. For s = 5, d = 2 the spans are 0 to 2 with weights
// 256 and 128, and 2 to 4 with 128 and 256. Needs s >= d, or a span could end before it starts.
std::vector<DdaEntry> _rv_ComputeDDA(DWORD s, DWORD d) {
  std::vector<DdaEntry> t(d);
  uint64_t c = 0;
  DWORD n = 0;
  for (DWORD i = 0; i < d; ++i) {
    t[i].first = static_cast<WORD>(n);
    t[i].firstWeight = static_cast<WORD>(kFull - (c * kFull) / d);
    c += s;
    while (c >= d) {
      ++n;
      c -= d;
    }
  }
  for (DWORD i = 0; i + 1 < d; ++i) {
    // A next span that starts with a full pixel shares nothing, so this one ends on the pixel
    // before; otherwise both split the same pixel and their weights add up to 256.
    if (t[i + 1].firstWeight == kFull) {
      t[i].last = static_cast<WORD>(t[i + 1].first - 1);
      t[i].lastWeight = kFull;
    } else {
      t[i].last = t[i + 1].first;
      t[i].lastWeight = static_cast<WORD>(kFull - t[i + 1].firstWeight);
    }
  }
  if (d > 0) t[d - 1] = DdaEntry{t[d - 1].first, t[d - 1].firstWeight, static_cast<WORD>(s - 1), kFull};
  return t;
}

BOOL ResoConv_Init(ResoConv* conv, DWORD mode, DWORD xResolution, DWORD yResolution, DWORD targetResolution) {
  if (conv == nullptr || mode != kModeReduce || xResolution == 0 || yResolution == 0 || targetResolution == 0)
    return FALSE;
  *conv = ResoConv{};
  conv->mode = mode;
  conv->xResolution = xResolution;
  conv->yResolution = yResolution;
  conv->targetResolution = targetResolution;
  return TRUE;
}

BOOL ResoConv_GetNewSize(ResoConv* conv, LONG sourceWidth, LONG sourceHeight, LONG targetWidth, LONG targetHeight,
                         LONG* outWidth, LONG* outHeight) {
  // The mode test fails on a record that ResoConv_Init has not accepted. The axes are scaled
  // separately, so their ratios may differ.
  if (conv == nullptr || conv->mode != kModeReduce || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  *outWidth = NewSize(sourceWidth, targetWidth, conv->xResolution, conv->targetResolution);
  *outHeight = NewSize(sourceHeight, targetHeight, conv->yResolution, conv->targetResolution);
  return TRUE;
}

BOOL ResoConv_CreateConvParam(ResoConv* conv, LONG sourceWidth, LONG sourceHeight, LONG outWidth, LONG outHeight) {
  if (conv == nullptr || sourceWidth <= 0 || sourceHeight <= 0 || outWidth <= 0 || outHeight <= 0) return FALSE;
  if (outWidth > sourceWidth || outHeight > sourceHeight) return FALSE;
  // With a quotient of at most 14 a span is shorter than 15 source rows and touches at most 16,
  // which is the room kMaxKeptRows gives.
  if (sourceWidth / outWidth > static_cast<LONG>(kMaxReduction) ||
      sourceHeight / outHeight > static_cast<LONG>(kMaxReduction))
    return FALSE;
  // The weight tables hold 16-bit source indexes.
  if (sourceWidth > 0xFFFF || sourceHeight > 0xFFFF) return FALSE;
  conv->sourceWidth = static_cast<DWORD>(sourceWidth);
  conv->sourceHeight = static_cast<DWORD>(sourceHeight);
  conv->outputWidth = static_cast<DWORD>(outWidth);
  conv->outputHeight = static_cast<DWORD>(outHeight);
  conv->xTable = _rv_ComputeDDA(conv->sourceWidth, conv->outputWidth);
  conv->yTable = _rv_ComputeDDA(conv->sourceHeight, conv->outputHeight);
  conv->keptRows.assign(kMaxKeptRows, {});
  conv->reducedRows.assign(kMaxKeptRows, {});
  conv->keptCount = conv->receivedRows = conv->outputRows = 0;
  return TRUE;
}

int ResoConv_ConvertData(ResoConv* conv, const BYTE* row, ULONG bytes, ULONG bitsPerPixel) {
  const ULONG channels = bitsPerPixel / 8;
  if (conv == nullptr || (channels != 1 && channels != 3) || conv->outputRows >= conv->outputHeight) return -1;
  // Bytes beyond the pixels, such as row padding, are accepted and not copied.
  if (bytes < conv->sourceWidth * channels || conv->keptCount >= kMaxKeptRows) return -1;
  conv->keptRows[conv->keptCount++].assign(row, row + static_cast<size_t>(conv->sourceWidth) * channels);
  ++conv->receivedRows;
  const DdaEntry& span = conv->yTable[conv->outputRows];
  // Rows are counted from the image's top, so the span is complete once the row with index
  // span.last has arrived.
  if (conv->receivedRows != span.last + 1u) return 0;
  for (DWORD r = 0; r < conv->keptCount; ++r) {
    conv->reducedRows[r].resize(static_cast<size_t>(conv->outputWidth) * channels);
    ShrinkX(*conv, conv->keptRows[r].data(), conv->reducedRows[r].data(), channels);
  }
  conv->outputRow.resize(static_cast<size_t>(conv->outputWidth) * channels);
  ShrinkY(*conv, span, channels);
  ++conv->outputRows;
  if (span.lastWeight < kFull) {
    // The shared source row also starts the next output row.
    std::swap(conv->keptRows[0], conv->keptRows[conv->keptCount - 1]);
    conv->keptCount = 1;
  } else {
    // The span ended on a row boundary, so the next one begins with a row still to come.
    conv->keptCount = 0;
  }
  return static_cast<int>(conv->outputRow.size());
}

void ResoConv_GetLineData(const ResoConv* conv, BYTE* target, ULONG length) {
  // Copies no more than the finished row holds; any remaining target bytes are left as they were.
  const size_t n = std::min<size_t>(length, 3 * static_cast<size_t>(conv->outputWidth));
  std::copy(conv->outputRow.begin(), conv->outputRow.begin() + std::min(n, conv->outputRow.size()), target);
}

bool ResoConv_Setup(Pdev* pdev, ResoConv* conv, LONG sourceWidth, LONG sourceHeight, const RECTL& target) {
  if (DevmodeNumber(pdev, kItemResolutionConversion) == 0) return false;
  const DWORD targetResolution = DevmodeNumber(pdev, kItemTargetResolution);
  if (!ResoConv_Init(conv, kModeReduce, DevmodeNumber(pdev, kItemXResolution), DevmodeNumber(pdev, kItemYResolution),
                     targetResolution))
    return false;
  LONG w = 0, h = 0;
  if (!ResoConv_GetNewSize(conv, sourceWidth, sourceHeight, target.right - target.left, target.bottom - target.top,
                           &w, &h))
    return false;
  // One smaller axis is enough to convert; the other then maps its pixels one to one.
  if (w >= sourceWidth && h >= sourceHeight) return false;
  return ResoConv_CreateConvParam(conv, sourceWidth, sourceHeight, w, h) != FALSE;
}

}  // namespace kvt::render
