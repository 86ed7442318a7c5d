// Job scripts: a small readable description of a print job, its settings by item identifier and
// its pages of drawing operations. One statement a line; '#' starts a comment.
//
//   document "Quarterly report"     the document name
//   set 0x0127 4                     a setting: item identifier, then a number or a "string"
//   page                             starts a page; a page without operations prints blank
//   font "Liberation Serif" 50 bold  the font of the text that follows: face, height in pixels,
//                                      then bold and/or italic (default "Liberation Sans" 50)
//   text 200 300 "Hello"             drawing operations in drawing-surface pixels:
//   line 100 100 2000 100              text x y "string", line x1 y1 x2 y2,
//   rect 100 400 800 900               rect and ellipse left top right bottom,
//   ellipse 900 400 1600 900           image x y width height
//   image 100 1000 256 128
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvt::print {

enum class DrawKind { Text, Line, Rect, Ellipse, Image };

struct FontChoice {
  std::u16string face = u"Liberation Sans";
  int32_t height = 50;
  bool bold = false;
  bool italic = false;
};

struct DrawOp {
  DrawKind kind;
  int32_t v[4];
  std::u16string text;
  FontChoice font;  // text operations only
};

struct Setting {
  uint32_t id;
  bool isString;
  int64_t number;
  std::u16string text;
};

struct JobScript {
  std::u16string documentName = u"kvtprint job";
  std::vector<Setting> settings;
  std::vector<std::vector<DrawOp>> pages;
};

// Parses a script; false with "line N: reason" in error for the first bad line.
bool ParseJobScript(const std::string& text, JobScript* out, std::string* error);

}  // namespace kvt::print
