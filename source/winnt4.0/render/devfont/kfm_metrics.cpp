// A KFM block turned into the engine's metrics: names, widths, IFIMETRICS fields, simulations and
// kerning pairs. Every read of the block is bounded by its size.
#include <algorithm>
#include <cstring>

#include "platform/engine/engine_text.h"
#include "platform/win/codepage.h"
#include "winnt4.0/render/devfont/device_fonts.h"

namespace kvt::render {
namespace {

constexpr DWORD kKfmHeaderSize = 87;
constexpr DWORD kExtMetricsBytes = 52;
constexpr size_t kMaxNameChars = 32;
constexpr USHORT kUnitsPerEm = 1000;

// CP1252's characters for bytes 0x80..0x9F; the other bytes are their own code.
constexpr WCHAR kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
WCHAR Cp1252(BYTE b) { return b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : b; }

bool DoubleByteSet(BYTE charSet) { return charSet == 128 || charSet == 129 || charSet == 134 || charSet == 136; }

// Bounded little-endian reads of the block by block offset.
class Block {
 public:
  Block(const BYTE* p, DWORD n) : p_(p), n_(n) {}
  // Summed in 64 bits: offsets come from 32-bit fields plus a small base and index, so at + count
  // cannot wrap round and pass as inside the block.
  bool Has(ULONGLONG at, ULONGLONG count) const { return at + count <= n_; }
  BYTE U8(ULONGLONG at) const { return Has(at, 1) ? p_[at] : 0; }
  WORD U16(ULONGLONG at) const { return Has(at, 2) ? static_cast<WORD>(p_[at] | p_[at + 1] << 8) : 0; }
  SHORT I16(ULONGLONG at) const { return static_cast<SHORT>(U16(at)); }
  DWORD U32(ULONGLONG at) const { return static_cast<DWORD>(U16(at)) | static_cast<DWORD>(U16(at + 2)) << 16; }
  // A base-relative offset field as a block position.
  ULONGLONG Offset(ULONGLONG field) const { return ULONGLONG{U32(field)} + kKfmBase; }
  // The NUL-terminated text at a block position; "" when it runs past the block.
  std::string Text(ULONGLONG at) const {
    for (ULONGLONG i = at; i < n_; ++i)
      if (p_[i] == 0) return std::string(reinterpret_cast<const char*>(p_ + at), i - at);
    return "";
  }

 private:
  const BYTE* p_;
  DWORD n_;
};

// The engine call takes and returns sizes in bytes, so the written size is divided down to
// characters. The spare character keeps the buffer from being empty for an empty text. Longer
// names are cut to 32 characters.
std::u16string FromAnsi(const std::string& text) {
  std::u16string out(text.size() + 1, u'\0');
  ULONG written = 0;
  EngMultiByteToUnicodeN(out.data(), static_cast<ULONG>(out.size() * sizeof(WCHAR)), &written,
                         const_cast<PCHAR>(text.data()), static_cast<ULONG>(text.size()));
  out.resize(std::min<size_t>(written / sizeof(WCHAR), kMaxNameChars));
  return out;
}

// Bytes of the name with its NUL, rounded up to a multiple of 4 so that what follows stays
// aligned: 4 characters need 10 bytes and get 12, 5 characters need 12 and get 12.
size_t NameBytes(const std::u16string& name) { return (2 * name.size() + 5) & ~size_t{3}; }

void ReadWidths(const Block& b, Ntfm* f) {
  const BYTE charSet = b.U8(25), first = b.U8(35), last = b.U8(36);
  // Without a width table every code gets the maximum width, or half of it in a double-byte set,
  // so 1000 gives 500.
  if (b.U32(63) == 0) {
    const WORD maximum = b.U16(33);
    std::fill(std::begin(f->widths), std::end(f->widths), DoubleByteSet(charSet) ? maximum / 2 : maximum);
    return;
  }
  const ULONGLONG table = b.Offset(63);
  // The byte at 37 is an index counted from the first character, so it goes into the table as it
  // is. Its width serves every code outside first..last.
  const SHORT fallback = b.I16(table + 2ull * b.U8(37));
  std::fill(std::begin(f->widths), std::end(f->widths), static_cast<WORD>(std::max<SHORT>(fallback, 0)));
  // The int counter lets the loop end when last is 255, where a BYTE would wrap to 0. Negative
  // widths become 0, as do entries past the block.
  for (int c = first; c <= last; ++c)
    f->widths[c] = static_cast<WORD>(std::max<SHORT>(b.I16(table + 2ull * static_cast<ULONGLONG>(c - first)), 0));
}

// The engine reads these two structures behind dpFontSim, so field order and sizes are fixed; the
// asserts catch padding or a changed type.
struct FontDiff {
  BYTE reserved[3];
  BYTE bWeight;
  USHORT usWinWeight;
  USHORT fsSelection;
  FWORD fwdAveCharWidth;
  FWORD fwdMaxCharInc;
  POINTL ptlCaret;
};
static_assert(sizeof(FontDiff) == 20);
struct FontSim {
  LONG dpBold;
  LONG dpItalic;
  LONG dpBoldItalic;
  FontDiff diffs[3];
};
static_assert(sizeof(FontSim) == 72);

// Needs usWinWeight to be set already: 400 gives a PANOSE weight of 5, 700 gives 8. Fields that no
// case sets keep the zero of the metrics buffer.
void FillPanose(IFIMETRICS* ifi, BYTE pitchFamily, bool fixed) {
  ifi->panose.bWeight = static_cast<BYTE>(ifi->usWinWeight / 100 + 1);
  ifi->panose.bProportion = fixed ? 9 : 0;
  switch (pitchFamily >> 4) {
    case 0:
    case 1: break;
    case 2: ifi->panose.bSerifStyle = 11; break;
    case 3: ifi->panose.bProportion = 3; break;
    case 4: ifi->panose.bFamilyType = 3; break;
    case 5: ifi->panose.bFamilyType = 4; break;
    default: ifi->panose.bFamilyType = 1, ifi->panose.bSerifStyle = 1; break;
  }
}

// Starts from the finished plain metrics, so FillMetrics has to run first. The offsets count from
// the start of FontSim: three LONGs take 12 bytes and each difference 20, hence 12, 32 and 52.
void FillSimulations(IFIMETRICS* ifi, FontSim* sim) {
  sim->dpBold = 12;
  sim->dpItalic = 32;
  sim->dpBoldItalic = 52;
  const FontDiff plain{{0, 0, 0}, ifi->panose.bWeight, ifi->usWinWeight, ifi->fsSelection, ifi->fwdAveCharWidth,
                       ifi->fwdMaxCharInc, ifi->ptlCaret};
  FontDiff bold = plain, italic = plain, boldItalic = plain;
  // A plain weight of 400 becomes 700, while the PANOSE weight moves a single step, from 5 to 6.
  bold.bWeight = boldItalic.bWeight = static_cast<BYTE>(plain.bWeight + 1);
  bold.usWinWeight = boldItalic.usWinWeight = static_cast<USHORT>(plain.usWinWeight + 300);
  bold.fwdAveCharWidth = boldItalic.fwdAveCharWidth = static_cast<FWORD>(plain.fwdAveCharWidth + 1);
  bold.fwdMaxCharInc = boldItalic.fwdMaxCharInc = static_cast<FWORD>(plain.fwdMaxCharInc + 1);
  bold.fsSelection |= FM_SEL_BOLD;
  italic.fsSelection |= FM_SEL_ITALIC;
  boldItalic.fsSelection |= FM_SEL_BOLD | FM_SEL_ITALIC;
  italic.ptlCaret = boldItalic.ptlCaret = {1, 3};
  sim->diffs[0] = bold;
  sim->diffs[1] = italic;
  sim->diffs[2] = boldItalic;
}

// Reads f.widths and f.extMetrics, so both must be filled before the call. The order inside
// matters too: the font box uses the maximum width and descender set above it, and FillPanose uses
// the weight.
void FillMetrics(const Block& b, const Ntfm& f, IFIMETRICS* ifi) {
  const BYTE charSet = b.U8(25), pitchFamily = b.U8(30), first = b.U8(35), last = b.U8(36);
  // A low nibble of 0 means fixed pitch in the block, but the engine's field takes 1 for fixed and
  // 2 for variable: 0x30 becomes 0x31, and 0x31 becomes 0x32.
  const bool fixed = (pitchFamily & 0x0F) == 0;
  const SHORT ascent = b.I16(14), internal = b.I16(16), external = b.I16(18);
  const SHORT* em = f.extMetrics;
  ifi->jWinCharSet = charSet;
  ifi->jWinPitchAndFamily = static_cast<BYTE>((pitchFamily & 0xF0) | (fixed ? 1 : 2));
  const WORD weight = b.U16(23);
  ifi->usWinWeight = static_cast<USHORT>(weight == 0 || weight > 1000 ? 400 : weight);
  ifi->flInfo = FM_INFO_ARB_XFORMS | FM_INFO_NOT_CONTIGUOUS | FM_INFO_RIGHT_HANDED;
  if (fixed) ifi->flInfo |= FM_INFO_CONSTANT_WIDTH | FM_INFO_OPTICALLY_FIXED_PITCH;
  // Such a font has half-width and full-width characters, so it cannot claim one constant width.
  if (fixed && DoubleByteSet(charSet))
    ifi->flInfo = (ifi->flInfo & ~FM_INFO_CONSTANT_WIDTH) | FM_INFO_DBCS_FIXED_PITCH | FM_INFO_OPTICALLY_FIXED_PITCH;
  ifi->fsSelection = static_cast<USHORT>((b.U8(21) ? FM_SEL_UNDERSCORE : 0) | (b.U8(22) ? FM_SEL_STRIKEOUT : 0));
  ifi->fsType = 2;
  ifi->fwdUnitsPerEm = kUnitsPerEm;
  ifi->fwdLowestPPEm = em[kEmMinScale];
  ifi->fwdWinAscender = ascent;
  // The cell is the 1000-unit em plus the internal leading, and the descent is what the ascent
  // leaves of it: ascent 905 and internal 117 give 212. This field is positive; the Mac and
  // typographic descenders below take -212.
  ifi->fwdWinDescender = static_cast<FWORD>(internal - ascent + 1000);
  ifi->fwdMacAscender = ifi->fwdTypoAscender = ascent;
  ifi->fwdMacDescender = ifi->fwdTypoDescender = static_cast<FWORD>(-ifi->fwdWinDescender);
  ifi->fwdMacLineGap = ifi->fwdTypoLineGap = static_cast<FWORD>(std::max(external - internal, 0));
  LONG average = b.U16(31);
  // A missing average is worked out from the widths and rounded to nearest: 500 and 501 give (1001
  // + 1) / 2 = 501. The test on last keeps the divisor at 1 or more.
  if (average == 0 && last >= first) {
    LONG sum = 0;
    for (int c = first; c <= last; ++c) sum += f.widths[c];
    const LONG count = last - first + 1;
    average = (sum + count / 2) / count;
  }
  ifi->fwdAveCharWidth = static_cast<FWORD>(average);
  ifi->fwdMaxCharInc = static_cast<FWORD>(std::max<LONG>(b.U16(33), average));
  ifi->fwdCapHeight = em[kEmCapHeight];
  ifi->fwdXHeight = em[kEmXHeight];
  ifi->fwdSubscriptYSize = em[kEmSubscriptSize];
  ifi->fwdSubscriptYOffset = em[kEmSubscript];
  ifi->fwdSuperscriptYSize = em[kEmSuperscriptSize];
  ifi->fwdSuperscriptYOffset = em[kEmSuperscript];
  ifi->fwdUnderscoreSize = em[kEmUnderlineWidth];
  ifi->fwdUnderscorePosition = static_cast<FWORD>(-(em[kEmUnderlineWidth] / 2));
  ifi->fwdStrikeoutSize = em[kEmStrikeOutWidth];
  // Half the lower-case ascent, or a quarter of it above 880: 500 gives 250, 900 gives 225.
  ifi->fwdStrikeoutPosition = static_cast<FWORD>(em[kEmLowerAscent] / (em[kEmLowerAscent] > 880 ? 4 : 2));
  ifi->chFirstChar = first;
  ifi->chLastChar = last;
  // Both characters are stored relative to the first one: with first 30, a stored 2 means code 32.
  ifi->chDefaultChar = static_cast<BYTE>(first + b.U8(37));
  ifi->chBreakChar = static_cast<BYTE>(first + b.U8(38));
  if (charSet == kCharSetShiftJis) {
    ifi->chBreakChar = 32;
    ifi->wcBreakChar = 32;
    ifi->chDefaultChar = 165;
    ifi->wcDefaultChar = 0xFF65;
    ifi->wcFirstChar = 0;
    ifi->wcLastChar = 0xFFE5;
  } else {
    ifi->wcDefaultChar = Cp1252(ifi->chDefaultChar);
    ifi->wcBreakChar = Cp1252(ifi->chBreakChar);
    ifi->wcFirstChar = 0;
    ifi->wcLastChar = 0x2122;  // the largest code CP1252 reaches
  }
  ifi->ptlBaseline = {1, 0};
  ifi->ptlAspect = {b.U16(12), b.U16(10)};
  ifi->lItalicAngle = em[kEmSlant];
  ifi->ptlCaret = em[kEmSlant] != 0 ? POINTL{1, 2} : POINTL{0, 1};
  ifi->rclFontBox = {0, ascent, ifi->fwdMaxCharInc, ifi->fwdTypoDescender};
  std::memcpy(ifi->achVendId, "Unkn", 4);
  FillPanose(ifi, pitchFamily, fixed);
}

// The Windows code page of each character set other than ANSI (the default and symbol sets read as ANSI).
struct CharSetCodePage {
  BYTE charSet;
  UINT codePage;
};
constexpr CharSetCodePage kCharSetCodePages[] = {
    {77, CP_MACCP}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253},
    {162, 1254},    {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
    {238, 1250},    {255, CP_OEMCP},
};

// A kerning byte as a wide character of its font's code page; a byte that code page cannot read alone
// (or a set without a code page) keeps its own value.
WCHAR KernChar(BYTE b, BYTE charSet) {
  if (charSet < 3) return Cp1252(b);
  for (const CharSetCodePage& row : kCharSetCodePages) {
    if (row.charSet != charSet) continue;
    WCHAR wide = 0;
    const char byte = static_cast<char>(b);
    // A lead byte has no meaning without its trail byte: in set 128, 0x81 comes back as 0x81,
    // while 0xB1 becomes 0xFF71.
    if (IsValidCodePage(row.codePage) && !IsDBCSLeadByteEx(row.codePage, b) &&
        MultiByteToWideChar(row.codePage, 0, &byte, 1, &wide, 1) == 1)
      return wide;
    break;
  }
  return b;
}

int HexDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The text as an unsigned base-16 number, read the way the C library reads one: leading white space,
// a sign and a "0x" are allowed, the digits end at the first other character, and a number too large
// for 32 bits reads as 0xFFFFFFFF.
DWORD ReadHexNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  // The prefix is skipped only when a hex digit follows; a bare "0x" reads as the digit 0 and ends
  // at the x.
  if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      HexDigit(text[at + 2]) >= 0)
    at += 2;
  ULONGLONG id = 0;
  for (; at < text.size() && HexDigit(text[at]) >= 0; ++at) {
    id = id << 4 | static_cast<ULONGLONG>(HexDigit(text[at]));
    if (id > 0xFFFFFFFFull) return 0xFFFFFFFF;
  }
  // The negative value wraps modulo 2^32, so "-1" gives 0xFFFFFFFF.
  return negative ? static_cast<DWORD>(0 - id) : static_cast<DWORD>(id);
}

}  // namespace

// Gives null unless the whole 87-byte header is present, so the fixed fields are readable from
// here on. The block is copied first because f->info keeps pointers into it; f->kfm must not be
// reallocated afterwards.
std::unique_ptr<Ntfm> ConvertKfmToNtm(const BYTE* kfm, DWORD size) {
  if (kfm == nullptr || size < kKfmHeaderSize) return nullptr;
  auto f = std::make_unique<Ntfm>();
  f->kfm.assign(kfm, kfm + size);
  const Block b(f->kfm.data(), size);
  f->deviceFontId = b.U32(79) != 0 ? ReadHexNumber(b.Text(b.Offset(79))) : 0;
  const ULONGLONG ext = b.U32(59) != 0 ? b.Offset(59) : kKfmHeaderSize;
  for (DWORD i = 0; i < kExtMetricsBytes / 2; ++i) f->extMetrics[i] = b.I16(ext + 2 * i);
  ReadWidths(b, f.get());

  const std::string faceAnsi = b.Text(b.Offset(45));
  const std::u16string face = FromAnsi(faceAnsi);
  // The family name follows the face name's NUL, so the step uses the length in bytes, not that of
  // the wide name, which may have been cut.
  const std::u16string family = FromAnsi(b.Text(b.Offset(45) + faceAnsi.size() + 1));
  const size_t faceAt = sizeof(IFIMETRICS), familyAt = faceAt + NameBytes(face);
  const size_t simAt = familyAt + NameBytes(family);
  // One buffer holds IFIMETRICS, face name, family name and simulations, in that order. The zero
  // fill supplies the names' NULs, which the copies below leave out, and it is sized once so that
  // ifi stays valid.
  f->metrics.assign(simAt + sizeof(FontSim), 0);
  std::memcpy(f->metrics.data() + faceAt, face.c_str(), face.size() * sizeof(WCHAR));
  std::memcpy(f->metrics.data() + familyAt, family.c_str(), family.size() * sizeof(WCHAR));
  IFIMETRICS* ifi = f->Ifi();
  ifi->cjThis = static_cast<ULONG>(f->metrics.size());
  ifi->dpwszFaceName = static_cast<LONG>(faceAt);
  ifi->dpwszFamilyName = static_cast<LONG>(familyAt);
  // Style and unique names: the empty string at the end of the family name.
  ifi->dpwszStyleName = ifi->dpwszUniqueName = static_cast<LONG>(familyAt + family.size() * sizeof(WCHAR));
  ifi->dpFontSim = static_cast<LONG>(simAt);
  FillMetrics(b, *f, ifi);
  FontSim sim{};
  FillSimulations(ifi, &sim);
  std::memcpy(f->metrics.data() + simAt, &sim, sizeof sim);

  if (b.U32(71) != 0) {
    const ULONGLONG table = b.Offset(71);
    const WORD pairs = b.U16(table);
    // Each pair takes 4 bytes: two characters and a signed amount. A count larger than the block
    // can hold ends at the last whole pair, so cKerningPairs is taken from the list and not from
    // the table.
    for (WORD i = 0; i < pairs && b.Has(table + 2 + 4ull * i, 4); ++i) {
      const ULONGLONG at = table + 2 + 4ull * i;
      f->kerningPairs.push_back({KernChar(b.U8(at), b.U8(25)), KernChar(b.U8(at + 1), b.U8(25)), b.I16(at + 2)});
    }
    ifi->cKerningPairs = static_cast<ULONG>(f->kerningPairs.size());
    // An all-zero pair ends the list and is not included in cKerningPairs.
    f->kerningPairs.push_back({0, 0, 0});
  }
  // The reader counts from byte 6, so both the pointer and the limit are moved by it.
  f->widthsAvailable = setKvtFontInfo(f->kfm.data() + kKfmBase, &f->info, size - kKfmBase) == 0 ? 1 : 0;
  return f;
}

DEVFONTINFO GetDevfontInfo(const Ntfm& font) {
  const Block b(font.kfm.data(), static_cast<DWORD>(font.kfm.size()));
  return {FromAnsi(b.Text(b.Offset(45))), b.U8(30), b.U8(25), b.U16(23), b.U8(20)};
}

// Falls back to the average width when the reader could not be set up or has no width for the
// code; a width of 0 is kept. The font is not const because each lookup writes to its reader
// state.
LONG DeviceCharWidth(Ntfm& font, WORD code) {
  const LONG w = font.widthsAvailable ? kfm_getCharWidth(&font.info, code) : -1;
  return w >= 0 ? w : font.Ifi()->fwdAveCharWidth;
}

}  // namespace kvt::render
