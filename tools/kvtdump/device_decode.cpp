/*
 * Walks a print job's device output from front to back, prints each part with its offset and
 * collects departures from the expected layout as issues. Header lines, version lines, objects and
 * tail are read in that order, and each step hands the next the offset where it stopped. An offset
 * of 0 means the step could not go on, and the run then ends without a summary. Lesser problems
 * are recorded and the walk continues, so one run can report several. Image objects are also
 * decoded, which may need a temporary file.
 */
#include "device_decode.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "device_image_decode.h"
#include "device_objects.h"

namespace kvt::dump {
namespace {

constexpr std::string_view kUniversalExit = "\x1B%-12345X";
constexpr std::string_view kLanguageLine = "%QVKVT-";
constexpr std::string_view kSystemLine = "%WINNT-";
constexpr std::string_view kEndOfJob[] = {"@PJL EOJ", "@EOJO"};

// A line of job-control text with control bytes made visible.
std::string Visible(std::string_view line) {
  // Bytes from 0x80 up pass through unchanged; the cast to unsigned char keeps them from comparing
  // as negative, and so below 0x20, where char is signed. A tab becomes the four characters \x09.
  std::string text;
  for (const char c : line) {
    if (c == '\x1B') {
      text += "<ESC>";
    } else if (c == '\r') {
      text += "<CR>";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      text += hex;
    } else {
      text += c;
    }
  }
  return text;
}

// Holds views of the caller's buffer rather than a copy, so the bytes must outlive Run. Issues and
// counters only grow, which makes one object good for one run.
class DeviceDecoder {
 public:
  DeviceDecoder(const uint8_t* data, size_t size, std::ostream* out)
      : text_(reinterpret_cast<const char*>(data), size), data_(data), size_(size), out_(out) {}

  std::vector<KvtIssue> Run() {
    if (!text_.starts_with(kUniversalExit)) {
      Issue(0, "device output does not begin with the universal exit");
      return issues_;
    }
    const size_t versions = FindLine(kLanguageLine);
    if (versions == std::string_view::npos) {
      // With no version line to mark where the header ends, all of the output is printed as header
      // text.
      Lines("header", 0, size_);
      Issue(size_, "no version line \"%QVKVT-...%\" after the header");
      return issues_;
    }
    Lines("header", 0, versions);
    size_t at = VersionLines(versions);
    // Zero is free to mean failure, because a successful offset lies past two line ends and is at
    // least 2.
    if (at == 0) return issues_;
    at = Objects(at);
    if (at == 0) return issues_;
    Tail(at);
    Summary();
    return issues_;
  }

 private:
  void Issue(size_t offset, const std::string& message) { issues_.push_back({offset, message}); }

  void Print(size_t offset, const std::string& part, const std::string& text) {
    if (out_ == nullptr) return;
    char head[32];
    std::snprintf(head, sizeof head, "%08zX  %-7s ", offset, part.c_str());
    *out_ << head << text << '\n';
  }

  // The start of the first line that begins with `prefix`; a header cut down to the universal exit
  // alone (a form registration) has the line right after it.
  size_t FindLine(std::string_view prefix) const {
    // The universal exit is nine bytes long, so a match at offset 9 counts although no LF comes
    // before it. Matches in the middle of other lines are passed over by searching again from the
    // next byte.
    for (size_t at = text_.find(prefix); at != std::string_view::npos; at = text_.find(prefix, at + 1))
      if (at == 0 || text_[at - 1] == '\n' || at == kUniversalExit.size()) return at;
    return std::string_view::npos;
  }

  // Prints the LF-ended lines of [from, to) and counts them.
  size_t Lines(const char* part, size_t from, size_t to) {
    size_t count = 0;
    while (from < to) {
      size_t end = text_.find('\n', from);
      // The last line may lack its LF, or have it beyond the range; it is then cut at `to`, and
      // from becomes to + 1, which ends the loop. A range that ends with LF gives no extra empty
      // line.
      if (end == std::string_view::npos || end >= to) end = to;
      Print(from, part, Visible(text_.substr(from, end - from)));
      ++count;
      from = end + 1;
    }
    return count;
  }

  // "%QVKVT-a.b.c%" LF and "%WINNT-x.y,KVTDRV-b.r%" LF; the offset after them, 0 when they are wrong.
  size_t VersionLines(size_t at) {
    const size_t firstEnd = text_.find('\n', at);
    const size_t secondEnd = firstEnd == std::string_view::npos ? firstEnd : text_.find('\n', firstEnd + 1);
    if (secondEnd == std::string_view::npos) {
      Issue(at, "version lines cut off");
      return 0;
    }
    const std::string first(text_.substr(at, firstEnd - at));
    const std::string second(text_.substr(firstEnd + 1, secondEnd - firstEnd - 1));
    unsigned a = 0, b = 0, c = 0, major = 0, minor = 0, build = 0, revision = 0;
    char close = 0;
    // The fourth conversion takes the character after the last number, so a count of 4 shows that
    // something follows c. Testing back() as well requires the line to end in '%'; a CR before the
    // LF is therefore reported. A bad line is only an issue, and the offsets stay usable.
    if (std::sscanf(first.c_str(), "%%QVKVT-%u.%u.%u%c", &a, &b, &c, &close) != 4 || close != '%' ||
        first.back() != '%')
      Issue(at, "language version line is not \"%QVKVT-a.b.c%\"");
    // The system version is read as hexadecimal and the driver build and revision as decimal.
    // Unlike the first line, text after the closing '%' is accepted.
    if (!second.starts_with(kSystemLine) ||
        std::sscanf(second.c_str(), "%%WINNT-%x.%x,KVTDRV-%u.%u%c", &major, &minor, &build, &revision, &close) != 5 ||
        close != '%')
      Issue(firstEnd + 1, "system version line is not \"%WINNT-x.y,KVTDRV-b.r%\"");
    Print(at, "version", first + "  (device language " + std::to_string(a) + "." + std::to_string(b) + "." +
                             std::to_string(c) + ")");
    Print(firstEnd + 1, "version", second);
    return secondEnd + 1;
  }

  // The objects from EA to EB; the offset after EB, 0 when they cannot be read to the end.
  size_t Objects(size_t at) {
    bool first = true;
    while (at < size_) {
      DeviceObject object;
      if (!ReadDeviceObject(data_, size_, at, &object)) {
        // On failure the object's text serves as the message. Without a size there is no way to
        // find the next object, so the walk ends here.
        Issue(at, object.text);
        return 0;
      }
      const char code[3] = {static_cast<char>(object.code >> 8), static_cast<char>(object.code & 0xFF), 0};
      if (first && object.code != ('E' << 8 | 'A')) Issue(at, "the objects do not begin with 'E''A'");
      first = false;
      Print(at, "object", std::string(code) + "  " + object.name + (object.text.empty() ? "" : "  " + object.text));
      // A bad image adds an issue but does not stop the walk, since the object's size is already
      // known.
      if (object.code == ('C' << 8 | 'Q') || object.code == ('C' << 8 | 'q')) Image(at);
      ++objects_;
      Page(at, object.code);
      at += object.size;
      if (object.code == ('E' << 8 | 'B')) {
        if (inPage_) Issue(at, "the job ends inside a page");
        return at;
      }
    }
    Issue(size_, "no 'E''B' before the end of the output");
    return 0;
  }

  // An image object's data must decode, by its method, to exactly its width x height pixels.
  void Image(size_t at) {
    const std::optional<DeviceImage> image = ReadDeviceImage(data_, size_, at);
    if (!image) {
      Issue(at, "image object cannot be read");
      return;
    }
    // The process id keeps concurrent runs apart. The file is removed whether or not decoding
    // succeeded, and the error_code overload keeps a failed removal from throwing.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("kvtdump-" + std::to_string(getpid()) + "-image.tif");
    std::string error;
    const Pixels pixels = DecodeDeviceImage(*image, scratch.string(), &error);
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (!pixels) {
      Issue(at, "image data does not decode: " + error);
      return;
    }
    Print(at, "image", std::to_string(image->width) + " x " + std::to_string(image->height) + ", method " +
                           std::to_string(image->method) + ", " + std::to_string(image->data.size()) +
                           " coded bytes decode to " + std::to_string(pixels->size()) + " pixel bytes");
  }

  // Ec opens a page, FB shows it and ED ends it.
  void Page(size_t at, uint16_t code) {
    // After a misplaced start or end the state follows the newest object, so one missing ED gives
    // one issue at the next Ec instead of one for each later object.
    if (code == ('E' << 8 | 'c')) {
      if (inPage_) Issue(at, "page start inside a page");
      inPage_ = true;
      ++pages_;
    } else if (code == ('E' << 8 | 'D')) {
      if (!inPage_) Issue(at, "page end outside a page");
      inPage_ = false;
    } else if (code == ('F' << 8 | 'B') && !inPage_) {
      Issue(at, "show page outside a page");
    }
  }

  // Universal exit, the job-information comment when there is one, then the end-of-job line.
  void Tail(size_t at) {
    // The tail may start at the very end of the output; substr then gives an empty view and the
    // checks below report it.
    if (text_.substr(at).compare(0, kUniversalExit.size(), kUniversalExit) != 0)
      Issue(at, "the tail does not begin with the universal exit");
    tailLines_ = Lines("tail", at, size_);
    std::string_view rest = text_.substr(at);
    // One LF and then one CR are dropped, in that order, so that both LF and CR LF endings leave
    // the bare last line. Only its end is compared, so other text may stand before the end-of-job
    // mark on that line.
    if (rest.ends_with('\n')) rest.remove_suffix(1);
    if (rest.ends_with('\r')) rest.remove_suffix(1);
    const size_t lineStart = rest.rfind('\n');
    const std::string_view last = lineStart == std::string_view::npos ? rest : rest.substr(lineStart + 1);
    if (!last.ends_with(kEndOfJob[0]) && !last.ends_with(kEndOfJob[1]))
      Issue(size_, "the tail does not end with \"@PJL EOJ\" or \"@EOJO\"");
    if (!text_.ends_with('\n')) Issue(size_, "the tail does not end with a line end");
  }

  void Summary() {
    if (out_ == nullptr) return;
    *out_ << "device output: " << size_ << " bytes, " << objects_ << " objects, " << pages_ << " pages, "
          << tailLines_ << " tail lines, " << (issues_.empty() ? "sound" : std::to_string(issues_.size()) + " problems")
          << '\n';
  }

  std::string_view text_;
  const uint8_t* data_;
  size_t size_;
  std::ostream* out_;
  std::vector<KvtIssue> issues_;
  size_t objects_ = 0;
  size_t pages_ = 0;
  size_t tailLines_ = 0;
  bool inPage_ = false;
};

}  // namespace

bool IsDeviceOutput(const uint8_t* data, size_t size) {
  return size >= kUniversalExit.size() && std::memcmp(data, kUniversalExit.data(), kUniversalExit.size()) == 0;
}

std::vector<KvtIssue> DecodeDeviceOutput(const uint8_t* data, size_t size, std::ostream* out) {
  return DeviceDecoder(data, size, out).Run();
}

}  // namespace kvt::dump
