/*
 * Lists the settings of a devmode and a PrinterData record as text, one item after another in the
 * order of kDdmItems. dma_PrintItems skips items whose record is absent, FormatValue reads the
 * others through dma_GetValue, and the helpers turn the result into a number, a quoted UTF-8
 * string or a font summary. An item that cannot be read still gets its line, with the status in
 * place of the value.
 */
#include "win_ddm/dma_item_printer.h"

#include "core/devmode/kvtdevmode.h"
#include "win_ddm/dma_item_core.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(const BYTE* text, DWORD bytes) {
  // Stops at the first NUL or after bytes / 2 units, so the text need not be terminated.
  std::string out;
  const DWORD units = bytes / 2;
  for (DWORD i = 0; i < units; ++i) {
    char16_t c;
    std::memcpy(&c, text + 2 * i, 2);
    if (c == 0) break;
    char32_t cp = c;
    // The bound keeps the look at the second unit inside the text; a high surrogate in last place
    // falls through to the replacement below.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
      char16_t low;
      std::memcpy(&low, text + 2 * (i + 1), 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        // Only the high half is replaced. The index does not move, so the next unit is decoded on
        // its own.
        cp = 0xFFFD;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Backslashes are escaped along with quotes, so a quote inside the text can be told from the
// closing one.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The type decides how many bits of raw count and whether they are signed: 0xFFFC prints as -4 for
// DdmTypeI16 but as 65532 (0xFFFC) for DdmTypeU16.
std::string FormatNumber(DWORD type, DWORD raw) {
  char text[48];
  switch (type) {
    case DdmTypeI16:
      std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SHORT>(raw)));
      break;
    case DdmTypeI32:
    case DdmTypeLogFontI32:
      std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<LONG>(raw)));
      break;
    case DdmTypeByte:
    case DdmTypeFlag:
      std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(raw & (type == DdmTypeByte ? 0xFF : 0xFFFFFFFF)));
      break;
    case DdmTypeU16:
      std::snprintf(text, sizeof text, "%u (0x%04X)", static_cast<unsigned>(raw & 0xFFFF),
                    static_cast<unsigned>(raw & 0xFFFF));
      break;
    default:
      std::snprintf(text, sizeof text, "%u (0x%08X)", static_cast<unsigned>(raw), static_cast<unsigned>(raw));
      break;
  }
  return text;
}

std::string FormatValue(const DdmItemInfo& item, void* devmode, void* printerData, DWORD* shownType) {
  DWORD type = 0, size = 0;
  // Zero-filled because four bytes are taken from it below, while a small item fills only one or
  // two.
  BYTE buffer[8] = {};
  const WORD status = dma_GetValue(item.id, devmode, printerData, &type, &size, buffer, nullptr);
  *shownType = item.shown != DdmTypeSame ? item.shown : item.type;
  if (status != DdmOk) return "<status " + std::to_string(status) + ">";
  DWORD raw;
  std::memcpy(&raw, buffer, sizeof raw);
  // Strings and fonts read as their offset; their data lie at the item's place.
  BYTE* place = nullptr;
  // The status needs no check: dma_GetValue has just succeeded with the same identifier and
  // records.
  dma_GetInfo(item.id, nullptr, nullptr, nullptr, nullptr, devmode, printerData, &place, nullptr, nullptr);
  if (type == DdmTypeWStr) return Quoted(ToUtf8(place, size));
  if (type == DdmTypeLogFont) {
    LOGFONTW font;
    // Copied out because the font may lie at an address not aligned for a LOGFONTW.
    std::memcpy(&font, place, sizeof font);
    return "height " + std::to_string(font.lfHeight) + ", weight " + std::to_string(font.lfWeight) + ", face " +
           Quoted(ToUtf8(place + offsetof(LOGFONTW, lfFaceName), sizeof font.lfFaceName));
  }
  return FormatNumber(type, raw);
}

}  // namespace

// Returns string literals, so the caller frees nothing; an unknown type gives "?".
const char* dma_TypeName(DWORD type) {
  switch (type) {
    case DdmTypeFlag:
      return "flag";
    case DdmTypeI16:
      return "i16";
    case DdmTypeU16:
      return "u16";
    case DdmTypeI32:
      return "i32";
    case DdmTypeU32:
      return "u32";
    case DdmTypeWStr:
      return "wstr";
    case DdmTypeByte:
      return "byte";
    case DdmTypeLogFont:
      return "font";
    case DdmTypeLogFontI32:
      return "font.i32";
    default:
      return "?";
  }
}

void dma_PrintItems(std::ostream& out, void* devmode, DWORD devmodeSize, void* printerData) {
  for (const DdmItemInfo& item : kDdmItems) {
    if (item.area == DdmAreaPrinterData ? printerData == nullptr : devmode == nullptr) continue;
    // dma_GetValue takes no record size, so the caller's size has to rule out a short devmode
    // here.
    if (item.area == DdmAreaNonDevDat && devmodeSize < kDevmodeLongSize) continue;
    DWORD shownType = 0;
    const std::string value = FormatValue(item, devmode, printerData, &shownType);
    char head[64];
    // An item without a name shows "-". The head is cut at 63 characters, while the value is
    // streamed separately and keeps its full length.
    std::snprintf(head, sizeof head, "0x%04X %-28s %-8s ", item.id, item.name[0] != '\0' ? item.name : "-",
                  dma_TypeName(shownType));
    out << head << value << '\n';
  }
}
