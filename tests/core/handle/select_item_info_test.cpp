#include "core/handle/select_item_info.h"

#include "core/devmode/ddm_access.h"
#include "core/paper/user_paper_name.h"
#include "core/util/resource_service.h"
#include "driver_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kvt::test::kColorModel;

class SelectItemInfoTest : public kvt::test::DriverTest {};

TEST_F(SelectItemInfoTest, ChoicesComeWithNamesValuesAndBounds) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  CdmSelectItemInfo* duplex = cdmCreateSelectItemInfo(nullptr, handle, 0x0010, dm(), pd(), nullptr);
  ASSERT_NE(duplex, nullptr);
  EXPECT_EQ(cdmGetSelMethod(duplex), kSelectList);
  ASSERT_EQ(cdmGetSelectItemNum(duplex), 3);
  EXPECT_EQ(std::u16string(cdmGetSelectFuncName(duplex)), u"2-sided printing");
  EXPECT_EQ(std::u16string(cdmGetSelectItemName(duplex, 1)), u"Long edge");
  EXPECT_EQ(cdmGetSelectItemDevData(duplex, 2), 3u);
  EXPECT_EQ(cdmGetSelectItemData(duplex, -1), nullptr);
  EXPECT_EQ(cdmGetSelectItemData(duplex, 3), nullptr);
  const CdmSelectItemData* shortEdge = cdmGetSelectItemDevDataByItemName(duplex, u"Short");
  ASSERT_NE(shortEdge, nullptr);
  EXPECT_EQ(shortEdge->value, 3u);
  cdmSelectInfoFree(duplex);

  CdmSelectItemInfo* copies = cdmCreateSelectItemInfo(nullptr, handle, 0x000C, dm(), pd(), nullptr);
  ASSERT_NE(copies, nullptr);
  EXPECT_EQ(cdmGetSelMethod(copies), kSelectRange);
  EXPECT_EQ(cdmGetSelectItemDevData(copies, 1), 999u);
  cdmSelectInfoFree(copies);

  EXPECT_EQ(cdmGetSelectItemNum(nullptr), -1);
  EXPECT_EQ(cdmGetSelMethod(nullptr), 0);
}

TEST_F(SelectItemInfoTest, UserPaperChoicesShowTheirStoredNamesAndSizes) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  // Slot 1 is paper 263.
  LPCWSTR stored = u"Poster";
  const DWORD width = 3000, length = 4500;
  ASSERT_EQ(ddm_SetValue(0x172A, dm(), pd(), DdmTypeWStr, 14, &stored), DdmOk);
  ASSERT_EQ(ddm_SetValue(0x1702, dm(), pd(), DdmTypeU16, 2, &width), DdmOk);
  ASSERT_EQ(ddm_SetValue(0x1716, dm(), pd(), DdmTypeU16, 2, &length), DdmOk);
  const CdmPaperUnit millimetres{0, 0};
  struct Case {
    const CdmPaperUnit* unit;
    const char16_t* name;
  } cases[] = {{nullptr, u"Poster"}, {&millimetres, u"Poster (300 x 450 mm)"}};
  for (const Case& c : cases) {
    CdmSelectItemInfo* papers = cdmCreateSelectItemInfo(resource_get_hInstance(), handle, 0x0008, dm(), pd(), c.unit);
    ASSERT_NE(papers, nullptr);
    std::u16string name;
    for (LONG i = 0; i < cdmGetSelectItemNum(papers); ++i) {
      if (cdmGetSelectItemDevData(papers, i) == 263) name = cdmGetSelectItemName(papers, i);
    }
    EXPECT_EQ(name, c.name);
    cdmSelectInfoFree(papers);
  }
}

}  // namespace
