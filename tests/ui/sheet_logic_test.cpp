// What a sheet is opened as and the header it answers the common property-sheet library with.
#include "sheet/sheet_header.h"
#include "framework/lparam_table.h"
#include "framework/tab_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the document sheet's mode depends on the flags: DM_USER_DEFAULT turns 33 into 17. A missing
// permission leaves the mode as it is. Device and document calls have separate no-permission
// flags, so the kind must be passed along with the bits.
TEST(SheetHeader, ModesAndPermissions) {
  struct Case {
    int kind;
    DWORD flagsOrMode;
    SHORT mode;
    BOOL permission;
  } cases[] = {
      {UI_SHEET_DEVICE, 0, 18, TRUE},
      {UI_SHEET_DEVICE, DPS_NOPERMISSION, 18, FALSE},
      {UI_SHEET_DOCUMENT, DM_COPY, 33, TRUE},
      {UI_SHEET_DOCUMENT, DM_COPY | DM_USER_DEFAULT, 17, TRUE},
      {UI_SHEET_DOCUMENT, DM_COPY | DM_NOPERMISSION, 33, FALSE},
      {UI_SHEET_FAXSEND, DM_PROMPT, 4, TRUE},
      {UI_SHEET_FAXSEND, DM_NOPERMISSION, 4, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui_SheetMode(c.kind, c.flagsOrMode), c.mode) << c.kind << " " << c.flagsOrMode;
    EXPECT_EQ(ui_SheetPermission(c.kind, c.flagsOrMode), c.permission) << c.kind << " " << c.flagsOrMode;
  }
}

TEST(SheetHeader, TitleIsPrefixAndPrinterNameCutAt127) {
  const std::u16string longName(200, u'n');
  struct Case {
    LPCWSTR prefix;
    LPCWSTR printer;
    std::u16string title;
  } cases[] = {
      {u"Properties of ", u"Office", u"Properties of Office"},
      {u"Properties of ", nullptr, u"Properties of "},
      {nullptr, nullptr, u""},
      {u"P: ", longName.c_str(), u"P: " + longName.substr(0, 124)},
  };
  for (const Case& c : cases) {
    WCHAR title[kSheetTitleChars + 1];
    // Filled with x so that a missing terminator shows. With neither prefix nor printer the
    // function must still write an empty string.
    std::fill(std::begin(title), std::end(title), u'x');
    ui_BuildSheetTitle(c.prefix, c.printer, title);
    EXPECT_EQ(std::u16string(title), c.title);
  }
}

// Each sheet keeps its own title; the header points at it.
TEST(SheetHeader, FlagsIconAndOwnTitle) {
  // Two buffers are used with one header, so that filling it for the fax sheet would show if it
  // wrote into the document sheet's title.
  WCHAR document[kSheetTitleChars + 1] = u"Document", fax[kSheetTitleChars + 1] = u"Fax";
  PROPSHEETUI_INFO_HEADER header{};
  ui_FillInfoHeader(UI_SHEET_DOCUMENT, nullptr, document, &header);
  EXPECT_EQ(header.Flags, 6);
  EXPECT_EQ(header.IconID, 64082u);
  EXPECT_EQ(header.pTitle, document);
  ui_FillInfoHeader(UI_SHEET_FAXSEND, nullptr, fax, &header);
  // The document sheet names its icon by number and the fax sheet by handle, hence the other
  // flags. Both share a union in the header, so the null handle also shows that the earlier 64082
  // was replaced.
  EXPECT_EQ(header.Flags, 10);
  EXPECT_EQ(header.hIcon, nullptr);
  EXPECT_EQ(header.pTitle, fax);
  EXPECT_EQ(std::u16string(document), u"Document");
}

// Callers built for 32-bit Windows give the 32-bit record sizes.
TEST(SheetHeader, AcceptsBothRecordSizes) {
  DOCUMENTPROPERTYHEADER document{};
  DEVICEPROPERTYHEADER device{};
  // With 4-byte pointers and handles the document header takes 28 bytes, two WORDs and six 4-byte
  // fields, and the device header 12, two WORDs and two such fields.
  for (WORD size : {WORD{28}, WORD{sizeof(DOCUMENTPROPERTYHEADER)}}) {
    document.cbSize = size;
    EXPECT_TRUE(ui_IsDocumentHeader(&document)) << size;
  }
  for (WORD size : {WORD{12}, WORD{sizeof(DEVICEPROPERTYHEADER)}}) {
    device.cbSize = size;
    EXPECT_TRUE(ui_IsDeviceHeader(&device)) << size;
  }
  // One byte less than the smaller size is refused, so the size must match exactly and is not a
  // lower or upper bound.
  document.cbSize = 27;
  device.cbSize = 0;
  EXPECT_FALSE(ui_IsDocumentHeader(&document));
  EXPECT_FALSE(ui_IsDeviceHeader(&device));
  EXPECT_FALSE(ui_IsDocumentHeader(nullptr));
}

}  // namespace
