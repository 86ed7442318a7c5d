// kfmgen: the font metrics of a pinned TrueType file as the kfm fields of a model source, so that the
// sample models' resident fonts measure like the fonts that stand in for them on the desktop.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "sjis_kfm.h"
#include "tool_files.h"

namespace {

// A TrueType, OpenType or collection font starts with its version tag: nothing else is read on.
bool MayStartAsFont(std::string_view head) {
  const std::string_view tag = head.substr(0, 4);
  return tag == std::string_view("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "ttcf" || tag == "typ1";
}

constexpr const char* kUsage =
    "usage: kfmgen FONT [FIRST LAST]\n"
    "       kfmgen --shift-jis FONT FACE DEVICE-ID\n"
    "Prints the kfm fields of a model source (ascent, internal_leading, avg_width, max_width, widths) for\n"
    "characters FIRST..LAST (32..255) of a TrueType file, or with --shift-jis the whole KFM block of a\n"
    "Shift-JIS font in hex. FONT - reads standard input.\n"
    "  -h, --help   this text; --version the package version\n"
    "Exit status: 0 printed; 1 the font cannot be read or measured; 2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

constexpr kvt::cli::Option kOptions[] = {{"--shift-jis", kvt::cli::kFlag}};
constexpr kvt::cli::ToolSpec kTool{"kfmgen", kUsage, kOptions};

constexpr long kUnitsPerEm = 1000;

// A character code in 0..255; false for anything else.
bool CharCode(const char* text, int* code) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 0 || n > 255) return false;
  *code = static_cast<int>(n);
  return true;
}

// A font read whole and opened by FreeType; the bytes live as long as the face.
class FontFile {
 public:
  ~FontFile() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  // Reads and opens the font; "" or what is wrong, naming the file.
  std::string Open(const std::string& path) {
    std::string error;
    constexpr kvt::cli::InputLimit kLimit{"a font file", kvt::cli::kLargest32BitFile, MayStartAsFont};
    if (!kvt::cli::ReadInput(path, kLimit, &bytes_, &error)) return error;
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return "the font library does not start";
    }
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()), static_cast<FT_Long>(bytes_.size()), 0,
                           &face_) != 0) {
      face_ = nullptr;
      return kvt::cli::FileLabel(path) + ": not a font file FreeType can read";
    }
    return "";
  }
  FT_Face face() const { return face_; }

 private:
  std::string bytes_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The characters of code page 1252 for bytes 0x80..0x9F; other bytes are their own code.
constexpr unsigned kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

long Scaled(long units, long unitsPerEm) { return (units * kUnitsPerEm + unitsPerEm / 2) / unitsPerEm; }

// The hex text of a Shift-JIS font's KFM block, as a model source takes it.
int PrintShiftJisKfm(FT_Face face, const std::string& faceName, const std::string& id) {
  char* end = nullptr;
  const unsigned long deviceId = std::strtoul(id.c_str(), &end, 0);
  if (id.empty() || *end != '\0' || deviceId > 0xFFFF || faceName.size() >= 32) {
    return kvt::cli::UsageError(kTool, "the face name takes at most 31 characters and the device id 16 bits");
  }
  std::string error;
  const std::vector<uint8_t> block =
      kfmgen::BuildShiftJisKfm(face, {faceName.c_str(), static_cast<uint16_t>(deviceId)}, &error);
  if (block.empty()) return kvt::cli::Failure(kTool, error);
  for (uint8_t b : block) std::printf("%02x", b);
  std::printf("\n");
  return kvt::cli::kExitOk;
}

// The kfm fields of characters first..last.
void PrintFields(FT_Face face, int first, int last) {
  const long upem = face->units_per_EM;
  std::string widths;
  long sum = 0, maximum = 0;
  for (int c = first; c <= last; ++c) {
    const unsigned code = c >= 0x80 && c <= 0x9F ? kCp1252High[c - 0x80] : static_cast<unsigned>(c);
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    long width = 0;
    if (glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0) width = Scaled(face->glyph->advance.x, upem);
    sum += width;
    maximum = width > maximum ? width : maximum;
    widths += (widths.empty() ? "" : ", ") + std::to_string(width);
  }
  const long ascent = Scaled(face->ascender, upem);
  const long internal = Scaled(face->ascender - face->descender, upem) - kUnitsPerEm;
  std::printf("ascent: %ld, internal_leading: %ld, avg_width: %ld, max_width: %ld, first: %d, last: %d, widths: [%s]\n",
              ascent, internal, (sum + (last - first + 1) / 2) / (last - first + 1), maximum, first, last,
              widths.c_str());
}

int Run(const kvt::cli::CommandLine& line) {
  const std::vector<std::string>& operands = line.operands();
  const bool shiftJis = line.Has("--shift-jis");
  if (shiftJis ? operands.size() != 3 : operands.size() != 1 && operands.size() != 3) {
    return kvt::cli::UsageError(kTool, shiftJis ? "--shift-jis takes a font, a face name and a device id"
                                                : "takes a font and optionally the first and last character");
  }
  int first = 32, last = 255;
  if (!shiftJis && operands.size() == 3 &&
      (!CharCode(operands[1].c_str(), &first) || !CharCode(operands[2].c_str(), &last) || last < first)) {
    return kvt::cli::UsageError(kTool, "characters must lie in 0..255, first not above last");
  }
  FontFile font;
  if (const std::string problem = font.Open(operands[0]); !problem.empty()) return kvt::cli::Failure(kTool, problem);
  if (shiftJis) return PrintShiftJisKfm(font.face(), operands[1], operands[2]);
  PrintFields(font.face(), first, last);
  return kvt::cli::kExitOk;
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
