// Control commands: fixed records, counted blocks and the small FF payloads.
#include "winnt4.0/render/commands/control_commands.h"

#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

// Turns the TRUE/FALSE of the stream writers into the 0/-1 that the FF and 00 commands answer.
INT Result(BOOL ok) { return ok ? 0 : -1; }

// A command whose whole payload is one block of memory.
INT WriteBlock(PKVTSTREAM s, KvtCode code, const void* block, DWORD size) {
  // A null block passes only with size 0, which stands for a command with an empty payload.
  if (block == nullptr && size != 0) return -1;
  // The packet holds no payload of its own but announces size bytes, so the block must follow
  // directly. If that second write fails, the header has already been handed to the stream.
  if (!KvtPacket<0>(code, size).write(s)) return -1;
  return Result(pswrite(s, block, size));
}

// A record that must have exactly the length of its command.
INT WriteRecord(PKVTSTREAM s, KvtCode code, const void* record, DWORD size) {
  // The length is compared with the command table before any output, so a record of the wrong size
  // gives -1 and leaves the stream untouched.
  if (record == nullptr || size != FindCommand(code)->length) return -1;
  return WriteBlock(s, code, record, size);
}

INT WriteCounted(PKVTSTREAM s, KvtCode code, const void* data, DWORD size) {
  if (data == nullptr && size != 0) return -1;
  // The command length covers the count word as well: 10 data bytes give length 14 and count 10.
  if (!KvtPacket<4>(code, size + 4).u32(size).write(s)) return -1;
  return Result(pswrite(s, data, size));
}

// Length in characters without the terminator; a longer name is cut at the limit, not refused.
DWORD NameChars(const WCHAR* name) {
  DWORD n = 0;
  while (name[n] != 0 && n < kDocNameMaxChars) ++n;
  return n;
}

// The document name with its terminating 0, at most 260 characters kept.
INT WriteName(PKVTSTREAM s, KvtCode code, const WCHAR* name) {
  const DWORD n = name == nullptr ? 0 : NameChars(name);
  // The length is in bytes and includes the terminator: "ABC" gives 2 * (3 + 1) = 8, and a null or
  // empty name gives 2.
  if (!KvtPacket<0>(code, 2 * (n + 1)).write(s)) return -1;
  if (n != 0 && !pswrite(s, name, 2 * n)) return -1;
  // The terminator is written separately because a name cut at the limit has none at that
  // position.
  const WCHAR zero = 0;
  return Result(pswrite(s, &zero, 2));
}

}  // namespace

INT pdl_ctrl_empty(PKVTSTREAM s, KvtCode code) {
  const KvtCommandInfo* info = FindCommand(code);
  // Only a code the table lists as fixed with length 0 may go out here; another code would
  // announce a payload that never follows.
  if (info == nullptr || info->kind != KvtLengthKind::Fixed || info->length != 0) return -1;
  return Result(WriteEmptyCommand(s, code));
}

INT pdl_ctrl_close(PKVTSTREAM s) {
  const INT written = pdl_ctrl_empty(s, KvtCtrlClose);
  // The flush runs even when the close command failed, so output buffered earlier still gets its
  // chance to leave; success needs both steps.
  const BOOL flushed = psflush(s);
  return written == 0 && flushed ? 0 : -1;
}

INT pdl_ctrl_open(PKVTSTREAM s, const WCHAR* documentName) {
  if (documentName == nullptr) {
    // The outcome of this write doesn't matter, as the answer is -1 either way.
    WriteEmptyCommand(s, KvtCtrlOpen);
    return -1;
  }
  return WriteName(s, KvtCtrlOpen, documentName);
}

INT kvt_setdevmode(PKVTSTREAM s, const void* devmode, DWORD size) {
  return WriteRecord(s, KvtSetDevmode, devmode, size);
}

// Unlike pdl_ctrl_open, a null name is accepted here and goes out as an empty string.
INT kvt_setdocname(PKVTSTREAM s, const WCHAR* documentName) { return WriteName(s, KvtSetDocName, documentName); }

INT kvt_setprinterdata(PKVTSTREAM s, const void* printerData, DWORD size) {
  return WriteRecord(s, KvtSetPrinterData, printerData, size);
}

INT kvt_setjobinfo(PKVTSTREAM s, const JobInfo* jobInfo) {
  return WriteRecord(s, KvtSetJobInfo, jobInfo, sizeof(JobInfo));
}

INT kvt_setlayoutinfo(PKVTSTREAM s, const LayoutInfo* layoutInfo) {
  return WriteRecord(s, KvtSetLayoutInfo, layoutInfo, sizeof(LayoutInfo));
}

// The record is the stream's own pageCtrl, so callers must fill that in before calling.
INT kvt_setpagectrl(PKVTSTREAM s) { return WriteRecord(s, KvtSetPageCtrl, &s->pageCtrl, sizeof(PageCtrl)); }

INT pdl_setclientdata(PKVTSTREAM s, const void* clientData, DWORD size) {
  return WriteRecord(s, KvtSetClientData, clientData, size);
}

INT pdl_ctrl_SetFaxInfo(PKVTSTREAM s, const DWORD faxInfo[kFaxInfoWords]) {
  if (faxInfo == nullptr) return -1;
  // Nineteen words make a 76-byte payload, gathered in the packet and sent with a single write.
  KvtPacket<4 * kFaxInfoWords> p(KvtSetFaxInfo, 4 * kFaxInfoWords);
  for (DWORD i = 0; i < kFaxInfoWords; ++i) p.u32(faxInfo[i]);
  return Result(p.write(s));
}

INT pdl_ctrl_SetSheetPaper(PKVTSTREAM s, const DWORD sheetPaper[kSheetPaperWords]) {
  if (sheetPaper == nullptr) return -1;
  KvtPacket<4 * kSheetPaperWords> p(KvtSetSheetPaper, 4 * kSheetPaperWords);
  for (DWORD i = 0; i < kSheetPaperWords; ++i) p.u32(sheetPaper[i]);
  return Result(p.write(s));
}

INT pdl_ctrl_CreateAddressInfo(PKVTSTREAM s, const void* block, DWORD size) {
  return WriteBlock(s, KvtCreateAddressInfo, block, size);
}

INT pdl_setJCLHeaders(PKVTSTREAM s, const void* block, DWORD size) {
  return WriteBlock(s, KvtSetJclHeaders, block, size);
}

INT pdl_ctrl_Set_TMData(PKVTSTREAM s, const void* data, DWORD size) { return WriteCounted(s, KvtSetTmData, data, size); }

INT pdl_ctrl_Set_ExtTMData(PKVTSTREAM s, const void* data, DWORD size) {
  return WriteCounted(s, KvtSetExtTmData, data, size);
}

INT pdl_ctrl_Set_JCIDs(PKVTSTREAM s, const void* data, DWORD size) { return WriteCounted(s, KvtSetJcids, data, size); }

INT pdl_ctrl_closePrinter(PKVTSTREAM s, BOOL withoutError) {
  // Any nonzero withoutError goes out as exactly 1.
  return Result(KvtPacket<4>(KvtClosePrinter, 4).u32(withoutError ? 1 : 0).write(s));
}

INT pdl_ctrl_GetAddressInfo(PKVTSTREAM s, WORD destination) {
  return Result(KvtPacket<2>(KvtGetAddressInfo, 2).u16(destination).write(s));
}

INT pdl_ctrl_setcolormode(PKVTSTREAM s, WORD pageColorMode, DWORD colorJudge) {
  return Result(KvtPacket<6>(KvtSetColorMode, 6).u16(pageColorMode).u32(colorJudge).write(s));
}

INT pdl_ctrl_startpage(PKVTSTREAM s, BYTE colorMode, BYTE inputBin, BYTE paper, FLOATL paperWidth,
                       FLOATL paperLength) {
  // The 15 bytes are three single bytes, two 4-byte floats and the 4-byte paper direction. The
  // direction is taken from the stream's pageCtrl, so it must be current before the page starts.
  KvtPacket<15> p(KvtStartPage, 15);
  p.u8(colorMode).u8(inputBin).u8(paper).f32(paperWidth).f32(paperLength).u32(s->pageCtrl.paperDirection);
  return Result(p.write(s));
}

INT pdl_ctrl_setcoordinate(PKVTSTREAM s, const FLOATL matrix[6]) {
  if (matrix == nullptr) return -1;
  KvtPacket<24> p(KvtSetCoordinate, 24);
  for (int i = 0; i < 6; ++i) {
    // The transform in the graphics state is replaced before the write, so it keeps the new matrix
    // even when the command fails.
    FLOATOBJ_SetFloat(&s->gs.ctm[i], matrix[i]);
    p.f32(matrix[i]);
  }
  return Result(p.write(s));
}

// Counterpart of pdl_ctrl_setcoordinate for engine floats: it updates the same transform but sends
// the letter command and answers TRUE or FALSE instead of 0 or -1.
BOOL pdl_setcoordinate(PKVTSTREAM s, const FLOATOBJ matrix[6]) {
  if (matrix == nullptr) return FALSE;
  KvtPacket<24> p(KvtCoordinate, 24);
  for (int i = 0; i < 6; ++i) {
    s->gs.ctm[i] = matrix[i];
    p.f32(matrix[i]);
  }
  return p.write(s);
}

}  // namespace kvt::stream
