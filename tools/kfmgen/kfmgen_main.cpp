// kfmgen: the font metrics of a pinned TrueType file as the kfm fields of a model source, so that the
// sample models' resident fonts measure like the fonts that stand in for them on the desktop.
//   kfmgen <font file> [first last]   prints: ascent, internal_leading, avg_width, max_width, widths
//   kfmgen --shift-jis <font file> <face> <device id>   prints the whole KFM block of a Shift-JIS font in hex
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli_usage.h"
#include "sjis_kfm.h"

namespace {

constexpr const char* kUsage =
    "usage: kfmgen <font file> [first last]\n"
    "       kfmgen --shift-jis <font file> <face> <device id>\n"
    "Prints the kfm fields of a model source (ascent, internal_leading, avg_width, max_width, widths) for\n"
    "characters first..last (32..255) of a TrueType file, or the whole KFM block of a Shift-JIS font in hex.\n";

constexpr long kUnitsPerEm = 1000;

// A character code in 0..255; false for anything else.
bool CharCode(const char* text, int* code) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 0 || n > 255) return false;
  *code = static_cast<int>(n);
  return true;
}

// Opens the font; false with one line naming the file when FreeType cannot read it.
bool OpenFace(const char* path, FT_Library* library, FT_Face* face) {
  if (FT_Init_FreeType(library) != 0) {
    std::fprintf(stderr, "kfmgen: the font library does not start\n");
    return false;
  }
  const FT_Error error = FT_New_Face(*library, path, 0, face);
  if (error == 0) return true;
  std::fprintf(stderr, "kfmgen: %s: %s\n", path,
               error == FT_Err_Cannot_Open_Resource ? "cannot be read" : "not a font file FreeType can read");
  FT_Done_FreeType(*library);
  return false;
}

// The characters of code page 1252 for bytes 0x80..0x9F; other bytes are their own code.
constexpr unsigned kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

long Scaled(long units, long unitsPerEm) { return (units * kUnitsPerEm + unitsPerEm / 2) / unitsPerEm; }

// The hex text of a Shift-JIS font's KFM block, as a model source takes it.
int PrintShiftJisKfm(FT_Face face, const char* faceName, const char* id) {
  char* end = nullptr;
  const unsigned long deviceId = std::strtoul(id, &end, 0);
  if (*id == '\0' || *end != '\0' || deviceId > 0xFFFF || std::strlen(faceName) >= 32) {
    std::fprintf(stderr, "kfmgen: the face name takes at most 31 characters and the device id 16 bits\n");
    return 2;
  }
  std::string error;
  const std::vector<uint8_t> block =
      kfmgen::BuildShiftJisKfm(face, {faceName, static_cast<uint16_t>(deviceId)}, &error);
  if (block.empty()) {
    std::fprintf(stderr, "kfmgen: %s\n", error.c_str());
    return 1;
  }
  for (uint8_t b : block) std::printf("%02x", b);
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  const bool shiftJis = argc == 5 && std::strcmp(argv[1], "--shift-jis") == 0;
  if ((argc != 2 && argc != 4 && !shiftJis) || (!shiftJis && argv[1][0] == '-')) return kvt::cli::Usage(kUsage);
  if (shiftJis) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (!OpenFace(argv[2], &library, &face)) return 1;
    const int status = PrintShiftJisKfm(face, argv[3], argv[4]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return status;
  }
  int first = 32, last = 255;
  if (argc == 4 && (!CharCode(argv[2], &first) || !CharCode(argv[3], &last) || last < first)) {
    std::fprintf(stderr, "kfmgen: characters must lie in 0..255, first not above last\n");
    return kvt::cli::Usage(kUsage);
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (!OpenFace(argv[1], &library, &face)) return 1;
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
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
