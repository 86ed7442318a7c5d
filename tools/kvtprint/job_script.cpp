/*
 * Reads a job script line by line into a JobScript. Each line is split into words, its quoted
 * texts are checked, and ParseLine hands the words to the parser for that statement. Style
 * statements draw nothing: they change a DrawStyle that lasts across lines and pages, and each
 * drawing statement copies it into its operation on the newest page. Statements about the job
 * itself must come before the first page. The first error ends the parse with its line number, and
 * the caller's job is replaced only when the whole script is good.
 */
#include "job_script.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <sstream>

namespace kvt::print {

namespace {

// Counted in UTF-16 units, so a character beyond U+FFFF counts as two.
constexpr size_t kMaxStringChars = 1024;

// Reads the words of one line; a double-quoted word may hold spaces and \" or \\.
bool SplitWords(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted,
                std::string* error) {
  // words and quoted grow together, one entry each per word, so an index into one fits the other.
  // The flag lets later code tell the text "12" from the number 12.
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    // A # starts a comment only where a word would start; a#b is one word.
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash takes the next character as it is, so \n gives the letter n. If the escaped
        // character is the line's last, the string stays unclosed and is refused.
        if (c == '\\' && i < line.size()) c = line[i++];
        word.push_back(c);
      }
      if (!closed) {
        *error = "unterminated string";
        return false;
      }
      quoted->push_back(true);
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word.push_back(line[i++]);
      quoted->push_back(false);
    }
    words->push_back(word);
  }
  return true;
}

// Base 0 takes decimal, 0x hexadecimal and leading-zero octal: 0x10 is 16 and 010 is 8. The whole
// word must be used, so 12px fails, and a value too large for long long throws and fails too. On
// failure *out keeps its old value, which callers rely on.
bool ParseNumber(const std::string& word, int64_t lo, int64_t hi, int64_t* out) {
  if (word.empty()) return false;
  size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(word, &used, 0);
  } catch (...) {
    return false;
  }
  if (used != word.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Script strings are UTF-8; malformed sequences, surrogates and overlong forms are refused. The byte
// offset of the first malformed sequence, or npos when the whole text decodes.
size_t DecodeUtf8(const std::string& s, std::u16string* out) {
  out->clear();
  for (size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length. 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > s.size()) return i;
    // The mask keeps the lead's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3 A9
    // gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return i;
      c = c << 6 | (next & 0x3F);
    }
    // The smallest code point each length may carry, indexed by length. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return i;
    // Beyond U+FFFF a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, which splits into
    // D83D and DE00.
    if (c >= 0x10000) {
      out->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(c));
    }
    i += length;
  }
  return std::string::npos;
}

// The quoted words have passed TextProblem before a statement sees them, so an encoding or length
// fault is normally reported there, with its details, and not as a badly formed statement.
bool ToUtf16(const std::string& s, std::u16string* out) {
  return DecodeUtf8(s, out) == std::string::npos && out->size() <= kMaxStringChars;
}

// A word as a message shows it: its start only, when it is long.
std::string Shown(const std::string& word) {
  constexpr size_t kShown = 40;
  return word.size() <= kShown ? word : word.substr(0, kShown) + "...";
}

// What is wrong with a quoted text of the script, "" when nothing: its encoding or its length.
std::string TextProblem(const std::string& text) {
  // The tests are those of ToUtf16, but the message says which one failed. The position counts
  // bytes from 1 in the text after its escapes are resolved, without the opening quote.
  std::u16string decoded;
  if (const size_t bad = DecodeUtf8(text, &decoded); bad != std::string::npos) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
    return "the text \"" + Shown(text) + "\" is not UTF-8 (byte " + byte + " at " + std::to_string(bad + 1) + ")";
  }
  if (decoded.size() > kMaxStringChars) {
    return "the text \"" + Shown(text) + "\" holds " + std::to_string(decoded.size()) +
           " characters; a text holds at most " + std::to_string(kMaxStringChars);
  }
  return "";
}

// "'x' is not a number from lo to hi".
std::string RangeProblem(const std::string& word, int64_t lo, int64_t hi) {
  return "'" + Shown(word) + "' is not a number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// The shape of a simple drawing statement: its verb, a fixed count of numbers, then a quoted text
// if withText is set.
struct OpForm {
  const char* word;
  DrawKind kind;
  int numbers;
  bool withText;
};

// The image entry is the form without a file, whose picture is generated; ParseLine sends an image
// with more words to ParseShape before this table is searched.
constexpr OpForm kOps[] = {
    {"text", DrawKind::Text, 2, true},       {"line", DrawKind::Line, 4, false},
    {"rect", DrawKind::Rect, 4, false},      {"ellipse", DrawKind::Ellipse, 4, false},
    {"image", DrawKind::Image, 4, false},
};

bool ParseFont(const std::vector<std::string>& w, const std::vector<bool>& quoted, FontChoice* font,
               std::string* error) {
  // Starts from the defaults, so bold or italic from an earlier font statement does not carry
  // over. The style's font is replaced only once the whole statement is good.
  FontChoice chosen;
  int64_t height = 0;
  if (w.size() < 3 || !quoted[1] || w[1].empty() || !ToUtf16(w[1], &chosen.face) ||
      !ParseNumber(w[2], 1, 10000, &height)) {
    *error = "font needs a \"face\", a height 1-10000 and optionally bold, italic and device";
    return false;
  }
  chosen.height = static_cast<int32_t>(height);
  for (size_t i = 3; i < w.size(); ++i) {
    // A word that is neither bold nor italic picks the device flag for the moment; the test below
    // refuses it unless it is device. A flag already set means the word is repeated.
    bool& flag = w[i] == "bold" ? chosen.bold : w[i] == "italic" ? chosen.italic : chosen.device;
    if (quoted[i] || (w[i] != "bold" && w[i] != "italic" && w[i] != "device") || flag) {
      *error = "font style '" + Shown(w[i]) + "' is not bold, italic or device, or is repeated";
      return false;
    }
    flag = true;
  }
  *font = chosen;
  return true;
}

// The printer and the system the job prints from; both come before the first page.
bool ParseSystem(const std::vector<std::string>& w, const std::vector<bool>& quoted, JobScript* job,
                 std::string* error) {
  if (!job->pages.empty()) {
    *error = w[0] + " comes before the first page";
    return false;
  }
  if (w[0] == "printer") {
    std::u16string name, dataFile;
    // The size test comes first because the later ones index the words. The model must be a bare
    // file name, so separators and drive colons are refused.
    if (w.size() != 3 || !quoted[1] || !quoted[2] || !ToUtf16(w[1], &name) || !ToUtf16(w[2], &dataFile) ||
        name.empty() || dataFile.empty() || dataFile.find_first_of(u"\\/:") != std::u16string::npos) {
      *error = "printer needs a \"name\" and the plain file name of its \"model\"";
      return false;
    }
    job->printerName = name;
    job->dataFile = dataFile;
    return true;
  }
  if (w[0] == "variant") {
    if (w.size() != 2 || quoted[1] || (w[1] != "printer" && w[1] != "fax")) {
      *error = "variant is printer or fax";
      return false;
    }
    // The job player compares this name to decide how fax destinations reach the driver: through
    // an address file for the fax variant, else by an escape after the document start.
    job->configModule = w[1] == "fax" ? u"kvtfaxui.dll" : u"kvtprnui.dll";
    return true;
  }
  int64_t page = 0;
  if (w.size() != 2 || quoted[1] || !ParseNumber(w[1], 0, 0xFFFF, &page) || (page != 1252 && page != 932)) {
    *error = "codepage is 1252 or 932";
    return false;
  }
  job->codePage = static_cast<uint32_t>(page);
  return true;
}

// What the style statements set for the operations that follow.
struct DrawStyle {
  FontChoice font;
  PenChoice pen;
  FillChoice fill;
  bool outline = false;
  ClipChoice clip;
};

// The style is copied, so a later pen or fill statement leaves operations already read as they
// were.
DrawOp StyledOp(DrawKind kind, const DrawStyle& style) {
  DrawOp op{};
  op.kind = kind;
  op.font = style.font;
  op.pen = style.pen;
  op.fill = style.fill;
  op.outline = style.outline;
  op.clip = style.clip;
  return op;
}

// Bounds positions, sizes and points alike, and keeps them small enough for the 28.4 fixed point
// used when drawing.
constexpr int64_t kMaxCoordinate = 1000000;
constexpr size_t kMaxDashes = 16;
constexpr size_t kMaxPolygonPoints = 200000;

// Checks that enough words are there but not that none are left over; callers test the exact count
// themselves. A failure part way leaves the earlier numbers written.
bool Numbers(const std::vector<std::string>& w, size_t from, size_t count, int64_t lo, int64_t hi, int64_t* out) {
  if (w.size() < from + count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!ParseNumber(w[from + i], lo, hi, &out[i])) return false;
  return true;
}

// The three numbers must be the line's last words. Red goes in the low byte: 255 128 0 gives
// 0x0080FF. On failure *color is untouched, so ParseStyle can try one form of fill after another.
bool Color(const std::vector<std::string>& w, size_t from, uint32_t* color) {
  int64_t rgb[3];
  if (w.size() != from + 3 || !Numbers(w, from, 3, 0, 255, rgb)) return false;
  *color = static_cast<uint32_t>(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
  return true;
}

// ParseStyle handles clip last, without testing for it. A verb added here needs its own branch
// there, or it would be read as a clip.
bool IsStyleVerb(const std::string& verb) {
  return verb == "pen" || verb == "dash" || verb == "fill" || verb == "fillrule" || verb == "outline" ||
         verb == "clip";
}

bool ParseStyle(const std::vector<std::string>& w, const std::vector<bool>& quoted, DrawStyle* style,
                std::string* error) {
  for (size_t i = 1; i < w.size(); ++i) {
    if (quoted[i]) {
      *error = w[0] + " takes no strings";
      return false;
    }
  }
  const std::string& verb = w[0];
  int64_t n[4];
  if (verb == "pen") {
    // Width 0 is allowed and draws a cosmetic one-pixel line. The dashes stay as they were, since
    // they have their own statement.
    if (!Numbers(w, 1, 1, 0, 1000, n) || !Color(w, 2, &style->pen.color)) {
      *error = "pen needs a width 0-1000 and a colour R G B";
      return false;
    }
    style->pen.width = static_cast<int32_t>(n[0]);
    return true;
  }
  if (verb == "dash") {
    std::vector<int32_t> dashes;
    const bool none = w.size() == 2 && w[1] == "none";
    // The loop stops at the first bad length, and the count below then falls short of the words:
    // dash 8 x 4 yields one length for three words and is refused.
    for (size_t i = 1; !none && i < w.size(); ++i) {
      if (!ParseNumber(w[i], 1, 10000, n)) break;
      dashes.push_back(static_cast<int32_t>(n[0]));
    }
    if (!none && (dashes.empty() || dashes.size() != w.size() - 1 || dashes.size() > kMaxDashes)) {
      *error = "dash needs 1 to 16 lengths 1-10000, or none";
      return false;
    }
    style->pen.dashes = dashes;
    return true;
  }
  if (verb == "fill") {
    // Works on a copy of the current fill, so the winding rule survives a change of colour and a
    // refused statement changes nothing. The forms are told apart by word count: none has 2 words,
    // hatch 6 and a plain colour 4.
    FillChoice fill = style->fill;
    if (w.size() == 2 && w[1] == "none") {
      fill.kind = FillKind::None;
    } else if (w.size() == 6 && w[1] == "hatch" && ParseNumber(w[2], 0, 5, n) && Color(w, 3, &fill.color)) {
      fill.kind = FillKind::Hatch;
      fill.hatch = static_cast<uint32_t>(n[0]);
    } else if (Color(w, 1, &fill.color)) {
      fill.kind = FillKind::Solid;
    } else {
      *error = "fill needs R G B, hatch N R G B, or none";
      return false;
    }
    style->fill = fill;
    return true;
  }
  if (verb == "fillrule") {
    if (w.size() != 2 || (w[1] != "alternate" && w[1] != "winding")) {
      *error = "fillrule is alternate or winding";
      return false;
    }
    style->fill.winding = w[1] == "winding";
    return true;
  }
  if (verb == "outline") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) {
      *error = "outline is on or off";
      return false;
    }
    style->outline = w[1] == "on";
    return true;
  }
  // A fresh choice stands for no clipping, which is what clip none stores.
  ClipChoice clip;
  if (w.size() == 2 && w[1] == "none") {
    style->clip = clip;
    return true;
  }
  if (w.size() == 6 && (w[1] == "rect" || w[1] == "ellipse") &&
      Numbers(w, 2, 4, -kMaxCoordinate, kMaxCoordinate, n)) {
    clip.kind = w[1] == "rect" ? ClipKind::Rect : ClipKind::Ellipse;
    for (int i = 0; i < 4; ++i) clip.box[i] = static_cast<int32_t>(n[i]);
    style->clip = clip;
    return true;
  }
  *error = "clip needs none, rect L T R B or ellipse L T R B";
  return false;
}

// Operations with more than four numbers or a file: polygon, curve, images and coded images.
bool ParseShape(const std::vector<std::string>& w, const std::vector<bool>& quoted, JobScript* job,
                const DrawStyle& style, std::string* error) {
  const std::string& verb = w[0];
  if (job->pages.empty()) {
    *error = verb + " outside a page";
    return false;
  }
  if (verb == "coded_image") {
    // The first two values are the position and the third is the piece count, which PlayDrawOp
    // passes on to SendCodedImage.
    DrawOp op = StyledOp(DrawKind::CodedImage, style);
    int64_t n[3];
    if (w.size() != 5 || !Numbers(w, 1, 2, -kMaxCoordinate, kMaxCoordinate, n) || !ParseNumber(w[3], 1, 64, &n[2]) ||
        !quoted[4] || w[4].empty()) {
      *error = "coded_image needs x y, a piece count (1-64) and a \"file\"";
      return false;
    }
    for (int i = 0; i < 3; ++i) op.v[i] = static_cast<int32_t>(n[i]);
    op.file = w[4];
    job->pages.back().push_back(op);
    return true;
  }
  if (verb == "image") {
    DrawOp op = StyledOp(DrawKind::Image, style);
    int64_t n[4];
    // The full form is image x y width height "file" rop 0xNNNN, 8 words. ParseLine sends an image
    // here only with more than 5 words, so index 5 exists.
    const bool withRop = w.size() == 8 && w[6] == "rop" && !quoted[6];
    int64_t rop = 0;
    if (!Numbers(w, 1, 4, -kMaxCoordinate, kMaxCoordinate, n) || !quoted[5] || w[5].empty() ||
        (w.size() != 6 && !withRop) || (withRop && !ParseNumber(w[7], 0, 0xFFFF, &rop))) {
      *error = "image needs x y width height, then optionally a \"file\" and rop 0xNNNN";
      return false;
    }
    for (int i = 0; i < 4; ++i) op.v[i] = static_cast<int32_t>(n[i]);
    op.file = w[5];
    // Without the rop words the operation keeps the default DrawOp gives it.
    if (withRop) op.rop = static_cast<uint32_t>(rop);
    job->pages.back().push_back(op);
    return true;
  }
  const bool curve = verb == "curve";
  const size_t count = w.size() - 1;
  // A curve is one Bezier piece, 8 numbers for 4 points. A polygon needs an even count of at least
  // 6. When the count is wrong the loop below is skipped, so the error is about the count and not
  // about a number.
  const bool sized = curve ? count == 8 : count >= 6 && count % 2 == 0 && count / 2 <= kMaxPolygonPoints;
  DrawOp op = StyledOp(curve ? DrawKind::Curve : DrawKind::Polygon, style);
  for (size_t i = 0; sized && i < count; ++i) {
    int64_t v = 0;
    if (quoted[i + 1] || !ParseNumber(w[i + 1], -kMaxCoordinate, kMaxCoordinate, &v)) {
      *error = RangeProblem(w[i + 1], -kMaxCoordinate, kMaxCoordinate);
      return false;
    }
    op.points.push_back(static_cast<int32_t>(v));
  }
  if (!sized) {
    *error = curve ? "curve needs 4 points"
                   : "polygon needs 3 to " + std::to_string(kMaxPolygonPoints) + " points (it has " +
                         (count % 2 == 0 ? std::to_string(count / 2) : std::to_string(count) + " numbers") + ")";
    return false;
  }
  job->pages.back().push_back(op);
  return true;
}

// Expects at least one word; blank and comment lines are dropped by the caller. The order matters:
// image must be tested by its word count before the table of simple forms, which accepts just 4
// numbers.
bool ParseLine(const std::vector<std::string>& w, const std::vector<bool>& quoted, JobScript* job,
               DrawStyle* style, std::string* error) {
  const std::string& verb = w[0];
  FontChoice* font = &style->font;
  if (verb == "font") return ParseFont(w, quoted, font, error);
  if (IsStyleVerb(verb)) return ParseStyle(w, quoted, style, error);
  if (verb == "polygon" || verb == "curve" || verb == "coded_image" || (verb == "image" && w.size() > 5))
    return ParseShape(w, quoted, job, *style, error);
  // The job's own statements name what the document start hands over: they come before the first page.
  if ((verb == "document" || verb == "fax") && !job->pages.empty()) {
    *error = verb + " comes before the first page";
    return false;
  }
  if (verb == "document") {
    if (w.size() != 2 || !quoted[1] || !ToUtf16(w[1], &job->documentName)) {
      *error = "document needs one plain \"name\"";
      return false;
    }
    return true;
  }
  if (verb == "printer" || verb == "codepage" || verb == "variant") return ParseSystem(w, quoted, job, error);
  if (verb == "set") {
    Setting s{};
    int64_t id = 0;
    // An unquoted number from 1 to 0xFFFF is an identifier and a quoted word is a name, even if it
    // looks like a number. An unquoted word that starts with a digit but is no such number is
    // refused, so a mistyped identifier does not pass as a name.
    if (w.size() != 3 || w[1].empty() || (!quoted[1] && !ParseNumber(w[1], 1, 0xFFFF, &id) &&
                                          std::isdigit(static_cast<unsigned char>(w[1][0])))) {
      *error = "set needs an item identifier or name and a value";
      return false;
    }
    s.id = static_cast<uint32_t>(id);
    // ParseNumber leaves id at 0 when it is not called or fails, and 0 is outside the accepted
    // range, so it marks an item given by name.
    if (id == 0) s.itemName = w[1];
    s.isString = quoted[2];
    // The value is kept as written too, because ApplyJobSettings resolves it against the model's
    // rule once the item is known.
    s.valueText = w[2];
    // An unquoted value that is no number names one of the item's choices.
    const bool number = ParseNumber(w[2], std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), &s.number);
    // The number range runs from the lowest signed to the highest unsigned 32-bit value, so both
    // readings of an item fit. An unquoted 99999999999 is out of range and starts with a digit, so
    // it is refused below instead of being taken for a choice.
    s.choiceName = !s.isString && !number;
    if ((s.isString && !ToUtf16(w[2], &s.text)) || (s.choiceName && std::isdigit(static_cast<unsigned char>(w[2][0])))) {
      *error = "bad value for item " + Shown(w[1]) + ": a \"text\", a number from " +
               std::to_string(std::numeric_limits<int32_t>::min()) + " to " +
               std::to_string(std::numeric_limits<uint32_t>::max()) + " or the name of a choice";
      return false;
    }
    if (!job->pages.empty()) {
      *error = "settings come before the first page";
      return false;
    }
    job->settings.push_back(s);
    return true;
  }
  if (verb == "fax") {
    // Each fax statement adds one destination. Their number is not limited here: the job player
    // refuses a job with more than an address block holds.
    FaxDestination d;
    int64_t setting = 0;
    if (w.size() != 5 || !quoted[1] || !quoted[2] || !quoted[3] || !ToUtf16(w[1], &d.number) ||
        !ToUtf16(w[2], &d.name) || !ToUtf16(w[3], &d.company) || !ParseNumber(w[4], 0, 2, &setting)) {
      *error = "fax needs \"number\" \"recipient\" \"company\" and a communication setting 0-2";
      return false;
    }
    d.commSetting = static_cast<uint16_t>(setting);
    job->faxDestinations.push_back(d);
    return true;
  }
  if (verb == "fax_title" || verb == "fax_comment") {
    const bool title = verb == "fax_title";
    // The header's fields hold 41 and 671 UTF-16 units with their terminator.
    const size_t limit = title ? 40 : 670;
    std::u16string& field = title ? job->faxTitle : job->faxComment;
    std::u16string text;
    if (w.size() != 2 || !quoted[1] || !ToUtf16(w[1], &text)) {
      *error = verb + " needs one \"text\"";
      return false;
    }
    if (text.size() > limit) {
      *error = verb + " holds at most " + std::to_string(limit) + " characters";
      return false;
    }
    // An empty field means the statement has not been given yet, so a second one after a non-empty
    // text is refused.
    if (!field.empty() || !job->pages.empty()) {
      *error = verb + " comes once, before the first page";
      return false;
    }
    field = text;
    return true;
  }
  if (verb == "page") {
    if (w.size() != 1) {
      *error = "page takes nothing";
      return false;
    }
    // Later drawing statements go to this page until the next one, and its presence ends the part
    // of the script where job statements and settings are accepted.
    job->pages.emplace_back();
    return true;
  }
  for (const OpForm& form : kOps) {
    if (verb != form.word) continue;
    if (job->pages.empty()) {
      *error = verb + " outside a page";
      return false;
    }
    // The verb counts as a word: text x y "string" makes 1 + 2 + 1 = 4.
    const size_t expected = 1 + form.numbers + (form.withText ? 1 : 0);
    if (w.size() != expected) {
      *error = verb + " needs " + std::to_string(expected - 1) + " values";
      return false;
    }
    DrawOp op = StyledOp(form.kind, *style);
    // The current font stays with text operations; lines and shapes carry the default one.
    if (!form.withText) op.font = FontChoice{};
    for (int i = 0; i < form.numbers; ++i) {
      int64_t v = 0;
      if (!ParseNumber(w[1 + i], -kMaxCoordinate, kMaxCoordinate, &v)) {
        *error = RangeProblem(w[1 + i], -kMaxCoordinate, kMaxCoordinate);
        return false;
      }
      op.v[i] = static_cast<int32_t>(v);
    }
    if (form.withText && (!quoted.back() || !ToUtf16(w.back(), &op.text))) {
      *error = verb + " needs a plain \"string\"";
      return false;
    }
    job->pages.back().push_back(op);
    return true;
  }
  *error = "unknown statement '" + Shown(verb) + "'";
  return false;
}

}  // namespace

bool ParseJobScript(const std::string& text, JobScript* out, std::string* error) {
  JobScript job;
  DrawStyle style;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string reason;
    // SplitWords gives its reason on failure. Otherwise the first faulty quoted text supplies one,
    // and either keeps ParseLine from being called on this line.
    if (SplitWords(line, &words, &quoted, &reason)) {
      for (size_t i = 0; i < words.size() && reason.empty(); ++i) {
        if (quoted[i]) reason = TextProblem(words[i]);
      }
    }
    if (!reason.empty() || (!words.empty() && !ParseLine(words, quoted, &job, &style, &reason))) {
      *error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
  }
  // Also catches an empty script, or one of comments alone. *out has not been touched at this
  // point.
  if (job.pages.empty()) {
    *error = "the job has no page";
    return false;
  }
  *out = std::move(job);
  return true;
}

}  // namespace kvt::print
