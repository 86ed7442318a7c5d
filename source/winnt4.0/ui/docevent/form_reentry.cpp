/*
 * Sends a stored form file to the printer as a spooler job of its own. The file is first
 * classified by its opening bytes, its language line and its tail; then a fresh header goes out,
 * the body is copied unchanged, and either the file's own tail or a new one closes the job.
 * _RegistFormData supplies the form's path and the printer's names, and FormReEntry_NT runs the
 * steps in order. Scope objects own the file and the job, so an early return closes both and
 * aborts an unfinished job. A monitor registration, when one is made, precedes the header that
 * carries its id and is settled once the outcome is known.
 */
#include "docevent/form_reentry.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_effective.h"
#include "core/devmode/kvtdevmode.h"
#include "core/util/device_kind.h"
#include "core/zolt/job_comment_fill.h"
#include "core/zolt/version_lines.h"
#include "core/zolt/zolt.h"
#include "core/zolt/zolt_writer.h"
#include "docevent/job_data_records.h"
#include "platform/spool/spooler.h"
#include "platform/win/file.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/addon/monitor_registration.h"
#include "winnt4.0/addon/vantic_client.h"

namespace {

constexpr DWORD kChunkBytes = 512;
constexpr DWORD kLineBytes = 1024;
constexpr DWORD kTailWindow = 1024;
constexpr DWORD kFormReentryCommentBytes = 1025;
constexpr DWORD kJobAttrSyntax = 0x40000;
constexpr std::string_view kBareLanguage = "@PL>";
constexpr std::string_view kPjlLanguage = "@PJL ENTER LANGUAGE=";
constexpr std::string_view kCommentEnd = "@PJL COMMENT QVJOBINFO END";
// The universal exit without its leading 0x1B byte, which the tail scan tests separately.
constexpr std::string_view kExitAfterEscape = "%-12345X";
constexpr DWORD kItemFormRegistration = 0x0150;
constexpr DWORD kItemStaple = 0x0141;
constexpr DWORD kFormReentryItemOrientation = 0x0127;
constexpr DWORD kItemMonitorSwitch = 0x2009;
constexpr DWORD kItemMonitorJob = 0x0529;
constexpr DWORD kItemFormFile = 0x0726;
constexpr DWORD kItemLanguageVersion = 0x200D;
constexpr WORD kGlyphMemoryInfo = 6;
// The device objects that frame a form's page objects: the page start the body begins with, the job
// start (0x90 with the font-cache mode), the form registration with its name and its end, the job end.
constexpr BYTE kPageStart[] = {'E', 'c'};
constexpr BYTE kJobStartFlags = 0x90;
constexpr BYTE kFormJobClosing[] = {'E', 'F', 'E', 'B'};

bool FormReentryReadAt(HANDLE file, DWORD offset, BYTE* buffer, DWORD size, DWORD* read) {
  *read = 0;
  // An offset above 0x7FFFFFFF turns negative in the cast, and the seek from the file's beginning
  // then fails. Reaching the file's end is no failure: the read succeeds with a smaller count.
  return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset &&
         ReadFile(file, buffer, size, read, nullptr);
}

bool StartsWith(const BYTE* bytes, size_t size, std::string_view text) {
  return size >= text.size() && std::memcmp(bytes, text.data(), text.size()) == 0;
}

// The bytes of a file from an offset on, as one read there gives them (fewer at its end), served
// from reads of a large block: a header of many short lines costs a read per block, not per line.
class FormHeaderReader {
 public:
  explicit FormHeaderReader(HANDLE file) : file_(file), block_(kFormHeaderBlock) {}

  // The returned pointer leads into the block and holds only until the next call, which may refill
  // it.
  bool Bytes(DWORD at, DWORD want, const BYTE** bytes, DWORD* got) {
    const bool atEnd = held_ < block_.size();  // the block reaches the file's end
    // A request is served from memory when it lies wholly in the block, or when the block already
    // reaches the file's end. With 65536 bytes held from offset 0, a request for 1026 bytes at
    // 65000 would end at 66026, so the block is reloaded from 65000.
    const bool held = loaded_ && at >= start_ && (at + want <= start_ + held_ || (atEnd && at <= start_ + held_));
    if (!held) {
      start_ = at;
      loaded_ = FormReentryReadAt(file_, at, block_.data(), static_cast<DWORD>(block_.size()), &held_);
      if (!loaded_) return false;
    }
    *bytes = block_.data() + (at - start_);
    *got = std::min(want, start_ + held_ - at);
    return true;
  }

 private:
  // The block must be larger than the longest request, 1026 bytes, or a full-length line would
  // look cut off.
  static constexpr DWORD kFormHeaderBlock = 64 * 1024;
  HANDLE file_;
  std::vector<BYTE> block_;
  bool loaded_ = false;
  DWORD start_ = 0;
  DWORD held_ = 0;
};

// The body start after the language line and the line's kind; 0 when a line is over-long or the
// file ends first.
int FindLanguageLine(HANDLE file, DWORD size, DWORD* bodyStart) {
  FormHeaderReader reader(file);
  for (DWORD at = 0; at < size;) {
    const BYTE* line = nullptr;
    DWORD read = 0;
    // The request covers the longest permitted line, 1024 bytes, plus CR LF.
    if (!reader.Bytes(at, kLineBytes + 2, &line, &read) || read == 0) return 0;
    // Only the first 1025 bytes are searched: 1024 of text and a lone LF. A CR before the LF
    // counts towards the length, so "@PL>" with CR LF at offset 0 has length 5 and the body starts
    // at 6.
    const BYTE* end = std::find(line, line + std::min<DWORD>(read, kLineBytes + 1), '\n');
    DWORD length = static_cast<DWORD>(end - line);
    if (end == line + std::min<DWORD>(read, kLineBytes + 1)) {
      // A 1024-byte line may end with CR LF.
      if (read < kLineBytes + 2 || line[kLineBytes] != '\r' || line[kLineBytes + 1] != '\n') return 0;
      // The CR is counted in the length here too, so the next line starts at + 1025 + 1, just past
      // the LF.
      length = kLineBytes + 1;
    }
    const DWORD next = at + length + 1;
    // Only the start of the line is compared, so the kind does not depend on the language named
    // after the equals sign.
    const int kind = StartsWith(line, length, kBareLanguage)  ? 1
                     : StartsWith(line, length, kPjlLanguage) ? 2
                                                              : 0;
    if (kind != 0) {
      *bodyStart = next;
      return kind;
    }
    at = next;
  }
  return 0;
}

// A number item written with the size its own type has; false when it cannot be.
bool FormReentrySetNumber(BYTE* devmode, BYTE* printerData, DWORD id, ULONG_PTR value) {
  // The current value is read only to learn the item's type and size. A size beyond ULONG_PTR is
  // refused, since the write would otherwise run past the value.
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &current) != DdmOk || size > sizeof value) return false;
  return ddm_SetValue(id, devmode, printerData, type, size, &value) == DdmOk;
}

bool WriteWhole(HANDLE spooler, const char* text, INT length) {
  // A negative length is refused before the cast could turn it into a huge count. A partial write
  // counts as a failure.
  return length >= 0 && local_FormRent_WritePrinter(spooler, text, static_cast<DWORD>(length)) == static_cast<DWORD>(length);
}

// A ZOLT text the header writer sizes and fills, written whole.
template <class Size, class Fill>
bool WriteZolt(HANDLE spooler, Size size, Fill fill) {
  const INT bytes = size();
  if (bytes < 0) return false;
  // The buffer has one byte more than the size asked for, and the number of bytes sent is what the
  // fill returns, not the buffer's size.
  std::vector<char> buffer(static_cast<size_t>(bytes) + 1);
  return WriteWhole(spooler, buffer.data(), fill(buffer.data(), static_cast<DWORD>(buffer.size())));
}

// The spooler job of the form: opened, started, and aborted unless it was ended.
class FormJob {
 public:
  ~FormJob() {
    if (printer_ == nullptr) return;
    // The abort has to come before the close, as it needs the open handle.
    if (!ended_) AbortPrinter(printer_);
    ClosePrinter(printer_);
  }
  bool Start(LPCWSTR printerName, LPCWSTR formFile) {
    std::u16string name = printerName;
    if (!OpenPrinterW(name.data(), &printer_, nullptr)) {
      printer_ = nullptr;
      return false;
    }
    // The job takes the file's name without its folder, so "C:\forms\a.zfd" appears in the queue
    // as "a.zfd".
    std::u16string document = formFile;
    const size_t slash = document.find_last_of(u"\\/");
    if (slash != std::u16string::npos) document.erase(0, slash + 1);
    DOC_INFO_1W info{document.data(), nullptr, nullptr};
    return StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info)) != 0 && StartPagePrinter(printer_);
  }
  bool End() {
    // The job counts as ended only when both calls succeed; otherwise the destructor aborts it.
    ended_ = EndPagePrinter(printer_) && EndDocPrinter(printer_);
    return ended_;
  }
  HANDLE handle() const { return printer_; }

 private:
  HANDLE printer_ = nullptr;
  bool ended_ = false;
};

class FileScope {
 public:
  explicit FileScope(HANDLE file) : file_(file) {}
  ~FileScope() {
    // CreateFileW reports failure with INVALID_HANDLE_VALUE rather than null, so that is the value
    // tested.
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  // A copy would close the same handle a second time.
  FileScope(const FileScope&) = delete;
  FileScope& operator=(const FileScope&) = delete;
  HANDLE get() const { return file_; }

 private:
  HANDLE file_;
};

// The form's name as the registration job wrote it: the file's name without folder and extension,
// in the ANSI code page.
std::string FormNameOf(LPCWSTR formFile) {
  std::u16string name = formFile;
  const size_t folder = name.find_last_of(u"\\/");
  if (folder != std::u16string::npos) name.erase(0, folder + 1);
  // The folder is already gone, so a dot in a folder name cannot be taken for the extension. Only
  // the last dot counts: "Order.v2.zfd" gives "Order.v2".
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.erase(dot);
  // The first call only measures. The length is passed explicitly, so no closing null is counted,
  // and an empty name yields 0 bytes and an empty string.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(std::max(bytes, 0)), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), ansi.data(), bytes, nullptr, nullptr);
  return ansi;
}

// What goes before a form's page objects: the version lines, the job start and the form's name.
// The version lines name the form registration's language, as its job-information comment does.
std::string FormJobOpening(CdddHandle* ddd, const BYTE* devmode, BYTE* printerData, LPCWSTR formFile) {
  // The registration item is set on a copy, so looking up the language version leaves the job's
  // own settings alone.
  std::vector<BYTE> registration(devmode, devmode + kDevmodeLongSize);
  DWORD version = FormReentrySetNumber(registration.data(), printerData, kItemFormRegistration, 1)
                      ? CoreDDM_GetValueEx(registration.data(), printerData, kItemLanguageVersion, 0)
                      : 0;
  if (version == 0xFFFFFFFFu) version = 0;
  // The name's length travels in two bytes, so the name is cut at 65535 bytes.
  const std::string name = FormNameOf(formFile).substr(0, 0xFFFF);
  const BYTE flags = kJobStartFlags | (zoltPrinterInfoNumber(ddd->main, kGlyphMemoryInfo) != 0 ? 1 : 0);
  std::string opening = SystemVersionLines(version);
  // The length goes high byte first: a name of 300 bytes (0x012C) is announced as 0x01, 0x2C.
  opening += {'E', 'A', static_cast<char>(flags), 'E', 'E', static_cast<char>(name.size() >> 8),
              static_cast<char>(name.size() & 0xFF)};
  return opening + name;
}

// Copies [from, from + amount) of the file to the job in reads of at most 512 bytes.
bool CopyBody(HANDLE file, HANDLE spooler, DWORD from, DWORD amount) {
  if (SetFilePointer(file, static_cast<LONG>(from), nullptr, FILE_BEGIN) != from) return false;
  BYTE chunk[kChunkBytes];
  while (amount > 0) {
    DWORD read = 0;
    // Reading nothing while bytes are still due means the file ended early, and the copy fails. An
    // amount of 600 takes one read of 512 and one of 88.
    if (!ReadFile(file, chunk, std::min(amount, kChunkBytes), &read, nullptr) || read == 0) return false;
    if (local_FormRent_WritePrinter(spooler, chunk, read) != read) return false;
    amount -= read;
  }
  return true;
}

}  // namespace

int local_FormRent_GetFileInfo_NT(HANDLE file, FormFileInfo* info) {
  if (file == INVALID_HANDLE_VALUE || info == nullptr) return 0;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  // Offsets are 32-bit throughout, so a file of 4 GB or more is refused.
  if (size == INVALID_FILE_SIZE || high != 0) return 0;
  // Findings are gathered locally and handed over only on success, so a failed examination leaves
  // the caller's structure untouched.
  FormFileInfo found;
  found.size = size;
  BYTE start[sizeof kPageStart] = {};
  DWORD read = 0;
  if (!FormReentryReadAt(file, 0, start, sizeof start, &read)) return 0;
  if (read == sizeof start && std::memcmp(start, kPageStart, sizeof start) == 0) {
    // bodyStart stays 0, so the body is the whole file.
    found.bodyEnd = size;
    found.kind = kFormFileBody;
    *info = found;
    return 1;
  }
  found.kind = FindLanguageLine(file, size, &found.bodyStart);
  if (found.kind == 0) return 0;
  // A file shorter than the window is read whole: 300 bytes give a window of 300 at offset 0.
  const DWORD window = std::min(size, kTailWindow);
  std::vector<BYTE> tail(window);
  if (!FormReentryReadAt(file, size - window, tail.data(), window, &read) || read != window) return 0;
  // Scanning backwards finds the last universal exit first and stops there, so the comment mark
  // changes the kind only when it stands after that exit.
  for (DWORD i = window; i-- > 0;) {
    const BYTE* at = tail.data() + i;
    const size_t rest = window - i - 1;
    // A zero byte met before the exit is found rules the file out, because the tail is expected to
    // be text.
    if (*at == 0) return 0;
    if (*at == '\n' && StartsWith(at + 1, rest, kCommentEnd)) found.kind = 3;
    if (*at == 0x1B && StartsWith(at + 1, rest, kExitAfterEscape)) {
      // Turns the window position into a file offset: with a size of 5000, a window of 1024 and i
      // = 1000, the body ends at 4976.
      found.bodyEnd = size - window + i;
      // A universal exit inside the header leaves no body to send.
      if (found.bodyEnd < found.bodyStart) return 0;
      *info = found;
      return 1;
    }
  }
  return 0;
}

DWORD local_FormRent_WritePrinter(HANDLE spooler, const void* data, DWORD size) {
  DWORD written = 0;
  return WritePrinter(spooler, const_cast<void*>(data), size, &written) ? written : 0;
}

int local_FormREnt_WriteZOLTCommands(CdddHandle* ddd, const BYTE* devmode, BYTE* printerData, HANDLE spooler,
                                     const BYTE* jcid, int part, int syntax) {
  if (ddd == nullptr || devmode == nullptr) return 0;
  if (part == 0) {
    // The header is written from a copy with form registration set to 1, stapling to 0 and the
    // orientation item to 1, so the document that follows keeps its own settings.
    std::vector<BYTE> copy(devmode, devmode + kDevmodeLongSize);
    if (!FormReentrySetNumber(copy.data(), printerData, kItemFormRegistration, 1) ||
        !FormReentrySetNumber(copy.data(), printerData, kItemStaple, 0) || !FormReentrySetNumber(copy.data(), printerData, kFormReentryItemOrientation, 1)) {
      return 0;
    }
    ZoltHeadInput input{};
    input.devmode = reinterpret_cast<KVTDEVMODE_LONG*>(copy.data());
    input.printerData = reinterpret_cast<PrinterData*>(printerData);
    input.printer = spooler;
    if (jcid != nullptr) {
      input.documentMonitor = 1;
      // The whole field is copied, so jcid must point to at least that many bytes. The last byte
      // is then forced to zero to keep the id terminated.
      std::memcpy(input.jobControlId, jcid, sizeof input.jobControlId);
      input.jobControlId[sizeof input.jobControlId - 1] = 0;
    }
    return WriteZolt(
               spooler, [&] { return zolt_bufferSizeHead(ddd->main, ddd->linked); },
               [&](char* b, DWORD n) { return zolt_getZOLTCommandsHead(ddd->main, ddd->linked, &input, b, n); })
               ? 1
               : 0;
  }
  // The syntax matters only for the tail. Other than the JOBATTR kind, a single tail text is
  // enough; the JOBATTR kind needs the universal exit, the form comment and the end of job, in
  // that order, and stops at the first failure.
  if (syntax != kFormSyntaxJobAttr) {
    return WriteZolt(
               spooler, [&] { return zolt_bufferSizeTail(ddd->main, ddd->linked); },
               [&](char* b, DWORD n) { return zolt_getZOLTCommandsTail(ddd->main, ddd->linked, b, n); })
               ? 1
               : 0;
  }
  char comment[kFormReentryCommentBytes] = {};
  const DWORD commentBytes = zoltcmnt_formReEntryComment(comment, kFormReentryCommentBytes);
  const bool written =
      WriteZolt(
          spooler, [] { return zolt_bufferSizeUniversalExit(); },
          [](char* b, DWORD n) { return zolt_getZOLTCommandsUniversalExit(b, n); }) &&
      WriteWhole(spooler, comment, static_cast<INT>(commentBytes)) &&
      WriteZolt(
          spooler, [&] { return zolt_bufferSizeEndOfJob(ddd->main, ddd->linked); },
          [&](char* b, DWORD n) { return zolt_getZOLTCommandsEndOfJob(ddd->main, ddd->linked, b, n); });
  return written ? 1 : 0;
}

int FormReEntry_NT(CdddHandle* ddd, BYTE* devmode, BYTE* printerData, LPCWSTR formFile, LPCWSTR printerName,
                   LPCWSTR portName) {
  if (ddd == nullptr || devmode == nullptr || formFile == nullptr || printerName == nullptr || portName == nullptr) {
    return kFormReEntryFailed;
  }
  // Share mode 0 keeps others from opening the file while it is examined and copied. Opening it
  // before the job means a missing file leaves nothing in the queue.
  FileScope file(CreateFileW(formFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return kFormReEntryNoFile;
  // Declared after the file, so it is destroyed first: an unfinished job is aborted before the
  // file is closed.
  FormJob job;
  if (!job.Start(printerName, formFile)) return kFormReEntryFailed;
  const int syntax = qvLib_CheckCapability_Indirect(ddd->main, kJobAttrSyntax) ? kFormSyntaxJobAttr : kFormSyntaxBare;
  FormFileInfo info;
  DWORD type = 0, size = 0;
  ULONG_PTR monitorSwitch = 0, monitorJob = 0;
  if (local_FormRent_GetFileInfo_NT(file.get(), &info) != 1 ||
      ddm_GetValue(kItemMonitorSwitch, devmode, printerData, &type, &size, &monitorSwitch) != DdmOk ||
      ddm_GetValue(kItemMonitorJob, devmode, printerData, &type, &size, &monitorJob) != DdmOk) {
    return kFormReEntryFailed;
  }
  BYTE jcid[kFormJcidBytes] = {};
  PxaHandle registered = nullptr;
  // The monitor is told only when both items are nonzero and it reports itself valid. If no
  // registration comes back, the form is still sent, with no job id in its header.
  if (monitorSwitch != 0 && monitorJob != 0 && jqdm_IsValid() == 1) {
    registered = local_FormRent_GetJCID(job.handle(), devmode, printerData, jcid);
  }
  // The file's own tail is kept only when its kind matches the device's syntax, 1 with 1 or 3 with
  // 3. Kinds 2 and 4 never match, so those files get a fresh tail.
  const bool ownTail = info.kind == syntax;
  const bool bodyAlone = info.kind == kFormFileBody;
  // With its own tail the copy runs to the file's end, otherwise it stops before the last
  // universal exit. For size 5000, bodyStart 200 and bodyEnd 4976 that is 4800 or 4776 bytes.
  const DWORD amount = ownTail ? info.size - info.bodyStart : info.bodyEnd - info.bodyStart;
  const std::string opening = bodyAlone ? FormJobOpening(ddd, devmode, printerData, formFile) : std::string();
  // The order of these terms is the order of the bytes in the job, and the first failure skips the
  // rest. End comes last, so a job with any part missing is never ended and its destructor aborts
  // it.
  const bool sent =
      local_FormREnt_WriteZOLTCommands(ddd, devmode, printerData, job.handle(), registered != nullptr ? jcid : nullptr,
                                       0, syntax) == 1 &&
      (!bodyAlone || WriteWhole(job.handle(), opening.data(), static_cast<INT>(opening.size()))) &&
      CopyBody(file.get(), job.handle(), info.bodyStart, amount) &&
      (!bodyAlone || WriteWhole(job.handle(), reinterpret_cast<const char*>(kFormJobClosing), sizeof kFormJobClosing)) &&
      (ownTail || local_FormREnt_WriteZOLTCommands(ddd, devmode, printerData, job.handle(), nullptr, 1, syntax) == 1) &&
      job.End();
  if (!sent) {
    // The monitor heard of a job that never went out: its registration ends unstarted.
    if (registered != nullptr) jqdm_Reset(registered);
    return kFormReEntryFailed;
  }
  // The registration is started only after the spooler has accepted the end of the job.
  if (registered != nullptr) jqdm_Go(registered);
  return kFormReEntrySent;
}

// The stored form is the file the user chose in the form dialog: it is opened for reading only and
// sent only when it reads as a form file.
int _RegistFormData(HANDLE printer, DocEventData* data, CdddHandle* ddd) {
  const std::u16string named = Halcyra_ItemText(data->devmode, data->printerData, kItemFormFile);
  // A job that names no form is no error, so the document simply goes on.
  if (named.empty()) return 1;
  const std::vector<BYTE> buffer = PrinterInfo2Of(printer);
  if (buffer.empty()) return -1;
  // The names passed on below may point into this buffer, so it must live until the form has been
  // sent.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  // The separate result for a file that cannot be opened is folded into -1 here, so the caller
  // sees one kind of failure.
  return FormReEntry_NT(ddd, data->devmode, data->printerData, named.c_str(), info->pPrinterName, info->pPortName) ==
                 kFormReEntrySent
             ? 1
             : -1;
}
