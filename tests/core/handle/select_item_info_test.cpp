/*
 * Builds select informations, the choice lists offered for a devmode item, from an opened model
 * handle and an item number, and reads them back through accessors that take the information and
 * an index. Lists, ranges and free input share one structure, so the method has to be known before
 * the entries can be read as choices or as bounds. The tests cover the one-call build, its two
 * separate steps, and the setters that fill a single entry. Each information built successfully is
 * released with cdmSelectInfoFree after its last read.
 */
#include "core/handle/select_item_info.h"

#include "core/devmode/ddm_access.h"
#include "core/handle/select_item_param.h"
#include "core/paper/enum_item_data.h"
#include "core/stamps/stamp_store.h"
#include "platform/win/win32.h"
#include "core/paper/user_paper_name.h"
#include "core/util/resource_service.h"
#include "driver_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kvt::test::kColorModel;

// Adds nothing to the base fixture, which supplies the devmode buffers dm() and pd() and the
// helpers that open a model or add a printer.
class SelectItemInfoTest : public kvt::test::DriverTest {};

TEST_F(SelectItemInfoTest, ChoicesComeWithNamesValuesAndBounds) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  // The resource instance is null here, yet the function and choice names below are still
  // expected, so these texts must not depend on it.
  CdmSelectItemInfo* duplex = cdmCreateSelectItemInfo(nullptr, handle, 0x0010, dm(), pd(), nullptr);
  ASSERT_NE(duplex, nullptr);
  EXPECT_EQ(cdmGetSelMethod(duplex), kSelectList);
  ASSERT_EQ(cdmGetSelectItemNum(duplex), 3);
  EXPECT_EQ(std::u16string(cdmGetSelectFuncName(duplex)), u"2-sided printing");
  EXPECT_EQ(std::u16string(cdmGetSelectItemName(duplex, 1)), u"Long edge");
  EXPECT_EQ(cdmGetSelectItemDevData(duplex, 2), 3u);
  // Valid indexes run from 0 to count - 1. With three choices, -1 and 3 are the nearest misses on
  // either side, and both give null instead of the closest choice.
  EXPECT_EQ(cdmGetSelectItemData(duplex, -1), nullptr);
  EXPECT_EQ(cdmGetSelectItemData(duplex, 3), nullptr);
  // Choice 2 is named "Short edge" in full, so the lookup by name has to accept the shorter
  // "Short" and return the entry with value 3.
  const CdmSelectItemData* shortEdge = cdmGetSelectItemDevDataByItemName(duplex, u"Short");
  ASSERT_NE(shortEdge, nullptr);
  EXPECT_EQ(shortEdge->value, 3u);
  cdmSelectInfoFree(duplex);

  CdmSelectItemInfo* copies = cdmCreateSelectItemInfo(nullptr, handle, 0x000C, dm(), pd(), nullptr);
  ASSERT_NE(copies, nullptr);
  EXPECT_EQ(cdmGetSelMethod(copies), kSelectRange);
  // For a range the entries are bounds and not choices: entry 1 holds the upper bound, 999.
  EXPECT_EQ(cdmGetSelectItemDevData(copies, 1), 999u);
  cdmSelectInfoFree(copies);

  // A null information counts -1, which keeps it apart from a free-input information, whose count
  // is 0.
  EXPECT_EQ(cdmGetSelectItemNum(nullptr), -1);
  EXPECT_EQ(cdmGetSelMethod(nullptr), 0);
}

TEST_F(SelectItemInfoTest, UserPaperChoicesShowTheirStoredNamesAndSizes) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  // Slot 1 is paper 263.
  LPCWSTR stored = u"Poster";
  // Sizes are in tenths of a millimetre, so 3000 by 4500 is shown as 300 x 450 mm.
  const DWORD width = 3000, length = 4500;
  // Text is passed as the address of a pointer, with the size in bytes including the terminator:
  // "Poster" is 6 + 1 characters of 2 bytes, which makes 14.
  ASSERT_EQ(ddm_SetValue(0x172A, dm(), pd(), DdmTypeWStr, 14, &stored), DdmOk);
  ASSERT_EQ(ddm_SetValue(0x1702, dm(), pd(), DdmTypeU16, 2, &width), DdmOk);
  ASSERT_EQ(ddm_SetValue(0x1716, dm(), pd(), DdmTypeU16, 2, &length), DdmOk);
  // The unit decides whether the size is added to the name: null leaves the stored name alone, and
  // {0, 0} appends the size in millimetres.
  const CdmPaperUnit millimetres{0, 0};
  struct Case {
    const CdmPaperUnit* unit;
    const char16_t* name;
  } cases[] = {{nullptr, u"Poster"}, {&millimetres, u"Poster (300 x 450 mm)"}};
  for (const Case& c : cases) {
    CdmSelectItemInfo* papers = cdmCreateSelectItemInfo(resource_get_hInstance(), handle, 0x0008, dm(), pd(), c.unit);
    ASSERT_NE(papers, nullptr);
    std::u16string name;
    // The paper is found by its value, so the test does not depend on its place in the list. If
    // 263 is missing, name stays empty and the comparison below fails.
    for (LONG i = 0; i < cdmGetSelectItemNum(papers); ++i) {
      if (cdmGetSelectItemDevData(papers, i) == 263) name = cdmGetSelectItemName(papers, i);
    }
    EXPECT_EQ(name, c.name);
    cdmSelectInfoFree(papers);
  }
}

TEST_F(SelectItemInfoTest, StampListStartsWithNoStampThenThePrintersStamps) {
  HANDLE printer = AddPrinter(u"Stamps", kColorModel);
  CdddHandle* handle = cddd_Open(printer);
  ASSERT_NE(handle, nullptr);
  DWORD stamps = 0, size = 0;
  // No buffer is passed, because only the number of stamps is needed to check the length of the
  // list built below.
  ASSERT_EQ(qvStamp_GetStampList(printer, nullptr, &stamps, &size, handle), kStampOk);
  ASSERT_GT(stamps, 0u);
  // Stamps belong to a printer, so this build also takes the printer handle, an argument the other
  // items here leave out.
  CdmSelectItemInfo* list = cdmCreateSelectItemInfo(resource_get_hInstance(), handle, 0x012A, dm(), pd(), nullptr, printer);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(cdmGetSelMethod(list), kSelectList);
  ASSERT_EQ(cdmGetSelectItemNum(list), static_cast<LONG>(stamps) + 1);
  EXPECT_EQ(std::u16string(cdmGetSelectItemName(list, 0)), u"None");
  // For text items the device data is a pointer stored in an integer, so it is cast back before
  // use and has to be read before the list is freed.
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(cdmGetSelectItemDevData(list, 0))), u"");
  // Entry 0 is the "None" choice, so the stamps occupy 1 to stamps. Their shown name and their
  // stored value are the same text.
  for (LONG i = 1; i <= static_cast<LONG>(stamps); ++i) {
    EXPECT_EQ(std::u16string(cdmGetSelectItemName(list, i)),
              std::u16string(reinterpret_cast<LPCWSTR>(cdmGetSelectItemDevData(list, i))));
  }
  cdmSelectInfoFree(list);
  // This handle was opened directly with cddd_Open, so the test closes it itself.
  EXPECT_TRUE(cddd_Close(handle));
}

TEST_F(SelectItemInfoTest, ParameterSettersAnswerTheChoiceAskedFor) {
  struct Case {
    const char* what;
    LONG index;
    // The lambdas in the table capture nothing and therefore convert to this plain function
    // pointer. Bounds have to be written inside each lambda.
    BOOL (*set)(CdmSelectDataParam*);
    BOOL result;
    ULONG_PTR value;
  } cases[] = {
      {"range lower", 0, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemMaxMinData(1, 999, 1, DdmTypeI16, p); }, TRUE, 1},
      {"range upper", 1, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemMaxMinData(1, 999, 1, DdmTypeI16, p); }, TRUE, 999},
      {"range past the step", 3, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemMaxMinData(1, 999, 1, DdmTypeI16, p); }, FALSE, 0},
      {"off", 0, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemBoolData(0, 1, DdmTypeFlag, p); }, TRUE, 0},
      {"on", 1, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemBoolData(0, 1, DdmTypeFlag, p); }, TRUE, 1},
      {"bool past on", 2, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemBoolData(0, 1, DdmTypeFlag, p); }, FALSE, 0},
      {"input upper", 1, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemInputData(10, 200, p); }, TRUE, 200},
      {"input free choice", 2, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemInputData(10, 200, p); }, TRUE, 0},
      {"negative index", -1, [](CdmSelectDataParam* p) { return cdmSetParamSelectItemInputData(10, 200, p); }, FALSE, 0},
  };
  // The index in the parameter block selects the answer. With bounds 1 and 999, index 0 gives 1
  // and index 1 gives 999; the input setter also accepts index 2, the free choice, with value 0.
  for (const Case& c : cases) {
    CdmSelectDataParam param{};
    param.index = c.index;
    EXPECT_EQ(c.set(&param), c.result) << c.what;
    // After a refusal the value is not compared, so the 0 in the refused rows carries no meaning.
    if (c.result) {
      EXPECT_EQ(param.value, c.value) << c.what;
    }
  }

  // List names: a resource string counted from the base, or the given text.
  CdmSelectDataParam named{};
  const SHORT value = 7;
  // The index is still 0, so the name is resource string 426 itself. The value is read through a
  // pointer according to the type passed with it.
  ASSERT_TRUE(cdmSetParamSelectItemListData(426, nullptr, &value, DdmTypeI16, &named));
  EXPECT_EQ(std::u16string(named.name), u"None");
  EXPECT_EQ(named.value, 7u);
  named.index = 3;
  // A base of -1 turns the resource lookup off, and the given text is used unchanged although the
  // index is now 3.
  ASSERT_TRUE(cdmSetParamSelectItemListData(-1, u"Text", u"Text", DdmTypeWStr, &named));
  EXPECT_EQ(std::u16string(named.name), u"Text");
  // A name alone is not enough: without a value pointer the setter refuses.
  EXPECT_FALSE(cdmSetParamSelectItemListData(-1, u"Text", nullptr, DdmTypeWStr, &named));

  CdmSelectInfoParam info{};
  // A name number of -1 means no name and is not an error; the call succeeds and the name stays
  // empty.
  ASSERT_TRUE(cdmSetParamSelectItemInfoData(kSelectRange, 3, -1, &info));
  EXPECT_EQ(info.method, kSelectRange);
  EXPECT_EQ(info.count, 3);
  EXPECT_EQ(info.name[0], u'\0');
  EXPECT_FALSE(cdmSetParamSelectItemInfoData(kSelectRange, 3, -1, nullptr));
}

TEST_F(SelectItemInfoTest, StepsOfTheBuildCanBeTakenOneByOne) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  // The device description's select-item record and one choice record with its picture.
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  DddOptionData* option = nullptr;
  // Name and option record are separate results that the caller owns: the name goes back through
  // GlobalFree, the record through its own free function.
  ASSERT_TRUE(cdddGetSelectItemInfo(handle, 0x0007, &method, &count, &name, &option, &status));
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->selectItems.count, count);
  GlobalFree(name);
  cdddSelectItemInfoFree(option);
  DddGuiData* choice = nullptr;
  ASSERT_TRUE(cdddGetSelectItemData(handle, 0x0007, 2, &choice, &status));
  ULONG_PTR value = 0;
  WORD type = 0;
  const DddIconRawData* icon = nullptr;
  // The name is an allocation of its own, while the icon is not freed separately, so it is checked
  // before the choice record is released.
  ASSERT_TRUE(cdddGetSelectItemForDataTbl(choice, &value, &name, &type, &icon));
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(std::u16string(name), u"Landscape");
  EXPECT_NE(icon, nullptr);
  GlobalFree(name);
  cdddSelectItemDataFree(choice);
  EXPECT_FALSE(cdddGetSelectItemData(handle, 0x0007, 3, &choice, &status));
  EXPECT_EQ(status, CdddNotFound);
  EXPECT_FALSE(cdddGetSelectItemForDataTbl(nullptr, &value, &name, &type, &icon));

  // The information first without its choices, then its choice table.
  CdmSelectItemInfo* info = local_CreateSelectInfoExceptItemInfo(nullptr, handle, 0x0010, nullptr);
  ASSERT_NE(info, nullptr);
  // The count is already known before the table exists, so a positive count does not prove that
  // the choices can be read.
  EXPECT_EQ(cdmGetSelectItemNum(info), 3);
  EXPECT_EQ(cdmGetSelectItem(info), nullptr);
  ASSERT_TRUE(cdmInitSelectItemDataTbl(nullptr, handle, info, nullptr));
  EXPECT_EQ(std::u16string(cdmGetSelectItemName(info, 2)), u"Short edge");
  EXPECT_FALSE(cdmInitSelectItemDataTbl(nullptr, handle, info, nullptr)) << "a table is made once";
  cdmSelectInfoFree(info);
  EXPECT_EQ(local_CreateSelectInfoExceptItemInfo(nullptr, handle, 0x0001, nullptr), nullptr)
      << "the device name's handler has no list";

  // Face names come from the names the caller collected.
  WCHAR arial[] = u"Arial", courier[] = u"Courier New";
  LPWSTR faces[] = {arial, courier};
  const CdmEnumItemData collected{2, faces};
  info = local_CreateSelectInfoExceptItemInfo(nullptr, handle, 0x0166, &collected);
  ASSERT_NE(info, nullptr);
  // The second step gets the same collected names as the first, since the count of 2 and the
  // entries both have to come from them.
  ASSERT_TRUE(cdmInitSelectItemDataTbl(nullptr, handle, info, &collected));
  ASSERT_EQ(cdmGetSelectItemNum(info), 2);
  EXPECT_EQ(std::u16string(cdmGetSelectItemName(info, 1)), u"Courier New");
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(cdmGetSelectItemDevData(info, 1))), u"Courier New");
  cdmSelectInfoFree(info);
}

// Text items are typed in freely: one the device description does not list still has a free-input
// select information, so that typed text can be stored; other undescribed items have none.
TEST_F(SelectItemInfoTest, UndescribedTextItemsAreFreeInput) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  for (DDMID text : {DDMID{0x0149}, DDMID{0x1436}}) {
    CdmSelectItemInfo* info = cdmCreateSelectItemInfo(nullptr, handle, text, dm(), pd(), nullptr);
    ASSERT_NE(info, nullptr) << std::hex << text;
    EXPECT_EQ(cdmGetSelMethod(info), kSelectInput);
    EXPECT_EQ(info->valueType, DdmTypeWStr);
    // Free input has a count of 0, so a loop over its choices does nothing, and even index 0 gives
    // null.
    EXPECT_EQ(cdmGetSelectItemNum(info), 0);
    EXPECT_EQ(cdmGetSelectItemData(info, 0), nullptr);
    cdmSelectInfoFree(info);
  }
  EXPECT_EQ(cdmCreateSelectItemInfo(nullptr, handle, 0x012D, dm(), pd(), nullptr), nullptr)
      << "an undescribed number has no choices to offer";
  CdmSelectItemInfo* address = cdmCreateSelectItemInfo(nullptr, handle, 0x141B, dm(), pd(), nullptr);
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(cdmGetSelMethod(address), kSelectInput);
  EXPECT_EQ(std::u16string(cdmGetSelectFuncName(address)), u"Mail address") << "a described text keeps its name";
  cdmSelectInfoFree(address);
}

}  // namespace
