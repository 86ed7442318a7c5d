/*
 * Turns the bytes of a dialog template into a DialogTemplate, in either the standard or the
 * extended layout. ParseInto picks the layout from the first two words, then carries one running
 * offset through the frame, the names, the optional font and the controls. Each field starts where
 * the previous one ended, so the reads must keep their order. Any read past the end stops the
 * parse, and ParseDialogTemplate then clears the result.
 */
#include "platform/res/dialog_template.h"

#include "platform/res/byte_reader.h"
#include "platform/res/resource_index.h"

namespace kvt::res {
namespace {

constexpr WORD kExtendedSignature = 0xFFFF;
constexpr DWORD kSetFontStyle = 0x40;  // DS_SETFONT (DS_SHELLFONT includes it)

// Predefined control classes stored as atoms.
constexpr struct {
  WORD atom;
  const char16_t* name;
} kClassAtoms[] = {{0x80, u"Button"},    {0x81, u"Edit"},     {0x82, u"Static"},
                   {0x83, u"ListBox"},   {0x84, u"ScrollBar"}, {0x85, u"ComboBox"}};

// Rounds up to a multiple of four: 26 becomes 28, and 28 stays 28.
size_t AlignDword(size_t offset) { return (offset + 3) & ~static_cast<size_t>(3); }

// The first word selects the form: 0 is an absent name, 0xFFFF is followed by an ordinal, and
// anything else is already the first character of a string, so the offset is not advanced before
// WideString reads it.
bool ReadName(const ByteReader& in, size_t& at, TemplateName& name) {
  WORD first = 0;
  if (!in.U16(at, first)) return false;
  name = TemplateName{};
  if (first == 0) {
    at += 2;
    return true;
  }
  name.present = true;
  if (first == 0xFFFF) {
    if (!in.U16(at + 2, name.ordinal)) return false;
    at += 4;
    return true;
  }
  return in.WideString(at, name.text);
}

// Controls start on a four-byte boundary counted from the template's start. The extended layout
// puts a help id first, swaps the two style fields and widens the id to 32 bits.
bool ReadControl(const ByteReader& in, size_t& at, bool extended, DialogControl& control) {
  at = AlignDword(at);
  if (extended) {
    if (!in.U32(at, control.helpId) || !in.U32(at + 4, control.exStyle) || !in.U32(at + 8, control.style)) return false;
    at += 12;
  } else {
    if (!in.U32(at, control.style) || !in.U32(at + 4, control.exStyle)) return false;
    at += 8;
  }
  if (!in.I16(at, control.x) || !in.I16(at + 2, control.y) || !in.I16(at + 4, control.cx) || !in.I16(at + 6, control.cy)) {
    return false;
  }
  at += 8;
  if (extended) {
    if (!in.U32(at, control.id)) return false;
    at += 4;
  } else {
    WORD id = 0;
    if (!in.U16(at, id)) return false;
    control.id = id;
    at += 2;
  }
  TemplateName windowClass;
  if (!ReadName(in, at, windowClass)) return false;
  control.className = windowClass.text;
  // Predefined classes get one spelling, whether stored as an atom or as a name in any case.
  for (const auto& known : kClassAtoms) {
    // The ordinal counts only when no text was read; an ordinal outside the table leaves className
    // empty.
    const bool byAtom = windowClass.present && windowClass.text.empty() && known.atom == windowClass.ordinal;
    if (byAtom || UpperName(windowClass.text) == UpperName(known.name)) control.className = known.name;
  }
  if (!ReadName(in, at, control.text)) return false;
  WORD extra = 0;
  if (!in.U16(at, extra)) return false;
  at += 2;
  // Checked before the copy, since assign takes raw pointers and does no bounds check of its own.
  if (!in.Holds(at, extra)) return false;
  control.creationData.assign(in.data() + at, in.data() + at + extra);
  at += extra;
  return true;
}

bool ParseInto(const void* data, size_t size, DialogTemplate& dialog) {
  if (data == nullptr) return false;
  const ByteReader in(static_cast<const BYTE*>(data), size);
  WORD version = 0;
  WORD signature = 0;
  if (!in.U16(0, version) || !in.U16(2, signature)) return false;
  // A standard template has no signature: these same four bytes are its style, read again at
  // offset 0 below.
  dialog.extended = version == 1 && signature == kExtendedSignature;
  size_t at = 0;
  WORD count = 0;
  if (dialog.extended) {
    if (!in.U32(4, dialog.helpId) || !in.U32(8, dialog.exStyle) || !in.U32(12, dialog.style) || !in.U16(16, count)) {
      return false;
    }
    at = 18;
  } else {
    if (!in.U32(0, dialog.style) || !in.U32(4, dialog.exStyle) || !in.U16(8, count)) return false;
    at = 10;
  }
  if (!in.I16(at, dialog.x) || !in.I16(at + 2, dialog.y) || !in.I16(at + 4, dialog.cx) || !in.I16(at + 6, dialog.cy)) {
    return false;
  }
  at += 8;
  if (!ReadName(in, at, dialog.menu) || !ReadName(in, at, dialog.windowClass) || !in.WideString(at, dialog.title)) {
    return false;
  }
  // The font fields exist only when this style bit is set. Reading them otherwise would shift the
  // offset of every control.
  dialog.hasFont = (dialog.style & kSetFontStyle) != 0;
  if (dialog.hasFont) {
    if (!in.U16(at, dialog.pointSize)) return false;
    at += 2;
    if (dialog.extended) {
      if (!in.U16(at, dialog.weight) || !in.U8(at + 2, dialog.italic) || !in.U8(at + 3, dialog.charset)) return false;
      at += 4;
    }
    if (!in.WideString(at, dialog.typeface)) return false;
  }
  // The list grows as controls are read, so a large count in a short template fails at the first
  // missing field.
  for (WORD i = 0; i < count; ++i) {
    DialogControl control;
    if (!ReadControl(in, at, dialog.extended, control)) return false;
    dialog.controls.push_back(std::move(control));
  }
  return true;
}

}  // namespace

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& dialog) {
  dialog = DialogTemplate{};
  if (ParseInto(data, size, dialog)) return true;
  dialog = DialogTemplate{};  // a damaged template leaves nothing half read
  return false;
}

}  // namespace kvt::res
