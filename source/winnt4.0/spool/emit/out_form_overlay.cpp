/*
 * Builds the overlay command in a byte vector and sends it with a single _PutData call. The name
 * goes out first, converted to the ANSI code page and preceded by its length, then the fixed
 * values, then fields that depend on the mode byte. Multi-byte numbers are written high byte
 * first.
 */
#include "winnt4.0/spool/emit/out_form_overlay.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/win/win32.h"
#include "winnt4.0/spool/emit/out_object.h"

namespace {

constexpr DWORD kNameAt = 36;
constexpr DWORD kMatrixAt = 2;
constexpr DWORD kModeAt = 26;
constexpr BYTE kModeWithKind = 2;
constexpr BYTE kKindWithOffsets = 0x51;

void PutBig32(std::vector<BYTE>& out, DWORD value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<BYTE>(value >> shift));
}

float FloatAt(const BYTE* p) {
  float value = 0;
  std::memcpy(&value, p, 4);
  return value;
}

}  // namespace

BOOL OutFormOverlayF(SplJobContext* context, const KvtObject* object) {
  const BYTE* p = object->Payload();
  const WORD chars = KvtU16(p);
  std::vector<WCHAR> wide(chars);
  std::memcpy(wide.data(), p + kNameAt, static_cast<size_t>(chars) * 2);
  char name[kOverlayNameBytes] = {};
  // An empty name skips the conversion, which rejects a zero length. A name too long for the
  // buffer converts to 0 and goes out as empty.
  int length = chars == 0 ? 0
                          : WideCharToMultiByte(CP_ACP, 0, wide.data(), chars, name, static_cast<int>(sizeof(name)),
                                                nullptr, nullptr);
  if (length < 0) length = 0;
  std::vector<BYTE> out{'E', 'g', static_cast<BYTE>(length >> 8), static_cast<BYTE>(length)};
  out.insert(out.end(), name, name + length);
  // Offsets 2 to 25 hold (26 - 2) / 4 = 6 values.
  for (DWORD at = kMatrixAt; at < kModeAt; at += 4) PutBig32(out, KvtU32(p + at));
  out.push_back(p[kModeAt]);
  if (p[kModeAt] == kModeWithKind) {
    out.push_back(p[kModeAt + 1]);
    if (p[kModeAt + 1] == kKindWithOffsets) {
      // Fractions are cut towards zero: 12.9 gives 12 and -12.9 gives -12.
      PutBig32(out, static_cast<DWORD>(static_cast<int32_t>(std::trunc(FloatAt(p + 28)))));
      PutBig32(out, static_cast<DWORD>(static_cast<int32_t>(std::trunc(FloatAt(p + 32)))));
    }
  }
  return _PutData(context, out.data(), static_cast<DWORD>(out.size()));
}
