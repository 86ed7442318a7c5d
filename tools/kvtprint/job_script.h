// Job scripts: a small readable description of a print job, its settings by item identifier and
// its pages of drawing operations. One statement a line; '#' starts a comment.
//
//   document "Quarterly report"     the document name
//   printer "Ormix P-J3000" "PJ3000.DDD"   the printer to install and its model's main device
//                                      description (default: the colour model, "Ormix MF C4500")
//   codepage 932                     the ANSI code page of the system printing: 1252 (default) or 932
//   variant fax                      the printer's interface module: printer (kvtprnui, default) or fax
//                                      (kvtfaxui, whose document start runs the fax steps)
//   set 0x0127 4                     a setting: item identifier, then a number or a "string";
//   set Orientation Landscape          or the model's names for the item and the choice ("quoted"
//                                      when they hold spaces); the model refuses what it does not allow
//   fax "0312345678" "Ann Lee" "Lee & Co" 0   a fax destination: number, recipient, company and
//                                      communication setting (0 normal, 1 confidential box, 2 relay);
//                                      the fax variant reads them from the fax address file, as its
//                                      send sheet leaves them
//   fax_title "Quarterly figures"    the cover-sheet title of the fax (at most 40 characters) and
//   fax_comment "Please call back"     its comment (at most 670 characters), once each, before any page
//   page                             starts a page; a page without operations prints blank
//   font "Liberation Serif" 50 bold  the font of the text that follows: face, height in pixels,
//                                      then bold and/or italic (default "Liberation Sans" 50);
//   font "Ormix Gothic" 60 device      "device" picks the printer's resident font of that face
//   text 200 300 "Hello"             drawing operations in drawing-surface pixels (strings are UTF-8):
//   line 100 100 2000 100              text x y "string", line x1 y1 x2 y2,
//   rect 100 400 800 900               rect and ellipse left top right bottom,
//   ellipse 900 400 1600 900           image x y width height
//   image 100 1000 256 128             image x y width height: a generated picture, or
//   image 100 1000 256 128 "a.png" rop 0x8888   a PNG file, optionally drawn with a raster operation
//   polygon 100 100 400 100 250 300     polygon x1 y1 x2 y2 x3 y3 ...: a filled shape
//   curve 100 100 200 0 300 200 400 100   a Bezier stroke: start, two control points, end
// The style of the operations that follow:
//   pen 4 255 0 0                    pen width in pixels (0: the thinnest line) and colour R G B
//   dash 30 10                       dash lengths of the pen; "dash none" draws solid lines
//   fill 200 220 255                 fill colour of rect, ellipse and polygon; "fill none",
//   fill hatch 2 0 0 255               or "fill hatch N R G B" with an engine hatch 0-5
//   fillrule winding                 "alternate" (the default) or "winding"
//   outline on                       rect, ellipse and polygon also get the pen's outline
//   clip rect 100 100 900 900        clip of the operations that follow: "clip none",
//   clip ellipse 100 100 900 900       "clip rect L T R B" or "clip ellipse L T R B"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvt::print {

enum class DrawKind { Text, Line, Rect, Ellipse, Image, Polygon, Curve, CodedImage };

struct FontChoice {
  std::u16string face = u"Liberation Sans";
  int32_t height = 50;
  bool bold = false;
  bool italic = false;
  bool device = false;  // a resident font of the printer, chosen by its face name
};

// Colours are R G B in one number: red in the low byte, as the device's palette holds them.
struct PenChoice {
  int32_t width = 0;
  uint32_t color = 0;
  std::vector<int32_t> dashes;
};

enum class FillKind { None, Solid, Hatch };
struct FillChoice {
  FillKind kind = FillKind::Solid;
  uint32_t color = 0;
  uint32_t hatch = 0;
  bool winding = false;
};

enum class ClipKind { None, Rect, Ellipse };
struct ClipChoice {
  ClipKind kind = ClipKind::None;
  int32_t box[4] = {0, 0, 0, 0};
};

struct DrawOp {
  DrawKind kind;
  int32_t v[4];
  std::u16string text;
  FontChoice font;  // text operations only
  PenChoice pen;
  FillChoice fill;
  bool outline = false;
  ClipChoice clip;
  std::vector<int32_t> points;  // polygon and curve: x, y pairs
  std::string file;             // image: a PNG file, or empty for the generated picture; coded image: JPEG or PNG
  uint32_t rop = 0xCCCC;
};

// A setting: the item by identifier or by the model's name for it, the value as a number, a "string"
// or the name of one of the item's choices (resolved against the model when the job plays).
struct Setting {
  uint32_t id;
  bool isString;
  int64_t number;
  std::u16string text;
  std::string itemName = {};   // set instead of id when the item is named
  std::string valueText = {};  // the value as written, for the model's choice names and messages
  bool choiceName = false;     // the value is an unquoted word: the name of one of the item's choices
};

// A fax destination; the job's destinations go to the driver as one address block.
struct FaxDestination {
  std::u16string number;
  std::u16string name;
  std::u16string company;
  uint16_t commSetting = 0;  // 0 normal, 1 confidential box, 2 relay
};

struct JobScript {
  std::u16string documentName = u"kvtprint job";
  std::u16string printerName = u"Ormix MF C4500";
  std::u16string dataFile = u"MFC4500.DDD";
  uint32_t codePage = 1252;
  std::string modelFolder;  // a host folder holding the model (a test's own), else the program folder
  std::u16string configModule = u"kvtprnui.dll";  // the printer's configuration module (a test's: kvtfaxui.dll)
  std::vector<Setting> settings;
  std::vector<FaxDestination> faxDestinations;
  std::u16string faxTitle;    // the cover sheet's, kept in the address block's header
  std::u16string faxComment;
  std::vector<std::vector<DrawOp>> pages;
  // The devmode the application prints with, as a sheet returned it (1540 or 5348 bytes); empty: the
  // model's default devmode. The script's settings go on top of it.
  std::vector<uint8_t> applicationDevmode;
};

// Parses a script; false with "line N: reason" in error for the first bad line.
bool ParseJobScript(const std::string& text, JobScript* out, std::string* error);

}  // namespace kvt::print
