// Encoders of texts, typed values and items.
#include "source_values.h"

#include <cstring>

#include "compiler.h"
#include "core/ddd/ddd_format.h"

namespace dddc {

// Turns the YAML forms of numbers, texts, typed values and items into the little-endian bytes of a
// device description. writeItem writes an item's fixed fields and leaves its value to
// writeDevValue, which picks the encoding by type and sends texts through negativeStringBody and
// ansi. Integers with a range go through number, so a bad one stops with a CompileError before it
// is cast to a narrower field. The parameter what carries the path of the value, growing by parts
// such as .value or .id, so that an error names its place.
int64_t number(const YAML::Node& node, const std::string& what, int64_t min, int64_t max) {
  if (!node || !node.IsScalar()) throw CompileError(what + ": a number is needed");
  int64_t v;
  try {
    v = node.as<int64_t>();
  } catch (const YAML::Exception&) {
    throw CompileError(what + ": '" + node.Scalar() + "' is not a number");
  }
  // Both ends are allowed, so callers pass the largest value that the target field can hold.
  if (v < min || v > max) throw CompileError(what + ": " + node.Scalar() + " is out of range");
  return v;
}

// The cast loses nothing because number has already held the value to 0..max. The fallback itself
// is not checked against max.
uint32_t numberOr(const YAML::Node& node, const std::string& what, uint32_t fallback, uint32_t max) {
  if (!given(node)) return fallback;
  return static_cast<uint32_t>(number(node, what, 0, max));
}

std::string ansi(const std::string& utf8, const std::string& what) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<uint8_t>(utf8[i]);
    uint32_t cp;
    if (c < 0x80) {
      cp = c;
      i += 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      // The low five bits of the first byte and the low six of the second form the code: C3 A9
      // gives 3 << 6 | 29 hex, which is E9.
      cp = ((c & 0x1F) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3F);
      i += 2;
    } else {
      throw CompileError(what + ": text '" + utf8 + "' has a character outside code page 1252");
    }
    if (cp >= 0x80 && cp < 0xA0) throw CompileError(what + ": text '" + utf8 + "' has a control character");
    // A NUL inside the text would end it early, as the stored body is closed by an inverted NUL.
    if (cp == 0) throw CompileError(what + ": text holds a NUL");
    out.push_back(static_cast<char>(cp));
  }
  return out;
}

// An absent text gives no bytes at all, while a given text without characters still gives the one
// byte of its inverted NUL.
std::vector<uint8_t> negativeStringBody(const YAML::Node& text, const std::string& what) {
  std::vector<uint8_t> body;
  if (!given(text)) return body;
  std::string plain;
  uint32_t module = 0, string = 0;
  if (text.IsMap()) {
    plain = text["text"] ? text["text"].as<std::string>() : std::string();
    // The minimum of 1 keeps 0 free to mean the plain form, which the test of module below relies
    // on.
    module = static_cast<uint32_t>(number(text["module"], what + ".module", 1, 0xFFFF));
    string = static_cast<uint32_t>(number(text["string"], what + ".string", 1, 0xFFFF));
  } else {
    plain = text.as<std::string>();
  }
  // Each byte is stored as its complement, so "AB" (41 42) becomes BE BD, followed by FF.
  for (char ch : ansi(plain, what)) body.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(ch)));
  body.push_back(0xFF);  // the inverted NUL
  // Module 1 with string 2 appends 01 00 02 00 00, low byte first.
  if (module != 0) {
    body.push_back(module & 0xFF);
    body.push_back(module >> 8);
    body.push_back(string & 0xFF);
    body.push_back(string >> 8);
    body.push_back(0);
  }
  // The limit covers the inverted NUL and the resource tail too, because writeText stores the
  // length of the whole body in a u16.
  if (body.size() > 0xFFFF) throw CompileError(what + ": text too long");
  return body;
}

void writeText(ByteWriter& out, const YAML::Node& text, const std::string& what) {
  std::vector<uint8_t> body = negativeStringBody(text, what);
  out.u16(static_cast<uint32_t>(body.size()));
  out.raw(body);
}

namespace {

struct TypeName {
  const char* name;
  uint8_t type;
  uint16_t size;  // default stored size
};

const TypeName kTypes[] = {
    {"flag", DDD_TYPE_FLAG, 1},     {"i16", DDD_TYPE_I16, 2},   {"u16", DDD_TYPE_U16, 2},
    {"i32", DDD_TYPE_I32, 4},       {"u32", DDD_TYPE_U32, 4},   {"text", DDD_TYPE_TEXT, 0},
    {"f32", DDD_TYPE_F32, 4},       {"u8", DDD_TYPE_U8, 1},     {"logfont", DDD_TYPE_LOGFONT, 92},
    {"u32copy", DDD_TYPE_U32_COPY, 4}, {"group", DDD_TYPE_GROUP, 2},
};

// Returns the entry by value, since a type given by number has no row in the table to refer to.
TypeName typeEntry(const YAML::Node& node, const std::string& what) {
  if (!node) throw CompileError(what + ": value type missing");
  std::string name = node.as<std::string>();
  for (const TypeName& t : kTypes) {
    if (name == t.name) return t;
  }
  // A type without a name is given by its number; its value is given as bytes.
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
    return {"", static_cast<uint8_t>(number(node, what + ".type", 0, 255)), 0};
  }
  throw CompileError(what + ": unknown value type '" + name + "'");
}

// Takes the lowest n bytes, low byte first: 0x1234 with n = 2 gives 34 12.
void littleEndian(std::vector<uint8_t>& out, uint64_t v, size_t n) {
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

uint8_t valueType(const YAML::Node& node, const std::string& what) { return typeEntry(node, what).type; }

// A null result makes the dump write the type as a number, a form that typeEntry reads back.
const char* valueTypeName(uint8_t type) {
  for (const TypeName& t : kTypes) {
    if (t.type == type) return t.name;
  }
  return nullptr;
}

std::vector<uint8_t> hexBytes(const YAML::Node& node, const std::string& what) {
  std::string hex;
  for (char c : node.as<std::string>()) {
    if (c != ' ') hex.push_back(c);
  }
  // Spaces are gone by now, so "0a 1b" and "0a1b" are the same four digits, and an even count
  // gives every pair below two of them.
  if (hex.size() % 2 != 0) throw CompileError(what + ": odd number of hex digits");
  std::vector<uint8_t> out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    try {
      out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    } catch (const std::exception&) {
      throw CompileError(what + ": bad hex digits");
    }
  }
  return out;
}

// {type, value} or {type, bytes}; an optional size overrides the stored size field.
void writeDevValue(ByteWriter& out, const YAML::Node& node, const std::string& what) {
  // A value that is not given still takes three bytes, type 0 and size 0, so the fields after it
  // keep their place.
  if (!given(node)) {
    out.u8(0);
    out.u16(0);
    return;
  }
  const TypeName t = typeEntry(node["type"], what);
  std::vector<uint8_t> payload;
  const YAML::Node& v = node["value"];
  // Raw bytes win over a value when both are present.
  if (node["bytes"]) {
    payload = hexBytes(node["bytes"], what);
  } else if (!v) {
    // No value: size 0.
  } else if (t.type == DDD_TYPE_TEXT) {
    payload = negativeStringBody(v, what);
  } else if (t.type == DDD_TYPE_F32) {
    float f = v.as<float>();
    uint32_t bits;
    // Copies the bit pattern of the float; 1.0 becomes 3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &f, 4);
    littleEndian(payload, bits, 4);
  } else if (t.type == DDD_TYPE_FLAG) {
    payload.push_back(v.as<bool>() ? 1 : 0);
  } else {
    bool isSigned = t.type == DDD_TYPE_I16 || t.type == DDD_TYPE_I32;
    // The range follows from the stored size: i16 gets -32768..32767 and u8 gets 0..255.
    int64_t lo = isSigned ? -(int64_t{1} << (8 * t.size - 1)) : 0;
    int64_t hi = isSigned ? (int64_t{1} << (8 * t.size - 1)) - 1 : (int64_t{1} << (8 * t.size)) - 1;
    littleEndian(payload, static_cast<uint64_t>(number(v, what, lo, hi)), t.size);
  }
  uint32_t size = node["size"] ? static_cast<uint32_t>(number(node["size"], what + ".size", 0, 0xFFFF))
                               : static_cast<uint32_t>(payload.size());
  out.u8(t.type);
  out.u16(size);
  // A value of size 0 stores nothing, whatever its type: the reader reads no value bytes after it.
  if (size != 0) out.raw(payload);
}

// {tag, op, id, value}
void writeItem(ByteWriter& out, const YAML::Node& item, const std::string& what) {
  if (!item || !item.IsMap()) throw CompileError(what + ": an item {op, id, value} is needed");
  // The tag and op may be left out and are then 0, but an id is required.
  out.u16(numberOr(item["tag"], what + ".tag", 0, 0xFFFF));
  out.u8(numberOr(item["op"], what + ".op", 0, 0xFF));
  out.u16(static_cast<uint32_t>(number(item["id"], what + ".id", 0, 0xFFFF)));
  writeDevValue(out, item["value"], what + ".value");
}

}  // namespace dddc
