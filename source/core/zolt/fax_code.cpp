/*
 * Builds the dial line for one fax destination, in either the @FANU or the @FAEN form. Text fields
 * are converted to ANSI and checked, then joined in a fixed order: number, relay or box part, line
 * and mode parts, F and P codes. Written text and counted length are tracked separately, because
 * encoded passwords grow while the limits apply to the plain ones. A caller can first pass a null
 * text to learn the buffer size and then call again with the buffer.
 */
#include "core/zolt/fax_code.h"

#include "core/scrambler/scrambler.h"
#include "core/zolt/zolt_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kRelayCodeLimit = 80;

// A record's text field as ANSI, never reading past the field.
template <size_t N>
bool FieldAnsi(const WCHAR (&field)[N], std::string* ansi) {
  WCHAR copy[N];
  std::memcpy(copy, field, sizeof(copy));
  size_t length = 0;
  while (length < N && copy[length] != u'\0') ++length;
  return zoltText_ToAnsi(std::u16string_view(copy, length), ansi);
}

// Values from the sending dialog go into a braced code text: besides the header's own rules they
// must not hold the braces or apostrophes that delimit its parts.
bool IsCodeSafe(const std::string& value) {
  return zoltText_IsSafeValue(value) && value.find_first_of("{}'") == std::string::npos;
}

bool Scramble(const std::string& plain, std::string* encoded) {
  // The encoder's upper bound sizes the buffer; the text is later trimmed to the length actually
  // written.
  const INT size = VLXEncryptAndBinToB64BuffSize(static_cast<INT>(plain.size()));
  if (size <= 0) return false;
  std::string out(static_cast<size_t>(size), '\0');
  INT length = 0;
  if (VLXEncryptAndBinToB64(reinterpret_cast<const BYTE*>(plain.data()), static_cast<INT>(plain.size()), out.data(),
                            &length, size) != kVlxOk) {
    return false;
  }
  out.resize(static_cast<size_t>(length));
  *encoded = out;
  return true;
}

// A password part: the text written and the length that counts against the limits (the plain one).
bool PasswordPart(const std::string& plain, bool encode, std::string* written) {
  if (!encode || plain.empty()) {
    *written = plain;
    return true;
  }
  return Scramble(plain, written);
}

}  // namespace

// Each comma-separated number of one or two digits is padded to four: "5,12" becomes "00050012".
// An empty item, and so an empty list or a trailing comma, is refused. After a refusal code may
// hold the numbers handled so far.
bool GetRelayShortNumberCode(const std::string& numbers, std::string* code) {
  code->clear();
  size_t start = 0;
  while (true) {
    const size_t comma = numbers.find(',', start);
    const std::string number = numbers.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    code->append(4 - number.size(), '0');
    code->append(number);
    // Four characters per number make 20 numbers the most that fit; the 21st is refused.
    if (code->size() > kRelayCodeLimit) return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

BOOL GetFANUString(int form, const FaxAddressData* d, const LineKitInfo* kit, int bufferSize, BOOL attributeSyntax,
                   BOOL passwordsEncoded, char* text, int* outSize) {
  if (d == nullptr || kit == nullptr || outSize == nullptr) return FALSE;
  const bool faen = form == kFaxFormFaen;
  // Passwords are encoded here only for the @FAEN form, and only when the caller has not already
  // done so, which avoids encoding them twice.
  const bool encode = faen && !passwordsEncoded;
  std::string number;
  if (!FieldAnsi(d->number, &number) || !IsCodeSafe(number)) return FALSE;

  std::string code;     // the parts before the F code
  int codeLength = 0;   // what counts against the 128 limit
  std::string fpCode;   // F and P code parts
  int fpLength = 0;
  // This kind is written as the quoted number alone: line prefix, relay, box, mode and F/P parts
  // are all skipped.
  if (d->numberKind == 1) {
    code = "'" + number + "'";
    codeLength = static_cast<int>(code.size());
  } else {
    std::string prefix;
    WORD lineSwitch = kit->switchC;
    if (d->lineKind == 2) {
      if (!FieldAnsi(kit->textA, &prefix)) return FALSE;
      lineSwitch = kit->switchA;
    } else if (d->lineKind == 1) {
      if (!FieldAnsi(kit->textB, &prefix)) return FALSE;
      lineSwitch = kit->switchB;
    }
    if (!IsCodeSafe(prefix)) return FALSE;
    const int v = lineSwitch != 0 ? 1 : 2;
    code = prefix + number;
    codeLength = static_cast<int>(code.size());

    if (d->commSetting == 2) {
      std::string relayText, relayCode;
      if (!FieldAnsi(d->relayNumbers, &relayText) || !GetRelayShortNumberCode(relayText, &relayCode)) return FALSE;
      char station[16];
      // The remainder keeps the station at four digits. Station 12 with output 1 and relay number
      // 5 gives "{11001210005}": part mark 1, the fixed 1, 0012, 1, then 0005.
      std::snprintf(station, sizeof station, "%d%04d%d", 1, d->relayStation % 10000, d->relayOutput == 1 ? 1 : 0);
      const std::string part = "{1" + std::string(station) + relayCode + "}";
      code += part;
      codeLength += static_cast<int>(part.size());
    } else if (d->commSetting == 1) {
      std::string password, written;
      if (!FieldAnsi(d->boxPassword, &password) || !IsCodeSafe(password) || !PasswordPart(password, encode, &written)) {
        return FALSE;
      }
      char box[8];
      std::snprintf(box, sizeof box, "%04d", d->boxNumber % 10000);
      code += "{4" + std::string(box) + written + "}";
      // Counts "{4", four box digits, the plain password and "}". Box 7 with password "12" adds 9,
      // however long the encoded text is.
      codeLength += 2 + 4 + static_cast<int>(password.size()) + 1;
    }
    code += v != 2 ? "{21}" : "{20}";
    codeLength += 4;
    static constexpr const char* kModes[] = {"{30}", "{32}", "{34}"};
    // This check must stay ahead of the table access, which has entries for modes 0 to 2 only.
    if (d->commMode > 2) return FALSE;
    code += kModes[d->commMode];
    codeLength += 4;

    std::string fCode, pCode;
    if (!FieldAnsi(d->fCode, &fCode) || !FieldAnsi(d->pCode, &pCode) || !IsCodeSafe(fCode) || !IsCodeSafe(pCode)) {
      return FALSE;
    }
    if (!fCode.empty()) {
      fpCode += "{5" + fCode + "}";
      // The 3 covers the braces and the part digit: code "123" is written "{5123}" and counts 6.
      fpLength += static_cast<int>(fCode.size()) + 3;
    }
    if (!pCode.empty()) {
      std::string written;
      if (!PasswordPart(pCode, encode, &written)) return FALSE;
      fpCode += "{6" + written + "}";
      fpLength += static_cast<int>(pCode.size()) + 3;
    }
  }
  // The value -1 tells a code over the limits from a buffer that is too small, which sets 0. The
  // earlier refusals leave outSize unchanged, so the caller should not read it after those.
  if (codeLength > kFaxCodeLimit || fpLength > kFaxFPCodeLimit) {
    *outSize = -1;
    return FALSE;
  }
  const std::string line = (attributeSyntax ? std::string("@PJL SET JOBATTR=\"") : std::string()) +
                           (faen ? "@FAEN=" : "@FANU=") + code + fpCode + (attributeSyntax ? "\"" : "") + "\r\n";
  // The size query answers the whole buffer the text needs: F and P codes, encoded passwords and the
  // terminator included, so that a buffer sized by it always holds the text.
  if (text == nullptr) {
    *outSize = static_cast<int>(line.size()) + 1;
    return TRUE;
  }
  // The terminator must fit as well, and nothing is written when it does not, so the caller never
  // gets a cut line. On success outSize excludes the NUL, unlike the size query's answer.
  if (bufferSize <= 0 || line.size() + 1 > static_cast<size_t>(bufferSize)) {
    *outSize = 0;
    return FALSE;
  }
  std::memcpy(text, line.c_str(), line.size() + 1);
  *outSize = static_cast<int>(line.size());
  return TRUE;
}
