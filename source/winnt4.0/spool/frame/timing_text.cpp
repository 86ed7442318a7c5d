/*
 * Answers a timing request in the job stream with a short text, sent on as an 'E''P' object.
 * ParseTimeOut reads the request and has TimingText build the text for its point, so the
 * milliseconds are those of parsing, not of output. The text travels as a second chunk behind the
 * request, whose byte 1 takes its length, and OutTimeOut writes both. The requests of a job share
 * context->timeBase, which point 1 resets.
 */
#include "winnt4.0/spool/frame/timing_text.h"

#include "winnt4.0/spool/colorconv/color_conv.h"

#include <cstdio>
#include <string>

#include "core/devmode/ddm_effective.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/cache/attr_cache.h"
#include "winnt4.0/spool/emit/out_object.h"
#include "winnt4.0/spool/parse/parser.h"

namespace {

constexpr DWORD kTimeOutPayload = 6;
constexpr DWORD kTimingTextLanguageVersionItem = 0x200D;

struct PointText {
  BYTE point;
  const char* text;
};

constexpr PointText kQuotedTexts[] = {
    {2, "StartPage"}, {3, "EndPage of Physical"}, {4, "EndPage of Logical"}, {5, "EndJob"},
};

std::string TimingTextAnsi(const std::u16string& text) {
  if (text.empty()) return {};
  // The explicit length keeps the terminator out of the count, so size is exactly the bytes of the
  // text; 0 means the conversion failed and gives an empty text.
  const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                       nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::string JobStartText(const SplJobContext* context) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR stamp[40] = {};
  wsprintfW(stamp, u"\"[%04d,%02d/%02d,%02d:%02d:%02d][", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
            now.wSecond);
  return TimingTextAnsi(std::u16string(stamp) + context->documentName + u"][" + context->printerName + u"]\"");
}

std::string VersionsText(const SplJobContext* context, long elapsed) {
  char text[kTimingTextMax * 2] = {};
  // The answer of each early return below, for example [120ms][NO Versions].
  std::snprintf(text, sizeof(text), "[%ldms][NO Versions]", elapsed);
  LPWSTR path = cdddGetFileName(context->printer);
  if (path == nullptr) return text;
  std::u16string file(path);
  GlobalFree(path);
  // Keeps what follows the last backslash; a path without one stays whole.
  file = file.substr(file.find_last_of(u'\\') == std::u16string::npos ? 0 : file.find_last_of(u'\\') + 1);
  OSVERSIONINFOW os{};
  os.dwOSVersionInfoSize = sizeof(os);
  if (!GetVersionExW(&os)) return text;
  CdddHandle* ddd = cddd_Open(context->printer);
  if (ddd == nullptr) return text;
  // Both versions are copied out before cddd_Close gives up ddd; an absent part counts as 0.
  const DWORD mainVersion = ddd->main != nullptr ? ddd->main->packedVersion : 0;
  const DWORD linkedVersion = ddd->linked != nullptr ? ddd->linked->packedVersion : 0;
  cddd_Close(ddd);
  DWORD language = CoreDDM_GetValueEx(const_cast<BYTE*>(context->receivedDevmode),
                                      const_cast<BYTE*>(context->printerData), kTimingTextLanguageVersionItem, 0);
  std::snprintf(text, sizeof(text), "[%ldms][%s:%lx:%lx][%lx:%lx:%lx:%lx:%s][%lx]", elapsed, TimingTextAnsi(file).c_str(),
                static_cast<unsigned long>(mainVersion), static_cast<unsigned long>(linkedVersion),
                static_cast<unsigned long>(os.dwMajorVersion), static_cast<unsigned long>(os.dwMinorVersion),
                static_cast<unsigned long>(os.dwBuildNumber), static_cast<unsigned long>(os.dwPlatformId),
                TimingTextAnsi(os.szCSDVersion).c_str(), static_cast<unsigned long>(language));
  return text;
}

}  // namespace

std::string TimingText(SplJobContext* context, BYTE point) {
  const DWORD now = GetTickCount();
  if (point == 1) context->timeBase = now;
  // Unsigned subtraction survives the wrap of the tick count: base 0xFFFFFFF0 and now 0x10 give
  // 0x20, 32 ms.
  const long elapsed = static_cast<long>(now - context->timeBase);
  std::string text;
  if (point == 1) {
    text = JobStartText(context);
  } else if (point == 6) {
    text = VersionsText(context, elapsed);
  } else if (point != 15) {
    char buffer[64] = {};
    // A point without a row in the table gets the quoted time alone, such as "[32ms]"; point 15
    // never comes here and keeps an empty text.
    const char* what = "";
    for (const PointText& row : kQuotedTexts)
      if (row.point == point) what = row.text;
    std::snprintf(buffer, sizeof(buffer), "\"[%ldms]%s\"", elapsed, what);
    text = buffer;
  }
  // The length is sent as one byte, so 255 is the most it can tell.
  if (text.size() > kTimingTextMax) text.resize(kTimingTextMax);
  return text;
}

BOOL ParseTimeOut(SplJobContext* context, const KvtCommandHeader* header) {
  if (header->length != kTimeOutPayload) return FALSE;
  KvtObject* object = KVTAllocObj(context, kTimeOutPayload, KvtHeaderCode(*header), OutTimeOut);
  if (object == nullptr) return FALSE;
  if (!ReadPayload(context, object->Payload(), kTimeOutPayload)) {
    KVTFreeObj(context, object);
    return FALSE;
  }
  const std::string text = TimingText(context, object->Payload()[0]);
  KvtObject* chunk = KVTAllocMore(context, object, static_cast<DWORD>(text.size()));
  if (chunk == nullptr) {
    KVTFreeObj(context, object);
    return FALSE;
  }
  text.copy(reinterpret_cast<char*>(chunk->Payload()), text.size());
  // Overwrites a byte of the request as read; OutTimeOut checks the chunk's size against it.
  object->Payload()[1] = static_cast<BYTE>(text.size());
  return ColorConv(context, object);
}

BOOL OutTimeOut(SplJobContext* context, const KvtObject* object) {
  const KvtObject* text = object->next;
  const BYTE length = object->Payload()[1];
  if (text == nullptr || text->size != length) return FALSE;
  const BYTE head[3] = {'E', 'P', length};
  // Point 5 at 250 ms gives "[250ms]EndJob", 15 bytes with its quotes: E, P, 15, then the text. An
  // empty text sends the three head bytes alone.
  return _PutData(context, head, sizeof(head)) && (length == 0 || _PutData(context, text->Payload(), length));
}
