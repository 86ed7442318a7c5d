// Reading a host file, naming why it cannot be read, and telling a linked file from a main file.
#include "open_checks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/ddd/ddd_check.h"
#include "core/ddd/ddd_format.h"
#include "tool_files.h"

namespace ddddump {

namespace {

// A fixed header text up to its NUL (at most its field's width).
std::string headerField(const std::vector<uint8_t>& bytes, DWORD offset, DWORD size) {
  std::string out;
  for (DWORD i = 0; i < size && bytes[offset + i] != 0; ++i) out.push_back(static_cast<char>(bytes[offset + i]));
  return out;
}

bool hasDddExtension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = path.substr(dot + 1);
  return ext.size() == 3 && (ext[0] | 0x20) == 'd' && (ext[1] | 0x20) == 'd' && (ext[2] | 0x20) == 'd';
}

std::string fileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The first main file beside hostPath whose header names it as its linked file; "" for none.
std::string mainFileNaming(const std::string& hostPath) {
  const std::filesystem::path file(hostPath);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (hasDddExtension(name) && !sameName(name, file.filename().string())) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::ifstream in(folder / name, std::ios::binary);
    std::vector<uint8_t> head(DDD_HEADER_SIZE);
    if (!in.read(reinterpret_cast<char*>(head.data()), DDD_HEADER_SIZE)) continue;
    if (sameName(headerField(head, DDD_LINKED_NAME_OFFSET, DDD_LINKED_NAME_SIZE), file.filename().string())) return name;
  }
  return "";
}

}  // namespace

std::string linkedFileNote(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  // A linked file has a sound header that names no linked file, and its category table is marked
  // with the linked file's number.
  if (!dddHeaderProblem(bytes.data(), static_cast<DWORD>(bytes.size())).empty() || !headerField(bytes, DDD_LINKED_NAME_OFFSET, DDD_LINKED_NAME_SIZE).empty() ||
      bytes.size() < DDD_CATEGORY_BASE) {
    return "";
  }
  const uint64_t distance = bytes[DDD_PRINTER_INFO_OFFSET] | bytes[DDD_PRINTER_INFO_OFFSET + 1] << 8 |
                            bytes[DDD_PRINTER_INFO_OFFSET + 2] << 16 | uint64_t(bytes[DDD_PRINTER_INFO_OFFSET + 3]) << 24;
  const uint64_t firstEntryFile = DDD_CATEGORY_BASE + distance + 6;
  if (firstEntryFile >= bytes.size() || bytes[firstEntryFile] == DDD_FILE_MAIN) return "";
  const std::string main = mainFileNaming(hostPath);
  return "a linked device-description file, the second file of a model: dump its main file" +
         (main.empty() ? std::string(", whose header names ") + fileName(hostPath) : " " + main);
}

bool readHostFile(const std::string& hostPath, std::vector<uint8_t>* bytes, std::string* problem) {
  // Its offsets are 32-bit counts; a file whose header is no device description's is not read on.
  constexpr kvt::cli::InputLimit kLimit{"a device-description file", kvt::cli::kLargest32BitFile, [](std::string_view head) {
    return head.size() < DDD_HEADER_SIZE ||
           dddHeaderProblem(reinterpret_cast<const BYTE*>(head.data()), static_cast<DWORD>(head.size())).empty();
  }};
  std::string text;
  if (!kvt::cli::ReadInput(hostPath, kLimit, &text, problem)) {
    problem->erase(0, hostPath.size() + 2);  // the caller names the file
    return false;
  }
  bytes->assign(text.begin(), text.end());
  if (bytes->empty()) {
    *problem = "empty file (a device-description file starts with a " + std::to_string(DDD_HEADER_SIZE) +
               "-byte header)";
    return false;
  }
  return true;
}

}  // namespace ddddump
