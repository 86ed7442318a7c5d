// The Windows wsprintf family over wide and ANSI output.
#include "platform/win/codepage.h"
#include "platform/win/wstring.h"

#include <string>
#include <string_view>

namespace {

// The loop in Run() stops adding at this length less one, and Format() puts the NUL in the last
// place.
constexpr size_t kLimit = 1024;  // characters, with the NUL

// One parsed conversion, filled by ParseSpec() and read by Convert(). A precision of -1 means none
// was given, which is not the same as 0: "%.0s" prints nothing, while "%s" prints the whole text.
struct Spec {
  bool left = false;
  bool alternate = false;
  bool zero = false;
  int width = 0;
  int precision = -1;
  char size = 0;  // 'h', 'l' or 0
};

// Does the formatting for both character types. Run() walks the format, ParseSpec() reads what
// follows a '%', and Convert() fetches the argument and builds its text.
template <typename Ch>
class Formatter {
 public:
  using Text = std::basic_string<Ch>;

  // The argument list comes by reference because each Convert() call has to move the same reading
  // position forward for the next one.
  Text Run(const Ch* fmt, va_list& args) {
    Text out;
    for (const Ch* p = fmt; *p != 0 && out.size() < kLimit - 1; ++p) {
      if (*p != '%') {
        out.push_back(*p);
        continue;
      }
      Spec spec;
      // ParseSpec() returns the position of the type letter, which the loop's ++p then steps over.
      // If the format ends inside a conversion, the break below keeps ++p from moving past the
      // NUL.
      p = ParseSpec(p + 1, spec);
      if (*p == 0) break;
      out += Convert(*p, spec, args);
    }
    // The length is tested only between conversions, so one long %s can overshoot the limit and is
    // cut here.
    if (out.size() > kLimit - 1) out.resize(kLimit - 1);
    return out;
  }

 private:
  static constexpr bool kWide = sizeof(Ch) == 2;

  static const Ch* ParseSpec(const Ch* p, Spec& spec) {
    for (;; ++p) {
      if (*p == '-') spec.left = true;
      else if (*p == '#') spec.alternate = true;
      else if (*p == '0') spec.zero = true;
      else break;
    }
    for (; *p >= '0' && *p <= '9'; ++p) spec.width = spec.width * 10 + (*p - '0');
    // A '.' with no digits after it means precision 0, not a missing precision.
    if (*p == '.') {
      spec.precision = 0;
      for (++p; *p >= '0' && *p <= '9'; ++p) spec.precision = spec.precision * 10 + (*p - '0');
    }
    if (*p == 'h' || *p == 'l') spec.size = static_cast<char>(*p++);
    return p;
  }

  // Whether a %s or %c argument is wide: the size prefix decides, else the case of the type letter.
  static bool WideArgument(Ch type, const Spec& spec) {
    if (spec.size == 'l') return true;
    if (spec.size == 'h') return false;
    const bool lower = type == 's' || type == 'c';
    return lower == kWide;
  }

  static Text FromWide(std::u16string_view s) {
    if constexpr (kWide) return Text(s.begin(), s.end());
    else return kvt::codepage::ToMultiByte(s);
  }

  static Text FromAnsi(std::string_view s) {
    if constexpr (kWide) return kvt::codepage::ToWide(s);
    else return Text(s);
  }

  // Width is a minimum, so longer text comes back uncut, and '-' wins over '0'. Zeros go in behind
  // a sign or a 0x prefix: "0x1f" at width 8 needs 4 and becomes "0x00001f", and "-5" at width 4
  // becomes "-005".
  static Text Pad(Text body, const Spec& spec, bool numeric) {
    if (static_cast<int>(body.size()) >= spec.width) return body;
    const size_t fill = static_cast<size_t>(spec.width) - body.size();
    if (spec.left) return body + Text(fill, Ch(' '));
    if (numeric && spec.zero) {
      size_t at = 0;
      if (!body.empty() && body[0] == '-') at = 1;
      else if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) at = 2;
      return body.insert(at, fill, Ch('0'));
    }
    return Text(fill, Ch(' ')) + body;
  }

  // Digits are built from the last to the first, and the loop runs at least once so that 0 gives
  // "0". Precision is applied before the prefix and sign and so counts digits alone: -7 with
  // precision 3 becomes "007", then "-007".
  static Text Number(uint32_t magnitude, bool negative, unsigned base, bool upper, const Spec& spec) {
    Text digits;
    do {
      const unsigned d = magnitude % base;
      digits.insert(digits.begin(), static_cast<Ch>(d < 10 ? '0' + d : (upper ? 'A' : 'a') + d - 10));
      magnitude /= base;
    } while (magnitude != 0);
    if (spec.precision >= 0 && static_cast<int>(digits.size()) < spec.precision)
      digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), Ch('0'));
    if (base == 16 && spec.alternate) digits.insert(0, upper ? Text{Ch('0'), Ch('X')} : Text{Ch('0'), Ch('x')});
    if (negative) digits.insert(digits.begin(), Ch('-'));
    return Pad(digits, spec, true);
  }

  Text Convert(Ch type, const Spec& spec, va_list& args) {
    switch (type) {
      case 'd':
      case 'i': {
        const int32_t v = va_arg(args, int32_t);
        const bool negative = v < 0;
        // Unsigned negation also works for -2147483648, whose positive value does not fit int32_t:
        // 0u - 0x80000000 is 0x80000000, printed as 2147483648 behind the minus.
        return Number(negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v), negative, 10, false, spec);
      }
      case 'u':
        return Number(va_arg(args, uint32_t), false, 10, false, spec);
      case 'x':
      case 'X':
        return Number(va_arg(args, uint32_t), false, 16, type == 'X', spec);
      case 'c':
      case 'C': {
        const int v = va_arg(args, int);
        Text one = WideArgument(type, spec) ? FromWide(std::u16string(1, static_cast<char16_t>(v)))
                                            : FromAnsi(std::string(1, static_cast<char>(v)));
        return Pad(one, spec, false);
      }
      case 's':
      case 'S': {
        Text s;
        if (WideArgument(type, spec)) {
          const auto* arg = va_arg(args, const char16_t*);
          // A null pointer prints "(null)" in full whatever the precision; the width still
          // applies.
          s = arg == nullptr ? FromAnsi("(null)") : FromWide(Limited(arg, spec.precision));
        } else {
          const auto* arg = va_arg(args, const char*);
          s = arg == nullptr ? FromAnsi("(null)") : FromAnsi(Limited(arg, spec.precision));
        }
        return Pad(s, spec, false);
      }
      default:
        return Text(1, type);  // "%%" and unknown types give the character itself
    }
  }

  template <typename C>
  static std::basic_string_view<C> Limited(const C* s, int precision) {
    size_t n = 0;
    while (s[n] != 0 && (precision < 0 || n < static_cast<size_t>(precision))) ++n;
    return std::basic_string_view<C>(s, n);
  }
};

template <typename Ch>
int Format(Ch* out, const Ch* fmt, va_list args) {
  if (out == nullptr || fmt == nullptr) return 0;
  // Where va_list is an array type, the parameter has decayed to a pointer and cannot bind to
  // Run()'s va_list&. The copy is a real va_list object.
  va_list copy;
  va_copy(copy, args);
  const std::basic_string<Ch> text = Formatter<Ch>().Run(fmt, copy);
  va_end(copy);
  for (size_t i = 0; i < text.size(); ++i) out[i] = text[i];
  out[text.size()] = 0;
  return static_cast<int>(text.size());
}

}  // namespace

int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) { return Format(lpOut, lpFmt, arglist); }

int wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) { return Format(lpOut, lpFmt, arglist); }

int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  const int n = wvsprintfW(lpOut, lpFmt, args);
  va_end(args);
  return n;
}

int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  const int n = wvsprintfA(lpOut, lpFmt, args);
  va_end(args);
  return n;
}
