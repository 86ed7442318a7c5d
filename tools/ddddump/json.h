// A small ordered JSON value and its canonical printing (2-space indent, keys in insertion order).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Json {
 public:
  enum class Kind { Null, Bool, Int, Real, String, Array, Object };

  Json() = default;
  static Json boolean(bool v);
  static Json integer(int64_t v);
  static Json real(double v);
  static Json string(std::string v);
  static Json array();
  static Json object();

  Json& push(Json v);                        // arrays
  Json& set(const std::string& key, Json v);  // objects
  std::string print() const;

 private:
  void print(std::string& out, int indent) const;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  int64_t int_ = 0;
  double real_ = 0;
  std::string string_;
  std::vector<Json> items_;
  std::vector<std::string> keys_;
};
