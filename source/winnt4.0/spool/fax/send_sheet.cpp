/*
 * Turns three job commands without payload into the cover sheet of a fax job, each by its own
 * route into the job output. The user's form goes out as one overlay object that names it, the
 * model's default form is copied from the driver directory, and the text lines are built as font,
 * matrix and string objects. For the text lines, settings and the current destination fill a line
 * table, whose texts are converted to ANSI, measured, written to a buffer and sent in one call.
 * The measuring and writing loops must follow the same font and size changes, or the buffer runs
 * short.
 */
#include "winnt4.0/spool/fax/send_sheet.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_records.h"
#include "core/ddd/ddd_services.h"
#include "core/devmode/ddm_access.h"
#include "core/handle/cddd_handle.h"
#include "core/zolt/fax_block.h"
#include "core/zolt/fax_cover_sheet.h"
#include "platform/win/win32.h"
#include "winnt4.0/render/devfont/kfm_reader.h"
#include "winnt4.0/spool/addon/spool_utils.h"
#include "winnt4.0/spool/emit/out_object.h"
#include "winnt4.0/spool/fax/fax_address.h"
#include "winnt4.0/spool/fax/sheet_objects.h"
#include "winnt4.0/spool/parse/handlers.h"

namespace {

using kvt::render::KfmFontInfo;

constexpr DWORD kTextItem = 6;
constexpr DWORD kItemFormPath = 1830;
constexpr WORD kInfoFaxFonts = 27;
constexpr WORD kInfoFaxForm = 28;
constexpr size_t kAnsiNameBytes = 256;
constexpr DWORD kFormBlock = 16384;
constexpr DWORD kFormPiece = 512;
constexpr DWORD kItemResolutionX = 20, kItemResolutionY = 21;
constexpr WORD kFontIdFlag = 0x2;
constexpr BYTE kDrawMode = 2, kRopKind = 1;
constexpr DWORD kRopCopy = 13;
constexpr float kDeciMmToInch = 0.003937008f;
constexpr float kPointToInch = 0.0013888889f;
// Character widths are scaled by size and resolution together: a width of 5000 at 12 points and
// 600 dpi gives 5000 * 12 * 600 * kWidthScale = 50 device units.
constexpr float kWidthScale = 0.001f * 0.013888889f * 0.1f;

// Devmode and printer-data items, texts read within their field.
ULONG ItemNumber(SplJobContext* context, DWORD id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // For a text item the value is an address, not a number, so it is answered as 0. Callers cannot
  // tell a missing item from one that is set to 0.
  if (ddm_GetValue(id, context->workingDevmode, context->printerData, &type, &size, &value) != 0 || type == kTextItem)
    return 0;
  return static_cast<ULONG>(value);
}

std::u16string ItemText(SplJobContext* context, DWORD id, size_t chars) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, context->workingDevmode, context->printerData, &type, &size, &value) != 0 ||
      type != kTextItem || value == 0) {
    return {};
  }
  // The text lies in a packed record and may start at an odd address: its units are copied out.
  const auto* bytes = reinterpret_cast<const unsigned char*>(value);
  // The item's size is in bytes and the limit in characters: a size of 10 with chars 31 reads at
  // most 5 units. With size 0 only the terminator or chars ends the loop, so chars must not exceed
  // the room the item really has.
  const size_t limit = size != 0 ? std::min<size_t>(size / 2, chars) : chars;
  std::u16string text;
  for (size_t n = 0; n < limit; ++n) {
    char16_t unit;
    std::memcpy(&unit, bytes + n * sizeof unit, sizeof unit);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// A field of the block, cut at its end when it has no terminator.
template <size_t N>
std::u16string Field(const WCHAR (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::u16string(field, n);
}

std::string Ansi(const std::u16string& text, size_t limit) {
  if (text.empty()) return {};
  // Two bytes per unit hold any text of a single- or double-byte code page. The length is passed
  // explicitly, so the result has no terminator of its own to strip.
  std::string bytes(text.size() * 2 + 1, '\0');
  const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                                    static_cast<int>(bytes.size()), nullptr, nullptr);
  // The limit counts bytes, not characters. A failed conversion answers 0 and becomes an empty
  // string, which jobOutput_SendsheetUserForm treats as an error.
  bytes.resize(n > 0 ? std::min<size_t>(static_cast<size_t>(n), limit) : 0);
  return bytes;
}

// A name with no folder, drive or parent part: the only thing the default form's file may be.
bool IsBareFileName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  // The colon is refused along with the slashes because "C:form" names a drive without any slash.
  // The two dot names above contain none of these characters and need their own test.
  return name.find_first_of(u"\\/:") == std::u16string::npos;
}

// The fax font of a line's kind: the model's font record and the reader over its metrics.
class SheetFont {
 public:
  // Frees the record even when Load failed after fetching it. The metrics reader was set up over
  // the record's bytes, so the record has to stay until the last width is read.
  ~SheetFont() {
    if (record_ != nullptr) ddd_Free(&record_);
  }
  // The font record of the line's kind and the reader over its metrics (_cfax_bGetFontInfo).
  bool Load(CdddHandle* ddd, SHORT kind) {
    return _cfax_bGetFontInfo(ddd, kind, &record_, &info_, &id_) != FALSE;
  }
  WORD id() const { return id_; }
  // The width of the character at text[i] (a double-byte character as one), or -1; *used its bytes.
  LONG Width(const std::string& text, size_t i, size_t* used) {
    const auto lead = static_cast<BYTE>(text[i]);
    WORD code = lead;
    *used = 1;
    // A lead byte that ends the string has no partner and is looked up alone. Otherwise both bytes
    // form one code: 0x82 followed by 0xA0 is looked up as 0x82A0, and the caller steps two bytes.
    if (IsDBCSLeadByte(lead) && i + 1 < text.size()) {
      code = static_cast<WORD>(lead << 8 | static_cast<BYTE>(text[i + 1]));
      *used = 2;
    }
    return kvt::render::kfm_getCharWidth(&info_, code);
  }

 private:
  DddRecordHeader* record_ = nullptr;
  KfmFontInfo info_{};
  WORD id_ = 0;
};

}  // namespace

BOOL _cfax_bGetFontInfo(CdddHandle* ddd, SHORT kind, DddRecordHeader** record, KfmFontInfo* info, WORD* id) {
  // This choice must agree with the slot choice in cfax_getSendSheetString, which keeps one loaded
  // font per element.
  const WORD element = kind == 2 ? 1 : 0;
  WORD fontId = 0;
  if (ddd == nullptr || ddd_GetPrinterInfo_numOfItem(ddd->main, kInfoFaxFonts) <= element ||
      ddd_GetPrinterInfo_orderedItem(ddd->main, kInfoFaxFonts, 2, element, &fontId) != DDD_OK) {
    return FALSE;
  }
  // From here on the caller may hold a record although FALSE is answered, so it has to free a
  // non-null *record after a failure too.
  if (ddd_GetDataByIDX(TRUE, ddd->main, ddd->linked, DDD_CAT_FONT, fontId, 0, record) != DDD_OK || *record == nullptr)
    return FALSE;
  const DddBlock& kfm = reinterpret_cast<DddFontData*>(*record)->kfm;
  // The metrics start kKfmBase bytes into the block. A block that is no longer than that has none,
  // and the unsigned subtraction below would wrap or give 0.
  if (kfm.data == nullptr || kfm.size <= kvt::render::kKfmBase) return FALSE;
  if (kvt::render::setKvtFontInfo(kfm.data + kvt::render::kKfmBase, info, kfm.size - kvt::render::kKfmBase) != 0)
    return FALSE;
  *id = static_cast<WORD>((*record)->id | kFontIdFlag);
  return TRUE;
}

void _cfax_GetMatrix(float size, float resX, float resY, float matrix[6]) {
  // Points become device units per axis: 12 points at 600 by 600 dpi give 12 * 600 / 72 = 100, so
  // the matrix is about 100, 0, 0, -100, 0, 0. The vertical scale is negative, which turns the y
  // axis round.
  const float m[6] = {size * resX * kPointToInch, 0, 0, -(size * resY * kPointToInch), 0, 0};
  std::copy(m, m + 6, matrix);
}

float _cfax_GetAvgWidth(LONG width, float size, float resX) {
  return static_cast<float>(width) * size * resX * kWidthScale;
}

// Gives an upper bound, not the exact size. Two lines of one font and size with 10 and 5 bytes
// take 19 + 4 + 26 + 65 + 40 = 154. An empty line is still counted with 15 bytes that are never
// written, and a double-byte character is counted with two advances but gets one.
size_t cfax_SendSheetStringSize(const std::vector<CfaxSheetLine>& lines) {
  size_t size = kCfaxOpeningSize;
  SHORT kind = -1, pointSize = 0;
  for (const CfaxSheetLine& l : lines) {
    if (l.line->fontKind != kind) size += kCfaxFontIdSize;
    if (l.line->size != pointSize) size += kCfaxMatrixSize;
    kind = l.line->fontKind;
    pointSize = l.line->size;
    size += CfaxStringSize(l.ansi.size());
  }
  return size;
}

bool cfax_getSendSheetString(CfaxBuffer* b, CdddHandle* ddd, const std::vector<CfaxSheetLine>& lines, float resX,
                             float resY) {
  if (_cfax_InitClip(b) < 0 || _cfax_SetDrawMode(b, kDrawMode) < 0 || _cfax_SendRopMode(b, kRopKind, kRopCopy) < 0 ||
      _cfax_SetSolidColor(b) < 0) {
    return false;
  }
  // Each font is loaded when a line first needs it and kept for later lines. Both are released on
  // return, which is before the caller closes ddd.
  SheetFont fonts[2];
  bool loaded[2] = {false, false};
  SHORT kind = -1, pointSize = 0;
  for (const CfaxSheetLine& l : lines) {
    const int slot = l.line->fontKind == 2 ? 1 : 0;
    if (!loaded[slot] && !(loaded[slot] = fonts[slot].Load(ddd, l.line->fontKind))) return false;
    SheetFont& font = fonts[slot];
    if (l.line->fontKind != kind && _cfax_SetFontID(b, font.id()) < 0) return false;
    const float size = l.line->size;
    if (l.line->size != pointSize) {
      float matrix[6];
      _cfax_GetMatrix(size, resX, resY, matrix);
      if (_cfax_SetMatrix(b, matrix) < 0) return false;
    }
    // Noted before the empty-text test because the font id and matrix are already written at this
    // point, even for a line without text. The size function notes them for empty lines too, so
    // both loops stay in step.
    kind = l.line->fontKind;
    pointSize = l.line->size;
    if (l.ansi.empty()) continue;
    std::vector<float> advances;
    // Steps by character while the index counts bytes, so a double-byte character adds one advance
    // but two text bytes.
    for (size_t i = 0; i < l.ansi.size();) {
      size_t used = 1;
      const LONG width = font.Width(l.ansi, i, &used);
      if (width < 0) return false;  // a character the font cannot show fails the sheet
      advances.push_back(_cfax_GetAvgWidth(width, size, resX));
      i += used;
    }
    // Line positions are in tenths of a millimetre: x = 254 at 600 dpi is one inch, or 600 device
    // units.
    if (_cfax_SetFontStringB(b, l.line->x * resX * kDeciMmToInch, l.line->y * resY * kDeciMmToInch, advances.data(),
                             static_cast<WORD>(advances.size()), l.ansi.data(), static_cast<WORD>(l.ansi.size())) < 0)
      return false;
  }
  return true;
}


int faxctrl_GetLineKitInfo(SplJobContext* context, LineKitInfo* kit) {
  if (context == nullptr || kit == nullptr) return -1;
  *kit = LineKitInfo{};
  kit->item4111 = ItemNumber(context, 4111);
  // copy() adds no terminator. A text shorter than five characters ends in the zeros the kit was
  // just cleared to.
  ItemText(context, 5141, 5).copy(kit->textA, 5);
  kit->switchA = static_cast<WORD>(ItemNumber(context, 5142));
  ItemText(context, 5143, 5).copy(kit->textB, 5);
  kit->switchB = static_cast<WORD>(ItemNumber(context, 5144));
  kit->switchC = static_cast<WORD>(ItemNumber(context, 5145));
  return 0;
}

int faxctrl_GetCoverSheetInfo(SplJobContext* context, CoverSheetSource* source) {
  if (context == nullptr || source == nullptr) return -1;
  CoverSheetSource& s = *source;
  s = CoverSheetSource{};
  s.language = static_cast<WORD>(ItemNumber(context, 1804));
  s.sendCount = ItemText(context, 1805, 5);
  // Item 379 only means something with two destinations or more.
  s.oneAddressee = SplFaxInfo(context).destinations >= 2 ? static_cast<WORD>(ItemNumber(context, 379)) : 0;
  s.commonAddressee = ItemText(context, 1806, 29);
  s.nameHonorific = static_cast<WORD>(ItemNumber(context, 1807));
  s.companyHonorific = static_cast<WORD>(ItemNumber(context, 1808));
  s.outsideLine = static_cast<WORD>(ItemNumber(context, 1809));
  s.fromName = ItemText(context, 1820, 41);
  s.fromCompany = ItemText(context, 1821, 209);
  s.fromPhone = ItemText(context, 1822, 31);
  s.fromFax = ItemText(context, 1823, 31);
  // Both pointers are valid here, so this answers 0. Settings that are absent do not fail the
  // sheet; they arrive as zeros and empty texts.
  return faxctrl_GetLineKitInfo(context, &s.lineKit);
}

std::u16string _cfax_GetFormname(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/:");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // Only the last dot counts: "Cover1.v2.zfd" becomes "Cover1.v2". A path that ends in a
  // separator, or a name such as ".zfd", gives an empty name, which the user-form command takes as
  // no form.
  const size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return name;
}

std::u16string _cfax_GetFaxFormname(SplJobContext* context) {
  CdddHandle* ddd = cddd_Open(context->printer);
  if (ddd == nullptr) return {};
  std::u16string name;
  if (LPWSTR text = ddd_GetPrinterInfo_orderedString_Indirect(ddd->main, kInfoFaxForm, 0)) {
    // The text is copied because its block is freed at once, while the name is still needed after
    // the handle is closed.
    name = text;
    dddFreeBlock(text);
  }
  cddd_Close(ddd);
  // A refused name gives the same empty answer as a model without a default form, and the
  // default-form command then fails.
  return IsBareFileName(name) ? name : std::u16string();
}

HANDLE cfax_DefaultFaxFormHandle(SplJobContext* context) {
  const std::u16string name = _cfax_GetFaxFormname(context);
  if (name.empty()) return INVALID_HANDLE_VALUE;
  LPWSTR folder = MyGetDriverDirectory(context->printer);
  if (folder == nullptr) return INVALID_HANDLE_VALUE;
  // No separator is added, so the folder text has to end in one already.
  const std::u16string path = std::u16string(folder) + name;
  GlobalFree(folder);
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// Collects up to 32 pieces of 512 bytes per write, and a short piece marks the end of the file. A
// form of 20000 bytes goes out as 16384 and 3616 bytes. One of exactly 16384 needs a second round
// that reads nothing and writes nothing. After a failed read the current block is dropped, but
// blocks written earlier are already in the output.
int cfax_getDefaultFaxForm(SplJobContext* context, HANDLE file) {
  std::vector<BYTE> block(kFormBlock);
  int result = 0;
  for (bool more = true; more && result == 0;) {
    DWORD filled = 0;
    // kFormBlock must stay a multiple of kFormPiece: the test looks only at what is filled, so
    // otherwise the last piece would run past the block.
    while (filled < kFormBlock) {
      DWORD got = 0;
      if (!ReadFile(file, block.data() + filled, kFormPiece, &got, nullptr)) {
        result = -1;
        break;
      }
      filled += got;
      if (got < kFormPiece) {
        more = false;
        break;
      }
    }
    // The first failed write ends the command: the rest of the form is not read on.
    if (result == 0 && filled != 0 && !_PutData(context, block.data(), filled)) result = -1;
  }
  return result;
}

size_t cfax_FaxFormSize(size_t nameLength) { return CfaxOverlaySize(nameLength); }

int cfax_getFaxForm(const std::string& ansiName, std::vector<BYTE>* bytes) {
  bytes->assign(cfax_FaxFormSize(ansiName.size()), 0);
  CfaxBuffer b{bytes->data(), bytes->size()};
  if (_cfax_formoverlayF(&b, ansiName.data(), static_cast<WORD>(ansiName.size())) < 0) return -1;
  bytes->resize(b.at);
  return 0;
}

int jobOutput_SendsheetUserForm(SplJobContext* context) {
  const std::u16string name = _cfax_GetFormname(ItemText(context, kItemFormPath, MAX_PATH));
  // No form chosen is a success without output, unlike a name that cannot be converted, which
  // fails the command.
  if (name.empty()) return 0;
  const std::string ansi = Ansi(name, kAnsiNameBytes);
  std::vector<BYTE> bytes;
  if (ansi.empty() || cfax_getFaxForm(ansi, &bytes) != 0) return -1;
  return _PutData(context, bytes.data(), static_cast<DWORD>(bytes.size())) ? 0 : -1;
}

int jobOutput_SendsheetDefault(SplJobContext* context) {
  HANDLE file = cfax_DefaultFaxFormHandle(context);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const int result = cfax_getDefaultFaxForm(context, file);
  CloseHandle(file);
  return result;
}

int jobOutput_SendsheetString(SplJobContext* context) {
  FaxAddressData destination{};
  FaxAddressHeaderInfo header{};
  // The current destination must be loaded and the address block present, since the sheet takes
  // the addressee from the one and the title and comment from the other.
  if (!context->faxDestinationLoaded || faxctrl_GetAddressInfo(context, context->faxDestination, &destination) != 0 ||
      !GetFaxAddressHeaderInfo(context->faxAddresses, &header)) {
    return -1;
  }
  CoverSheetSource source;
  if (faxctrl_GetCoverSheetInfo(context, &source) != 0) return -1;
  CoverSheetLine table[kCoverSheetMaxLines] = {};
  int count = 0;
  if (!GetCoverSheetInfo(&destination, Field(header.title), Field(header.comment), &source, table, &count)) return -1;
  std::vector<CfaxSheetLine> lines;
  // The entries point into table, so it must outlive lines. The text is limited to 258 bytes, well
  // within the WORD counts of the string object.
  for (int i = 0; i < count && i < kCoverSheetMaxLines; ++i) lines.push_back({&table[i], Ansi(Field(table[i].text), 258)});
  const float resX = static_cast<float>(ItemNumber(context, kItemResolutionX));
  const float resY = static_cast<float>(ItemNumber(context, kItemResolutionY));
  std::vector<BYTE> bytes(cfax_SendSheetStringSize(lines));
  CfaxBuffer b{bytes.data(), bytes.size()};
  CdddHandle* ddd = cddd_Open(context->printer);
  if (ddd == nullptr) return -1;
  const bool written = cfax_getSendSheetString(&b, ddd, lines, resX, resY);
  cddd_Close(ddd);
  // Nothing has been sent so far: a missing font or a character without a width leaves the output
  // untouched instead of holding half a sheet.
  if (!written) return -1;
  // Sends b.at bytes, the part really written, because the buffer was sized by an upper bound.
  return _PutData(context, bytes.data(), static_cast<DWORD>(b.at)) ? 0 : -1;
}

// The command carries no data. A header that announces a length is refused before anything is
// output.
BOOL Parse_ctrl_SendsheetUserForm(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_SendsheetUserForm(context) == 0;
}

BOOL Parse_ctrl_SendsheetDefault(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_SendsheetDefault(context) == 0;
}

BOOL Parse_ctrl_SendsheetString(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_SendsheetString(context) == 0;
}
