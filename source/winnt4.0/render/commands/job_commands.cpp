// Job and page commands of the E, F and A letter families.
#include "platform/engine/engine_text.h"
#include "platform/win/codepage.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

// Writes job, page and form commands, mostly as one small packet whose declared length must equal
// the bytes added to it. Commands without data go through WriteEmptyCommand. Form names are first
// converted to the ANSI code page and cut by FormNameBytes, then sent behind their length, while
// the overlay file name is sent as wide characters.
constexpr BYTE kTimingJobStart = 1;
constexpr BYTE kTimingJobStartDone = 6;

DWORD WideLength(const WCHAR* text, DWORD limit) {
  DWORD n = 0;
  while (text[n] != 0 && n < limit) ++n;
  return n;
}

// The name in the ANSI code page, cut to at most 255 bytes at a character boundary.
DWORD FormNameBytes(const WCHAR* formName, char out[kFormNameMaxBytes + 1]) {
  const DWORD chars = WideLength(formName, 0xFFFF);
  ULONG bytes = 0;
  EngUnicodeToMultiByteN(out, kFormNameMaxBytes + 1, &bytes, const_cast<PWSTR>(formName), chars * sizeof(WCHAR));
  DWORD kept = 0;
  for (DWORD i = 0; i < bytes;) {
    // The walk starts at the front because a trail byte can have the value of a lead byte, so a
    // boundary cannot be found from the end. With 254 single bytes and then a double-byte
    // character, the step would reach 256, so 254 bytes are kept.
    const DWORD step = IsDBCSLeadByte(static_cast<BYTE>(out[i])) ? 2 : 1;
    if (i + step > kFormNameMaxBytes || i + step > bytes) break;
    i += step;
    kept = i;
  }
  return kept;
}

}  // namespace

BOOL pdl_initclip(PKVTSTREAM s) { return WriteEmptyCommand(s, KvtInitClip); }
BOOL kvt_endjob(PKVTSTREAM s) { return WriteEmptyCommand(s, KvtEndJob); }
BOOL kvt_skipnewsection(PKVTSTREAM s) { return WriteEmptyCommand(s, KvtSkipNewSection); }
BOOL kvt_formregister_end(PKVTSTREAM s) { return WriteEmptyCommand(s, KvtFormRegisterEnd); }

BOOL kvt_startjob(PKVTSTREAM s, BYTE fontCacheMode) {
  // The high half is fixed at 9 and the low half takes the low four bits of the mode: mode 3 gives
  // 0x93.
  const BYTE jobByte = static_cast<BYTE>((((2 << 2) | 1) << 4) | (fontCacheMode & 0x0F));
  KvtPacket<1>(KvtJobStart, 1).u8(jobByte).write(s);
  kvt_timeout(s, kTimingJobStart);
  return kvt_timeout(s, kTimingJobStartDone);
}

BOOL kvt_timeout(PKVTSTREAM s, BYTE timingPoint) {
  return KvtPacket<6>(KvtTimeout, 6).u8(timingPoint).u8(0).u32(0).write(s);
}

BOOL kvt_unchargedshowpage(PKVTSTREAM s, BYTE value) { return KvtPacket<1>(KvtUnchargedShowPage, 1).u8(value).write(s); }

BOOL kvt_informorientation(PKVTSTREAM s, BYTE orientation) {
  return KvtPacket<1>(KvtInformOrientation, 1).u8(orientation).write(s);
}

BOOL kvt_patternres(PKVTSTREAM s, WORD resolution) {
  return KvtPacket<3>(KvtPatternRes, 3).u8(1).u16(resolution).write(s);
}

BOOL kvt_SetCureDrawMode(PKVTSTREAM s, BOOL thinLine, BOOL subpath) {
  // Bit 0 is thin line and bit 2 is subpath, so both together give 5. The thin-line choice is then
  // repeated in a stroke command of its own.
  const BYTE mode = static_cast<BYTE>((thinLine ? 0x1 : 0) | (subpath ? 0x4 : 0));
  KvtPacket<1>(KvtCureDrawMode, 1).u8(mode).write(s);
  return kvt_setstroke(s, thinLine);
}

BOOL kvt_setstroke(PKVTSTREAM s, BOOL thinLine) { return KvtPacket<1>(KvtSetStroke, 1).u8(thinLine ? 1 : 0).write(s); }

BOOL kvt_formdeclaration(PKVTSTREAM s, const WCHAR* formName) {
  if (formName == nullptr) return FALSE;
  char name[kFormNameMaxBytes + 1];
  const DWORD n = FormNameBytes(formName, name);
  // A name that converts to nothing is refused before anything is written.
  if (n == 0) return FALSE;
  // The length covers two words and the name: a 6-byte name gives 10.
  return KvtPacket<4 + kFormNameMaxBytes>(KvtFormDeclaration, 4 + n).u16(1).u16(static_cast<WORD>(n)).put(name, n).write(s);
}

BOOL kvt_formregister_begin(PKVTSTREAM s, const WCHAR* formName) {
  if (formName == nullptr) return FALSE;
  char name[kFormNameMaxBytes + 1];
  const DWORD n = FormNameBytes(formName, name);
  if (n == 0) return FALSE;
  // Unlike the declaration, there is no leading word 1 here, hence 2 + n.
  return KvtPacket<2 + kFormNameMaxBytes>(KvtFormRegisterBegin, 2 + n).u16(static_cast<WORD>(n)).put(name, n).write(s);
}

// Returns 0 for success and -1 for failure, so the result must not be tested like the BOOL of the
// other commands.
INT kvt_formoverlayF(PKVTSTREAM s, const WCHAR* overlayFile) {
  if (overlayFile == nullptr || overlayFile[0] == 0) return -1;
  const DWORD n = WideLength(overlayFile, 0xFFFF);
  // The fixed 36 bytes are the character count, eight floats and two single bytes. The count is in
  // characters but the length in bytes, so a 5-character name gives 46. The name follows in a
  // second write.
  KvtPacket<36> p(KvtFormOverlay, 36 + 2 * n);
  p.u16(static_cast<WORD>(n)).f32(1.0f).f32(0).f32(0).f32(1.0f).f32(0).f32(0).u8(0).u8(0).f32(0).f32(0);
  if (!p.write(s) || !pswrite(s, overlayFile, 2 * n)) return -1;
  return 0;
}

}  // namespace kvt::stream
