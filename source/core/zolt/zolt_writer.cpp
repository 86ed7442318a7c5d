/*
 * Builds header text for a caller-supplied buffer: text is put into the attribute syntax if the
 * writer asks for it, and appending moves the shared fill position forward.
 */
#include "core/zolt/zolt_writer.h"

#include "core/ddd/ddd_format.h"
#include "core/ddd/ddd_printer_info.h"

#include <cstring>

// The used > size test comes before the subtraction, which is unsigned and would wrap. With size
// 10 and used 8, two bytes fit and three are refused.
INT zoltOut_Append(ZoltWriter& w, std::string_view text) {
  // Checked on every write: the model's size item alone must not decide whether memory is overrun.
  if (w.buffer == nullptr || w.used > w.size || text.size() > w.size - w.used) return kZoltNoRoom;
  // No terminating zero is added; used alone marks the end of the text.
  std::memcpy(w.buffer + w.used, text.data(), text.size());
  w.used += static_cast<DWORD>(text.size());
  return static_cast<INT>(text.size());
}

std::string zoltOut_Wrap(const ZoltWriter& w, std::string_view text) {
  if (!w.attributeSyntax) return std::string(text);
  return std::string(kZoltJobAttr) + "\"" + std::string(text) + "\"";
}

DWORD zoltPrinterInfoNumber(DddOpenFile* file, WORD item) {
  if (file == nullptr || item >= DDD_PRINTER_INFO_ITEMS) return 0;
  const WORD width = _def_PrinterInfo[item].size;
  if (width != 1 && width != 2 && width != 4) return 0;
  return ddd_GetPrinterInfo_orderedItem_Indirect(file, item, width, 0);
}
