// Canonical JSON printing.
#include "json.h"

#include <cstdio>

// Builds JSON values and prints them in one fixed layout. The static makers set the kind and the
// one member that belongs to it; push and set then fill arrays and objects and return the value
// itself for chaining. The public print starts the private one at indent 0, which calls itself for
// nested values and appends to a single shared string.
Json Json::boolean(bool v) {
  Json j;
  j.kind_ = Kind::Bool;
  j.bool_ = v;
  return j;
}
Json Json::integer(int64_t v) {
  Json j;
  j.kind_ = Kind::Int;
  j.int_ = v;
  return j;
}
Json Json::real(double v) {
  Json j;
  j.kind_ = Kind::Real;
  j.real_ = v;
  return j;
}
Json Json::string(std::string v) {
  Json j;
  j.kind_ = Kind::String;
  j.string_ = std::move(v);
  return j;
}
Json Json::array() {
  Json j;
  j.kind_ = Kind::Array;
  return j;
}
Json Json::object() {
  Json j;
  j.kind_ = Kind::Object;
  return j;
}

Json& Json::push(Json v) {
  items_.push_back(std::move(v));
  return *this;
}

// Keys and items grow together, so keys_[i] belongs to items_[i]. A key set twice is not replaced
// but printed twice.
Json& Json::set(const std::string& key, Json v) {
  keys_.push_back(key);
  items_.push_back(std::move(v));
  return *this;
}

namespace {

void quote(std::string& out, const std::string& s) {
  out.push_back('"');
  // Reading as unsigned char keeps UTF-8 bytes from 0x80 up from looking negative and being
  // escaped as control characters.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
}

}  // namespace

void Json::print(std::string& out, int indent) const {
  std::string pad(static_cast<size_t>(indent + 2), ' ');
  switch (kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += bool_ ? "true" : "false"; break;
    case Kind::Int: out += std::to_string(int_); break;
    case Kind::Real: {
      char buf[32];
      // Nine significant digits are enough to get the same 32-bit float back: 0.1f prints as
      // 0.100000001.
      std::snprintf(buf, sizeof buf, "%.9g", real_);
      out += buf;
      break;
    }
    case Kind::String: quote(out, string_); break;
    case Kind::Array:
    case Kind::Object: {
      bool object = kind_ == Kind::Object;
      if (items_.empty()) {
        out += object ? "{}" : "[]";
        break;
      }
      out += object ? "{\n" : "[\n";
      for (size_t i = 0; i < items_.size(); ++i) {
        out += pad;
        if (object) {
          quote(out, keys_[i]);
          out += ": ";
        }
        items_[i].print(out, indent + 2);
        // The last item gets no comma, which JSON does not allow there.
        out += i + 1 < items_.size() ? ",\n" : "\n";
      }
      out += std::string(static_cast<size_t>(indent), ' ') + (object ? "}" : "]");
      break;
    }
  }
}

std::string Json::print() const {
  std::string out;
  print(out, 0);
  out.push_back('\n');
  return out;
}
