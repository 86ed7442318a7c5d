// kvtdump: decodes a KVT command stream into text (images into PNM files) and checks it; device
// output (what kvtspool writes into a print job, told by its leading universal exit) is decoded
// frame and object by object; --glyphs draws the stream's glyphs on a PBM page.
// Usage: kvtdump [--check-only] [--images PREFIX] [--glyphs PAGE.pbm] FILE
// Exit status: 0 sound, 1 problems found, 2 usage or file error.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "cli_usage.h"
#include "device_decode.h"
#include "glyph_render.h"
#include "stream_check.h"
#include "stream_decode.h"

namespace {

constexpr const char* kUsage =
    "usage: kvtdump [--check-only] [--images PREFIX] [--glyphs PAGE.pbm] FILE\n"
    "Decodes and checks a KVT command stream, or device output as kvtspool writes it into a print job.\n"
    "Exit status: 0 sound, 1 problems found, 2 usage or file error.\n";

// One line on standard error that sums the problems up, after they were listed.
int Problems(const char* path, const std::vector<kvt::dump::KvtIssue>& issues) {
  if (issues.empty()) return 0;
  std::cerr << "kvtdump: " << path << ": " << issues.size() << (issues.size() == 1 ? " problem" : " problems")
            << ", the first at offset " << issues.front().offset << ": " << issues.front().message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  kvt::dump::KvtDumpOptions options;
  bool checkOnly = false;
  const char* glyphPage = nullptr;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check-only") == 0) {
      checkOnly = true;
    } else if (std::strcmp(argv[i], "--images") == 0 && i + 1 < argc) {
      options.imagePrefix = argv[++i];
    } else if (std::strcmp(argv[i], "--glyphs") == 0 && i + 1 < argc) {
      glyphPage = argv[++i];
    } else if (path == nullptr && argv[i][0] != '-') {
      path = argv[i];
    } else {
      path = nullptr;
      break;
    }
  }
  if (path == nullptr) return kvt::cli::Usage(kUsage);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "kvtdump: " << path << ": cannot be read (" << std::strerror(errno) << ")\n";
    return 2;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::cerr << "kvtdump: " << path << ": empty file (neither a KVT stream nor device output)\n";
    return 2;
  }
  if (kvt::dump::IsDeviceOutput(bytes.data(), bytes.size())) {
    const auto issues = kvt::dump::DecodeDeviceOutput(bytes.data(), bytes.size(), checkOnly ? nullptr : &std::cout);
    for (const auto& issue : issues) std::cout << issue.offset << ": " << issue.message << '\n';
    return Problems(path, issues);
  }
  const auto issues = kvt::dump::CheckStream(bytes.data(), bytes.size(), kvt::dump::KvtCheckScope::WholeJob);
  const std::string glyphProblem = glyphPage != nullptr ? kvt::dump::WriteGlyphPage(bytes.data(), bytes.size(), glyphPage) : "";
  if (!glyphProblem.empty()) std::cerr << "kvtdump: glyphs: " << glyphProblem << '\n';
  if (checkOnly) {
    for (const auto& issue : issues) std::cout << issue.offset << ": " << issue.message << '\n';
  } else {
    kvt::dump::DumpStream(std::cout, bytes.data(), bytes.size(), options);
  }
  return Problems(path, issues);
}
