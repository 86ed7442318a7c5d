#include "core/handle/select_item_info.h"

#include "core/devmode/ddm_access.h"
#include "driver_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kvt::test::kColorModel;

class SelectItemInfoTest : public kvt::test::DriverTest {};

TEST_F(SelectItemInfoTest, ChoicesComeWithNamesValuesAndBounds) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  CdmSelectItemInfo* duplex = cdmCreateSelectItemInfo(nullptr, handle, 0x0010, dm(), pd());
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

  CdmSelectItemInfo* copies = cdmCreateSelectItemInfo(nullptr, handle, 0x000C, dm(), pd());
  ASSERT_NE(copies, nullptr);
  EXPECT_EQ(cdmGetSelMethod(copies), kSelectRange);
  EXPECT_EQ(cdmGetSelectItemDevData(copies, 1), 999u);
  cdmSelectInfoFree(copies);

  EXPECT_EQ(cdmGetSelectItemNum(nullptr), -1);
  EXPECT_EQ(cdmGetSelMethod(nullptr), 0);
}

TEST_F(SelectItemInfoTest, UserPaperChoicesShowTheirStoredNames) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  LPCWSTR stored = u"Poster";
  ASSERT_EQ(ddm_SetValue(0x172A, dm(), pd(), DdmTypeWStr, 14, &stored), DdmOk);  // slot 1: paper 263
  CdmSelectItemInfo* papers = cdmCreateSelectItemInfo(nullptr, handle, 0x0008, dm(), pd());
  ASSERT_NE(papers, nullptr);
  bool named = false;
  for (LONG i = 0; i < cdmGetSelectItemNum(papers); ++i) {
    if (cdmGetSelectItemDevData(papers, i) == 263) named = std::u16string(cdmGetSelectItemName(papers, i)) == u"Poster";
  }
  EXPECT_TRUE(named);
  cdmSelectInfoFree(papers);
}

}  // namespace
