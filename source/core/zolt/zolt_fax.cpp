/*
 * Measures and writes the fax text of a job header. The destination writer reads the job-wide
 * options once into a kit, checks the address block, then formats each selected destination with
 * that same kit and appends it. Results share one convention: negative is an error, 0 means
 * nothing written, and positive counts bytes.
 */
#include "core/zolt/zolt_fax.h"

#include "core/zolt/fax_block.h"
#include "core/zolt/fax_code.h"
#include "core/zolt/zolt_item.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr WORD kPiFaxHeaderPart = 24;
constexpr WORD kPiMaxDestinations = 25;
constexpr DDMID kItemDestinationCount = 380;
constexpr DDMID kItemDelayedSend = 1800;
constexpr int kFanuBufferSize = 512;

template <size_t N>
void CopyText(const ZoltWriter& w, DDMID id, WCHAR (&field)[N]) {
  std::u16string text;
  zoltItem_Text(w, id, &text);
  // Longer text is cut to N - 1 characters so the terminator fits; an unreadable item gives an
  // empty field.
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n * sizeof(WCHAR));
  field[n] = u'\0';
}

}  // namespace

INT zoltFax_bufferSizeHead(DddOpenFile* main, bool attributeSyntax) {
  const DWORD part = zoltPrinterInfoNumber(main, kPiFaxHeaderPart);
  const DWORD count = zoltPrinterInfoNumber(main, kPiMaxDestinations);
  if (part == 0 || count == 0) return kZoltBadSize;
  return static_cast<INT>(part * count) + (attributeSyntax ? 40 : 21);
}

INT local_WriteCommandFANU(ZoltWriter& w) {
  const ZoltFaxSelector* s = w.input->fax;
  const LONG n = zoltItem_Get(w, kItemDestinationCount);
  // The range is inclusive and counts from 0: with n = 3, the highest accepted last index is 2.
  if (s->first > s->last || s->last >= n) return kZoltBadData;
  LineKitInfo kit{};
  kit.item4111 = static_cast<DWORD>(zoltItem_Get(w, 4111));
  CopyText(w, 5141, kit.textA);
  kit.switchA = static_cast<WORD>(zoltItem_Get(w, 5142));
  CopyText(w, 5143, kit.textB);
  kit.switchB = static_cast<WORD>(zoltItem_Get(w, 5144));
  kit.switchC = static_cast<WORD>(zoltItem_Get(w, 5145));
  if (s->block == nullptr) return 0;
  if (!FaxBlockIsSound(s->block, s->blockSize)) return kZoltBadData;
  FaxAddressHeaderInfo header;
  if (!GetFaxAddressHeaderInfo(s->block, &header)) return kZoltBadData;
  // A block holding a different number of destinations than item 380 is skipped without an error,
  // unlike an unsound block.
  if (header.count != n) return 0;
  const int form = w.Cap(kZoltFaenForm) ? kFaxFormFaen : kFaxFormFanu;
  INT total = 0;
  for (WORD i = s->first; i <= s->last; ++i) {
    FaxAddressData destination;
    if (!GetFaxAddressData(s->block, i, &destination)) return kZoltBadData;
    char text[kFanuBufferSize];
    int size = 0;
    if (!GetFANUString(form, &destination, &kit, kFanuBufferSize, w.attributeSyntax, FALSE, text, &size)) {
      return kZoltBadData;
    }
    const INT r = zoltOut_Append(w, std::string_view(text, static_cast<size_t>(size)));
    if (r < 0) return r;
    total += r;
  }
  return total;
}

INT zoltFax_WriteCommandWithHint(ZoltWriter& w, const std::string& command, DDMID id) {
  // On 0 the caller goes on to the generic writer, which writes the item's own value.
  if (id != kItemDelayedSend || zoltItem_Get(w, kItemDelayedSend) != 1) return 0;
  char time[16];
  // The remainder limits each part to two digits, so 9 and 5 give "09:05".
  std::snprintf(time, sizeof time, "%02d:%02d", static_cast<int>(zoltItem_Get(w, 1801)) % 100,
                static_cast<int>(zoltItem_Get(w, 1802)) % 100);
  return zoltOut_Append(w, command + time);
}
