/*
 * Turns an ICC profile held in memory into an IccProfileInfo. ParseIccProfile checks the header
 * and walks the tag table, and ReadTag passes each tag in use to the reader for curves, XYZ values
 * or lookup tables. A curve or XYZ tag that cannot be read only leaves its flag false, while a bad
 * table or a tag outside the data ends the parse with a negative code. Curves come out with 256
 * entries whatever number the tag held.
 */
#include "winnt4.0/spool/pixel/color/icc_profile.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/color/icc_header.h"

namespace {

constexpr size_t kTagEntrySize = 12;
constexpr size_t kMaxCurveEntries = 4096;  // entry counts a lut16 may carry

WORD Be16(const BYTE* p) { return static_cast<WORD>(p[0] << 8 | p[1]); }

// The cast to a signed type comes before the division so that a set top bit means a negative
// number: 0xFFFF8000 is -0.5.
double S15Fixed16(const BYTE* p) { return static_cast<int32_t>(IccBe32(p)) / 65536.0; }

// A tag's bytes, once its place was checked against the data.
struct Tag {
  const BYTE* data = nullptr;
  size_t size = 0;
};

// ReadTag subtracts enumerators to get channel 0 to 2, so each R, G, B trio must stay consecutive
// and in this order.
enum class TagUse { kTrcR, kTrcG, kTrcB, kXyzR, kXyzG, kXyzB, kWhite, kA2B0 };

struct TagName {
  DWORD sig;
  TagUse use;
};

const TagName kUsedTags[] = {
    {IccSig("rTRC"), TagUse::kTrcR}, {IccSig("gTRC"), TagUse::kTrcG}, {IccSig("bTRC"), TagUse::kTrcB},
    {IccSig("rXYZ"), TagUse::kXyzR}, {IccSig("gXYZ"), TagUse::kXyzG}, {IccSig("bXYZ"), TagUse::kXyzB},
    {IccSig("wtpt"), TagUse::kWhite}, {IccSig("A2B0"), TagUse::kA2B0},
};

bool ReadXyz(const Tag& t, Vec3* out) {
  if (t.size < 20 || IccBe32(t.data) != IccSig("XYZ ")) return false;
  *out = {S15Fixed16(t.data + 8), S15Fixed16(t.data + 12), S15Fixed16(t.data + 16)};
  return true;
}

bool ReadCurve(const Tag& t, Curve256* out) {
  if (t.size < 12 || IccBe32(t.data) != IccSig("curv")) return false;
  const DWORD n = IccBe32(t.data + 8);
  // Dividing the space left, instead of doubling n, cannot overflow; a 14-byte tag has room for
  // one entry.
  if (n > (t.size - 12) / 2) return false;
  *out = TrcTag2Trc(t.data + 12, n);
  return true;
}

// Reads count 16-bit values (big-endian), or bytes counting as value x 256.
std::vector<WORD> ReadValues(const BYTE* p, size_t count, bool wide) {
  std::vector<WORD> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = wide ? Be16(p + 2 * i) : static_cast<WORD>(p[i] << 8);
  return v;
}

// Checks the layout of a lut8 ("mft1") or lut16 ("mft2") tag and reads it; -3 when it overruns the
// tag, -7 when it is not a three-in, three-out table of at least two grid points.
int ReadMft(const Tag& t, bool wide, IccMft* mft) {
  // The wide form carries two 16-bit entry counts at offset 48, which makes its head four bytes
  // longer; the byte form has 256 entries per curve.
  const size_t head = wide ? 52 : 48;
  if (t.size < head) return -3;
  const int in = t.data[8], out = t.data[9], points = t.data[10];
  if (in != 3 || out != 3 || points < 2) return -7;
  const size_t inEntries = wide ? Be16(t.data + 48) : 256, outEntries = wide ? Be16(t.data + 50) : 256;
  if (inEntries < 2 || outEntries < 2 || inEntries > kMaxCurveEntries || outEntries > kMaxCurveEntries) return -7;
  const size_t unit = wide ? 2 : 1;
  const size_t gridValues = static_cast<size_t>(points) * points * points * 3;
  // The whole size is compared with the tag before any value is read, so p needs no checks later.
  // A byte table with 17 grid points needs 48 + 768 + 14739 + 768 = 16323 bytes.
  const size_t need = head + unit * (3 * inEntries + gridValues + 3 * outEntries);
  if (need > t.size) return -3;
  const BYTE* p = t.data + head;
  // p moves through the parts in their stored order, input curves, grid, output curves, so these
  // reads cannot be reordered.
  for (auto& c : mft->inCurves) c = ReadValues(p, inEntries, wide), p += unit * inEntries;
  mft->clut = ReadValues(p, gridValues, wide);
  p += unit * gridValues;
  for (auto& c : mft->outCurves) c = ReadValues(p, outEntries, wide), p += unit * outEntries;
  mft->gridPoints = points;
  return 0;
}

int ReadTag(TagUse use, const Tag& t, IccProfileInfo* info) {
  switch (use) {
    case TagUse::kTrcR:
    case TagUse::kTrcG:
    case TagUse::kTrcB: {
      const int ch = static_cast<int>(use) - static_cast<int>(TagUse::kTrcR);
      info->hasTrc[ch] = ReadCurve(t, &info->trc[ch]);
      return 0;
    }
    case TagUse::kXyzR:
    case TagUse::kXyzG:
    case TagUse::kXyzB: {
      const int ch = static_cast<int>(use) - static_cast<int>(TagUse::kXyzR);
      info->hasColorant[ch] = ReadXyz(t, &info->colorant[ch]);
      return 0;
    }
    case TagUse::kWhite:
      info->hasWhite = ReadXyz(t, &info->white);
      return 0;
    case TagUse::kA2B0: {
      if (t.size < 4) return -3;
      const DWORD type = IccBe32(t.data);
      if (type != IccSig("mft1") && type != IccSig("mft2")) return 0;  // other table types are not used
      const int rc = ReadMft(t, type == IccSig("mft2"), &info->lut);
      info->hasLut = rc == 0;
      return rc;
    }
  }
  return 0;
}

}  // namespace

// An exponent of 0 makes every entry 65535, the first included, since pow(0, 0) is 1.
Curve256 Gamma2Lut(double gamma) {
  Curve256 c{};
  for (int i = 0; i < 256; ++i) {
    const double v = std::pow(i / 255.0, gamma);
    c[i] = static_cast<WORD>(65535.0 * (v < 0 ? 0 : v > 1 ? 1 : v));
  }
  return c;
}

std::vector<WORD> ResampleCurve(const WORD* src, size_t n, size_t m) {
  std::vector<WORD> out(m);
  for (size_t k = 0; k < m; ++k) {
    // Spreads the m outputs evenly over the source: with n = 2 and m = 256, k = 51 lands at 0.2.
    // The caller must pass n of at least 1 and m of at least 2.
    const double pos = static_cast<double>(k) * (n - 1) / (m - 1);
    const size_t i = static_cast<size_t>(pos);
    // The last source entry has no right neighbour to interpolate with, so it is copied.
    if (i + 1 >= n) {
      out[k] = src[n - 1];
      continue;
    }
    const double f = pos - i;
    out[k] = static_cast<WORD>(std::lround(src[i] + f * (src[i + 1] - src[i])));
  }
  return out;
}

Curve256 TrcTag2Trc(const BYTE* entries, DWORD n) {
  Curve256 c{};
  if (n == 0) {
    for (int i = 0; i < 256; ++i) c[i] = static_cast<WORD>(i * 257);
    return c;
  }
  // A single entry is an exponent in 8.8 fixed point: 0x0233 is 563 / 256, about 2.2.
  if (n == 1) return Gamma2Lut(Be16(entries) / 256.0);
  std::vector<WORD> values(n);
  for (DWORD i = 0; i < n; ++i) values[i] = Be16(entries + 2 * i);
  const std::vector<WORD> r = n == 256 ? values : ResampleCurve(values.data(), n, 256);
  for (int i = 0; i < 256; ++i) c[i] = r[i];
  return c;
}

int ParseIccProfile(const BYTE* data, size_t size, IccProfileInfo* info) {
  // The header check has to come first, because the reads and the subtraction of kIccHeadSize
  // below rely on a full header.
  const int head = cil_Check_ICC_Head(data, size);
  if (head != 0) return head;
  info->deviceClass = IccBe32(data + kIccClassOffset);
  info->pcs = IccBe32(data + kIccPcsOffset);
  if (info->deviceClass == IccSig("mntr") && info->pcs != IccSig("XYZ ")) return -6;
  const size_t count = IccBe32(data + 128);
  // The division keeps a huge count from overflowing and ensures that every table entry lies
  // inside the data.
  if (count > (size - kIccHeadSize) / kTagEntrySize) return -3;
  bool seen[std::size(kUsedTags)] = {};
  for (size_t i = 0; i < count; ++i) {
    const BYTE* entry = data + kIccHeadSize + i * kTagEntrySize;
    const DWORD sig = IccBe32(entry);
    for (size_t u = 0; u < std::size(kUsedTags); ++u) {
      if (kUsedTags[u].sig != sig || seen[u]) continue;
      // Set before the tag is read, so a later duplicate does not replace a first one that proved
      // unreadable.
      seen[u] = true;  // the first of duplicated tags counts
      // The sum is made in 64 bits: in 32, offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10
      // and pass the test.
      const uint64_t offset = IccBe32(entry + 4), length = IccBe32(entry + 8);
      if (offset + length > size) return -3;
      const int rc = ReadTag(kUsedTags[u].use, Tag{data + offset, static_cast<size_t>(length)}, info);
      if (rc != 0) return rc;
    }
  }
  return 0;
}
