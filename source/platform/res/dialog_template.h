// A parsed view of a dialog template resource (DIALOG or DIALOGEX): the dialog's frame and font and
// each control with its class, id, styles, text and rectangle in dialog units.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

namespace kvt::res {

// A template field that is either absent, a 16-bit ordinal or a string.
struct TemplateName {
  bool present = false;
  WORD ordinal = 0;  // when present and text is empty
  std::u16string text;
};

struct DialogControl {
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::u16string className;  // the predefined classes' atoms are given by name ("Button", "Edit" ...)
  TemplateName text;         // a string, or an ordinal (an icon or bitmap of a static control)
  std::vector<BYTE> creationData;

  RECT Rect() const { return RECT{x, y, x + cx, y + cy}; }
};

struct DialogTemplate {
  bool extended = false;
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;
  TemplateName windowClass;
  std::u16string title;
  bool hasFont = false;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::u16string typeface;
  std::vector<DialogControl> controls;
};

// Parses a template as found by FindResourceW(..., RT_DIALOG); false, with dialog emptied, when it is
// damaged (a field runs past the end, or the control count promises more controls than the data holds).
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& dialog);

}  // namespace kvt::res
