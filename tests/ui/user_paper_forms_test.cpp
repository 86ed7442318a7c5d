// User-defined paper sizes come from the spooler's forms: a form that is missing or too large for the
// 16-bit items counts as the default 210 x 297 mm.
#include "core/devmode/ddm_access.h"
#include "core/util/user_paper.h"
#include "driver_fixture.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"
#include "sheet/printer_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace kvt::test {
namespace {

class UserPaperFormsTest : public DriverTest {
 protected:
  void AddForm(WORD slot, LONG width, LONG length) {
    WCHAR name[34] = {};
    ASSERT_TRUE(qvLib_GetUsrDefPap_DefaultName(slot, name, 34));
    FORM_INFO_1W form{};
    form.pName = name;
    form.Size = {width, length};
    form.ImageableArea = {0, 0, width, length};
    ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form)));
  }
  WORD Item(WORD id) {
    DWORD type = DdmTypeU16, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, nullptr, pd(), &type, &size, &value), DdmOk);
    return static_cast<WORD>(value);
  }
  HANDLE printer_ = nullptr;
};

TEST_F(UserPaperFormsTest, SizesFromFormsWithDefaultsForUnusableOnes) {
  printer_ = AddPrinter(u"Forms", kColorModel);
  AddForm(0, 100000, 150000);
  AddForm(2, 7000000, 150000);  // 70000 tenths of a millimetre: beyond a u16
  ASSERT_TRUE(ui_SetUserPaperSizesFromForms(printer_, dm(), pd()));
  struct Case {
    WORD slot;
    WORD width;
    WORD length;
  } cases[] = {{0, 1000, 1500}, {1, 2100, 2970}, {2, 2100, 2970}, {3, 2100, 2970}, {19, 2100, 2970}};
  for (const Case& c : cases) {
    EXPECT_EQ(Item(0x1701 + c.slot), c.width) << c.slot;
    EXPECT_EQ(Item(0x1715 + c.slot), c.length) << c.slot;
  }
}

}  // namespace
}  // namespace kvt::test
