// The job tail, the universal exit and the end-of-job text.
#include "core/zolt/zolt.h"

#include "core/util/device_kind.h"
#include "core/zolt/zolt_writer.h"

#include <cstring>
#include <string>

namespace {

constexpr INT kUniversalExitAllowance = 14;

// The attribute syntax bit decides the form. The capabilities start at 0, so the plain form is the
// default.
std::string EndOfJobText(DddOpenFile* main) {
  DWORD caps[2] = {0, 0};
  qvLib_GetDDDCapabilities(main, caps);
  return (caps[0] & kZoltAttributeSyntax) != 0 ? "@PJL EOJ" : "@EOJO";
}

// Copies the bytes without a terminator and returns their count. Text that exactly fills the
// buffer is accepted; longer text is refused before anything is copied.
INT Put(const std::string& text, char* buffer, DWORD bufferSize) {
  if (buffer == nullptr) return kZoltBadArgument;
  if (text.size() > bufferSize) return kZoltNoRoom;
  std::memcpy(buffer, text.data(), text.size());
  return static_cast<INT>(text.size());
}

}  // namespace

INT zolt_bufferSizeUniversalExit() { return kUniversalExitAllowance; }

INT zolt_getZOLTCommandsUniversalExit(char* buffer, DWORD bufferSize) { return Put(kZoltUniversalExit, buffer, bufferSize); }

INT zolt_bufferSizeEndOfJob(DddOpenFile* main, DddOpenFile* /*linked*/) {
  // More than the text needs: "@PJL EOJ" has 8 characters and gives 14, while the writer produces
  // 9 with the delimiter.
  return 1 + static_cast<INT>(EndOfJobText(main).size()) + 5;
}

INT zolt_getZOLTCommandsEndOfJob(DddOpenFile* main, DddOpenFile* /*linked*/, char* buffer, DWORD bufferSize) {
  if (main == nullptr) return kZoltBadArgument;
  return Put(EndOfJobText(main) + kZoltDelimiter, buffer, bufferSize);
}

INT zolt_bufferSizeTail(DddOpenFile* main, DddOpenFile* /*linked*/) {
  // The extra 9 is for the universal exit that precedes the end-of-job text, so the same text
  // gives 23 here.
  return 1 + 9 + static_cast<INT>(EndOfJobText(main).size()) + 5;
}

INT zolt_getZOLTCommandsTail(DddOpenFile* main, DddOpenFile* /*linked*/, char* buffer, DWORD bufferSize) {
  if (main == nullptr) return kZoltBadArgument;
  return Put(std::string(kZoltUniversalExit) + EndOfJobText(main) + kZoltDelimiter, buffer, bufferSize);
}
