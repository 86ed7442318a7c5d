// Access by item identifier: item records, choices, value search, defaults with locale corrections,
// field accessors, pictures, companion file names.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/ddd/ddd_access.h"
#include "core/devmode/ddm_items.h"
#include "core/ddd/ddd_services.h"
#include "core/ddd/ddd_strings.h"
#include "ddd_test_model.h"
#include "platform/win/win32.h"

namespace {

using ddd_test::OpenModel;

// Compiles sample models from YAML, opens each as a main and a linked file, and looks items up in
// the pair by identifier, value or position. Lookups hand back records, which go to ddd_Free, or
// bare strings and values, which go to dddFreeBlock, so a test has to know which kind it received.
// One derived fixture installs locale callbacks that bend the defaults, and a separate one
// compares the in-place readers with whole records across three models.
class DddAccess : public ::testing::Test {
 protected:
  // The static local is compiled on first use and then shared, so the tests of this fixture pay
  // for one compilation while each opens its own files over it. Tests that need other bytes
  // compile a model of their own instead of changing this one.
  static dddc::CompiledModel& colour() {
    static dddc::CompiledModel model =
        dddc::compileModelFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml", {});
    return model;
  }
  OpenModel m_{colour()};
};

TEST_F(DddAccess, ItemIdentifiersMapToCategoriesAndRecords) {
  struct Case {
    WORD ddmid;
    WORD value;
    WORD category, id;
  } cases[] = {
      {0x1001, 0, 3, 0x1001}, {0x1109, 0, 3, 0x1109}, {0x0001, 0, 1, 1},      {0x0103, 0, 1, 0x0103},
      {0x0114, 0, 4, 0x0112}, {0x0119, 0, 4, 0x0116}, {0x011D, 0, 4, 0x011A}, {0x8001, 9, 10, 9},
      {0x8002, 4, 5, 4},      {0x8003, 2, 6, 2},      {0x800B, 3, 19, 3},     {0x0010, 0, 4, 0x0010},
  };
  // Some identifiers share another item's record: 0x0114 leads to id 0x0112 in category 4. The
  // 0x80xx identifiers name a whole table, and there the value becomes the record id: 0x8001 with
  // value 9 is record 9 of category 10. A 0 in the value column means that a null pointer is
  // passed.
  for (const Case& c : cases) {
    WORD category, id;
    EXPECT_TRUE(DDMIDtoCategory(c.ddmid, c.value ? &c.value : nullptr, &category, &id));
    EXPECT_EQ(category, c.category) << c.ddmid;
    EXPECT_EQ(id, c.id) << c.ddmid;
  }
}

TEST_F(DddAccess, RecordsOfItems) {
  WORD category;
  void* record = nullptr;
  ASSERT_EQ(ddma_GetDataX(FALSE, m_.main(), m_.linked(), 0x0114, nullptr, &category, &record), DDD_OK);
  EXPECT_EQ(static_cast<DddRecordHeader*>(record)->id, 0x0112);
  ddd_Free(&record, DDD_KIND_ANY);
  // Papers are a table, so without a value there is no id to look for. The failure also resets
  // category, which still held the result of the lookup before.
  EXPECT_EQ(ddma_GetDataX(FALSE, m_.main(), m_.linked(), 0x8001, nullptr, &category, &record), DDD_ERR_NOT_FOUND);
  EXPECT_EQ(category, 0);
  // For file information the result is a bare string rather than a record with a header, which is
  // why it is cast to LPWSTR and released with dddFreeBlock.
  ASSERT_EQ(ddma_GetDataX(FALSE, m_.main(), m_.linked(), 0x0103, nullptr, &category, &record), DDD_OK);
  EXPECT_EQ(category, DDD_CAT_FILEINFO);
  EXPECT_EQ(std::u16string(static_cast<LPWSTR>(record)), u"Ormix MF-C4500");
  dddFreeBlock(record);
  // The third input tray in table order, whatever its id.
  DddRecordHeader* tray = nullptr;
  ASSERT_EQ(ddma_GetItemDataX(FALSE, m_.main(), m_.linked(), 0x8002, 3, &category, &tray), DDD_OK);
  EXPECT_EQ(category, DDD_CAT_INPUT_TRAY);
  EXPECT_EQ(tray->id, 2);
  const WORD* paper = nullptr;
  // Positions in the tray's paper list count from 1. Position 6 holds paper 11, position 7 lies
  // past the end and is not found, and position 0 is rejected as malformed, a different error.
  EXPECT_EQ(ddd_GetAcceptablePaperID(tray, 6, &paper), DDD_OK);
  EXPECT_EQ(*paper, 11);
  EXPECT_EQ(ddd_GetAcceptablePaperID(tray, 7, &paper), DDD_ERR_NOT_FOUND);
  EXPECT_EQ(ddd_GetAcceptablePaperID(tray, 0, &paper), DDD_ERR_FORMAT);
  EXPECT_EQ(ddd_GetTrayUpperPaper(tray)->y, 4200);
  ddd_Free(&tray);
  // The tables follow the same rule: position 0 is malformed, while position 1 of a table without
  // such a record is merely not found.
  EXPECT_EQ(ddma_GetItemDataX(FALSE, m_.main(), m_.linked(), 0x8002, 0, &category, &tray), DDD_ERR_FORMAT);
  EXPECT_EQ(ddma_GetItemDataX(FALSE, m_.main(), m_.linked(), 0x800B, 1, &category, &tray), DDD_ERR_NOT_FOUND);
}

TEST_F(DddAccess, ValueSearchFindsTheSelectItem) {
  WORD category;
  void* record = nullptr;
  SHORT longEdge = 2, none = 4;
  // With a value the search returns the choice that holds it instead of the item, so the category
  // changes to the option item's. The value 2 finds "Long edge"; 4 matches no choice and leaves
  // record null.
  ASSERT_EQ(ddma_GetDataX(FALSE, m_.main(), m_.linked(), 0x0010, &longEdge, &category, &record), DDD_OK);
  EXPECT_EQ(category, DDD_CAT_DOCUMENT_OPTION_ITEM);
  EXPECT_EQ(std::u16string(ddd_GetNameFromData(static_cast<DddRecordHeader*>(record))), u"Long edge");
  ddd_Free(&record, DDD_KIND_ANY);
  EXPECT_EQ(ddma_GetDataX(FALSE, m_.main(), m_.linked(), 0x0010, &none, &category, &record), DDD_ERR_NOT_FOUND);
  EXPECT_EQ(record, nullptr);
  // The flag is passed as four bytes, the size in which flag values are read from the file, and it
  // finds the choice with id 2.
  BYTE flagOn[4] = {1, 0, 0, 0};
  ASSERT_EQ(ddma_GetDataX(FALSE, m_.main(), m_.linked(), 0x1001, flagOn, &category, &record), DDD_OK);
  EXPECT_EQ(category, DDD_CAT_DEVICE_OPTION_ITEM);
  EXPECT_EQ(static_cast<DddRecordHeader*>(record)->id, 2);
  ddd_Free(&record, DDD_KIND_ANY);
  // The default choice, and the record a choice stands for.
  DddRecordHeader* option = nullptr;
  ASSERT_EQ(ddd_GetDataByIDX(TRUE, m_.main(), m_.linked(), DDD_CAT_DOCUMENT_ITEM, 0x0008, 0, &option), DDD_OK);
  DddOptionItemData* choice = nullptr;
  auto* paperItem = reinterpret_cast<DddOptionData*>(option);
  // The second TRUE lets position 0 stand for the default choice. With FALSE, as in the calls
  // further down, position 0 is a format error and choices start at 1.
  ASSERT_EQ(ddd_GetItemDataByIndexX(TRUE, TRUE, m_.main(), m_.linked(), paperItem, 0, &category, &choice), DDD_OK);
  EXPECT_EQ(std::u16string(choice->name.text), u"A4");
  DddRecordHeader* paper = nullptr;
  // A choice carries a name and a value; the record it refers to is fetched separately. Here the
  // choice "A4" leads to the paper record, whose height of 2970 is in tenths of a millimetre.
  ASSERT_EQ(ddma_GetRefDataX(TRUE, m_.main(), m_.linked(), choice, &category, &paper), DDD_OK);
  EXPECT_EQ(category, DDD_CAT_PAPER);
  EXPECT_EQ(ddd_GetPaperUpper(paper)->y, 2970);
  EXPECT_EQ(ddd_GetImageableSizeLower(paper)->x, 2016);
  ddd_Free(&paper);
  ddd_Free(&choice);
  EXPECT_EQ(ddd_GetItemDataByIndexX(TRUE, FALSE, m_.main(), m_.linked(), paperItem, 0, &category, &choice),
            DDD_ERR_FORMAT);
  EXPECT_EQ(ddd_GetItemDataByIndexX(TRUE, FALSE, m_.main(), m_.linked(), paperItem, 13, &category, &choice),
            DDD_ERR_NOT_FOUND);
  // paperItem is the same memory as option, so the record can be released only after the last call
  // that reads choices through it.
  ddd_Free(&option);
  LPWSTR name = nullptr;
  WORD a5 = 11;
  ASSERT_EQ(ddma_GetNameFromDDD(m_.main(), m_.linked(), 0x8001, &a5, &name), DDD_OK);
  EXPECT_EQ(std::u16string(name), u"A5");
  dddFreeBlock(name);
}

TEST_F(DddAccess, ASelectItemOfAnUncomparableTypeNeverMatches) {
  YAML::Node source = ddd_test::minimalSource();
  // The stored bytes 0a000000 are exactly those searched for below, so the lookup can fail only
  // because of the type, not because the contents differ.
  source["document_option_items"][1]["value"] = YAML::Load("{type: logfont, bytes: '0a000000'}");
  OpenModel m(ddd_test::compile(source));
  BYTE value[4] = {10, 0, 0, 0};
  WORD category;
  void* record = nullptr;
  EXPECT_EQ(ddma_GetDataX(FALSE, m.main(), m.linked(), 0x0008, value, &category, &record), DDD_ERR_NOT_FOUND);
}

TEST_F(DddAccess, ChoicesWithNamesValuesAndIcons) {
  LPWSTR name = nullptr;
  void* value = nullptr;
  WORD type;
  // Position and value are separate numbers: the fifth tray is the bypass tray, and its value is
  // 4. Name and value are two blocks, each released on its own.
  ASSERT_EQ(ddma_GetNameAndDEVMODE(m_.main(), m_.linked(), 0x8002, 5, &name, &value, &type), DDD_OK);
  EXPECT_EQ(std::u16string(name), u"Bypass tray");
  EXPECT_EQ(type, DDD_TYPE_U16);
  EXPECT_EQ(*static_cast<WORD*>(value), 4);
  dddFreeBlock(name);
  dddFreeBlock(value);
  // Position 0 has no value to return and is refused here, whereas ddma_GetGUIData accepts it and
  // describes the item itself, with a null value.
  EXPECT_EQ(ddma_GetNameAndDEVMODE(m_.main(), m_.linked(), 0x0140, 0, &name, &value, &type), DDD_ERR_FORMAT);
  DddGuiData* gui = nullptr;
  ASSERT_EQ(ddma_GetGUIData(m_.main(), m_.linked(), 0x0140, 2, &gui), DDD_OK);
  EXPECT_EQ(std::u16string(gui->name), u"2 staples (left)");
  EXPECT_EQ(gui->valueType, DDD_TYPE_U8);
  ASSERT_NE(gui->icon, nullptr);
  EXPECT_EQ(gui->icon->data.data[0], 40);  // a DIB information header
  ddd_Free(&gui);
  ASSERT_EQ(ddma_GetGUIData(m_.main(), m_.linked(), 0x0140, 1, &gui), DDD_OK);  // no icon: still a record
  EXPECT_EQ(gui->icon, nullptr);
  ddd_Free(&gui);
  ASSERT_EQ(ddma_GetGUIData(m_.main(), m_.linked(), 0x0140, 0, &gui), DDD_OK);  // the item itself
  EXPECT_EQ(std::u16string(gui->name), u"Staple");
  EXPECT_EQ(gui->value, nullptr);
  ddd_Free(&gui);
}

// Locale facts set by the test.
struct Locale {
  // The services are plain function pointers without a context argument, so the facts they report
  // have to be static. They outlive a test, and SetUp therefore puts them back.
  static inline WORD letter = 2;
  static inline BYTE group = 254, k8 = 254;
  static inline WORD lang = 0;
  // The letter setting gets through only when the argument is nonzero; otherwise the answer stays
  // 2, whatever the test has set.
  static WORD letterFlag(DWORD sw) { return sw ? letter : 2; }
  static BYTE paperGroup(DWORD) { return group; }
  static BYTE eightK() { return k8; }
  static BOOL langId(WORD* id) {
    *id = lang;
    // Language 0 counts as unknown and makes the callback fail.
    return lang != 0;
  }
};

class DddDefaults : public DddAccess {
 protected:
  void SetUp() override {
    Locale::letter = 2;
    Locale::group = Locale::k8 = 254;
    Locale::lang = 0;
    dddSetLocaleServices(&services_);
  }
  // services_ is a member of the fixture, so its address must be withdrawn before the fixture goes
  // away.
  void TearDown() override { dddSetLocaleServices(nullptr); }

  // Returns 0 both for a stored 0 and when no value came back; a caller that must tell them apart
  // passes result.
  DWORD defaultOf(OpenModel& m, WORD ddmid, WORD* result = nullptr) {
    void* value = nullptr;
    WORD type;
    WORD r = ddma_GetDefaultPDEV(m.main(), m.linked(), ddmid, &value, &type);
    if (result != nullptr) *result = r;
    DWORD v = 0;
    // One or two bytes are copied into a zeroed DWORD, so the upper bytes are clean on a
    // little-endian machine. A wider default would be cut to its low 16 bits.
    if (value != nullptr) std::memcpy(&v, value, type == DDD_TYPE_U8 ? 1 : 2);
    dddFreeBlock(value);
    return v;
  }

  DddLocaleServices services_{Locale::letterFlag, Locale::paperGroup, Locale::eightK, Locale::langId};
};

TEST_F(DddDefaults, DefaultsFromTheFileAndTheirLocaleCorrections) {
  EXPECT_EQ(defaultOf(m_, 0x0008), 9u);
  EXPECT_EQ(defaultOf(m_, 0x070C), 0u);
  EXPECT_EQ(defaultOf(m_, 0x1104), 0u);
  Locale::letter = 1;  // a letter-size country; the colour model has no capability bit 0x400000
  EXPECT_EQ(defaultOf(m_, 0x0008), 9u);
  // The facts add up from here on, as none is reset within the test. 1041 is Japanese and leaves
  // item 0x070C at 0; 1033 is US English and turns it to 1.
  Locale::lang = 1041;
  EXPECT_EQ(defaultOf(m_, 0x070C), 0u);
  Locale::lang = 1033;
  EXPECT_EQ(defaultOf(m_, 0x070C), 1u);
  Locale::group = 2;
  Locale::k8 = 1;
  EXPECT_EQ(defaultOf(m_, 0x1104), 2u);  // capability word 1 has bits 0 and 1
  EXPECT_EQ(defaultOf(m_, 0x1106), 1u);
  WORD result;
  defaultOf(m_, 0x8001, &result);
  EXPECT_EQ(result, DDD_ERR_FORMAT);  // papers have no default here
}

TEST_F(DddDefaults, ADefaultIsReadAgainWhenTheLinkedFileChanges) {
  // The paper item's choices live in the linked file; two linked files differ in the default's value.
  const auto withDefaultValue = [](int value) {
    YAML::Node source = ddd_test::minimalSource();
    // A YAML::Node copy refers to the same node, so assigning through the loop variable changes
    // source itself.
    for (YAML::Node item : source["document_option_items"]) item["file"] = "linked";
    source["document_option_items"][1]["value"]["value"] = value;
    return ddd_test::compile(source);
  };
  const dddc::CompiledModel first = withDefaultValue(262), second = withDefaultValue(263);
  // The main files must be byte for byte equal. Otherwise a cached default could be dropped
  // because of the main file, and the test would not show that the linked file matters.
  ASSERT_EQ(first.main.bytes, second.main.bytes);
  OpenModel m(first);
  ASSERT_EQ(m.result(), DDD_OK);
  EXPECT_EQ(defaultOf(m, 0x0008), 262u);
  EXPECT_EQ(defaultOf(m, 0x0008), 262u);

  // Only the linked half of the pair is replaced; the main file stays open. A default remembered
  // for the main file alone would still answer 262 afterwards.
  DFILE_CloseFileX(m.linked());
  ASSERT_EQ(DFILE_OpenImage(m.linked(), second.linked.bytes.data(), static_cast<DWORD>(second.linked.bytes.size()),
                            m.main()),
            DDD_OK);
  // The linked file was reopened by hand, so the test also gives it its file number and runs the
  // version check before it looks anything up.
  m.linked()->fileNumber = DDD_FILE_LINKED;
  ASSERT_EQ(ddd_VersionCheck(m.linked()), DDD_OK);
  EXPECT_EQ(defaultOf(m, 0x0008), 263u);

  DFILE_CloseFileX(m.linked());
  WORD result = DDD_OK;
  defaultOf(m, 0x0008, &result);
  EXPECT_NE(result, DDD_OK) << "the choice went with the linked file";
}

TEST_F(DddDefaults, TheLetterFlagDecidesThePaperWhenTheModelSaysSo) {
  dddc::CompiledModel mono = dddc::compileModelFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_p_m2200.yaml", {});
  OpenModel m(mono);
  EXPECT_EQ(defaultOf(m, 0x0008), 9u);
  // The same flag left the colour model at paper 9, A4; this model lets it decide, and the default
  // becomes paper 1, Letter.
  Locale::letter = 1;
  EXPECT_EQ(defaultOf(m, 0x0008), 1u);
  EXPECT_EQ(defaultOf(m, 0x1104), 0u);  // format 0x400: no capability word 1
}

TEST_F(DddAccess, DefaultOptionFlagsAndAdditionalFlags) {
  EXPECT_EQ(ddma_IsDefaultOption(m_.main(), m_.linked(), 0x1001), 0);
  EXPECT_EQ(ddma_IsDefaultOption(m_.main(), m_.linked(), 0x1021), 0);  // bit 0 again
  EXPECT_EQ(ddma_IsDefaultOption(m_.main(), m_.linked(), 0x1002), 1);
  EXPECT_EQ(ddma_IsDefaultOption(m_.main(), m_.linked(), 0x0010), 1);
  // Stored bytes 00 00 05 FF read as 0x4FF (each byte is signed), one below the paper flag's version.
  dddc::CompiledModel model = ddd_test::compile(ddd_test::minimalSource(), 0x500);
  // The sum is 0x500 - 1 = 0x4FF with the last byte 0xFF, and 0x500 with 0x00. The same paper
  // record is then refused or yields its flag 7, and a refusal leaves flag at the 0 set before the
  // call.
  for (BYTE last : {BYTE{0xFF}, BYTE{0x00}}) {
    model.main.bytes[DDD_FORMAT_VERSION_OFFSET + 3] = last;
    OpenModel m(model);
    EXPECT_EQ(m.main()->formatVersion, last ? 0x4FFu : 0x500u);
    DddRecordHeader* paper = nullptr;
    ASSERT_EQ(ddd_GetDataByIDX(FALSE, m.main(), m.linked(), DDD_CAT_PAPER, 9, 0, &paper), DDD_OK);
    WORD flag = 0;
    EXPECT_EQ(ddd_GetAdditionalFlag(paper, &flag), last ? DDD_ERR_FORMAT : DDD_OK);
    EXPECT_EQ(flag, last ? 0 : 7);
    ddd_Free(&paper);
  }
}

TEST_F(DddAccess, AdditionalFlagsAppearWithTheirFormatVersions) {
  struct Case {
    uint32_t version;
    bool paper, font, zolt, query;
  } cases[] = {
      {0x007F, false, false, false, false},
      {0x0400, false, true, false, false},
      {0x0500, true, true, true, false},
      {0x1000, true, true, true, true},
  };
  // The flags build up with the version: fonts have one from 0x400, papers and ZOLT records from
  // 0x500, queries from 0x1000. The same source is compiled for each version, so the records exist
  // throughout and only the flag comes and goes.
  for (const Case& c : cases) {
    dddc::CompileOptions options;
    options.formatVersion = c.version;
    OpenModel m(dddc::compileModelFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml", options));
    struct Probe {
      WORD category, id;
      bool expected;
      WORD flag;
    } probes[] = {{DDD_CAT_PAPER, 1, c.paper, 1}, {DDD_CAT_FONT, 0x0101, c.font, 1}, {DDD_CAT_ZOLT, 5, c.zolt, 1},
                  {DDD_CAT_ADC_QUERY, 4, c.query, 1}};
    for (const Probe& p : probes) {
      DddRecordHeader* r = nullptr;
      ASSERT_EQ(ddd_GetDataByIDX(FALSE, m.main(), m.linked(), p.category, p.id, 0, &r), DDD_OK) << p.category;
      WORD flag = 0;
      EXPECT_EQ(ddd_GetAdditionalFlag(r, &flag), p.expected ? DDD_OK : DDD_ERR_FORMAT) << c.version << " " << p.category;
      if (p.expected) {
        EXPECT_EQ(flag, p.flag);
      }
      ddd_Free(&r);
    }
  }
  DddRecordHeader* zolt = nullptr;
  ASSERT_EQ(ddd_GetDataByIDX(FALSE, m_.main(), m_.linked(), DDD_CAT_ZOLT, 7, 0, &zolt), DDD_OK);
  EXPECT_EQ(std::u16string(ddd_GetZOLTCommand(zolt)), u"@PJL ENTER LANGUAGE");
  EXPECT_EQ(std::u16string(ddd_GetZOLTArgument(zolt)), u"=KVT");
  // The accessor checks the kind of record: a ZOLT record has no query strings, and the call fails
  // before a result pointer is needed.
  EXPECT_EQ(ddd_GetQueryString(zolt, 1, nullptr), DDD_ERR_FORMAT);
  ddd_Free(&zolt);
  DddRecordHeader* query = nullptr;
  ASSERT_EQ(ddd_GetDataByIDX(FALSE, m_.main(), m_.linked(), DDD_CAT_ADC_QUERY, 6, 0, &query), DDD_OK);
  LPCWSTR key = nullptr;
  ASSERT_EQ(ddd_GetQueryString(query, 2, &key), DDD_OK);
  EXPECT_EQ(std::u16string(key), u"PrinterRomVersionMinor");
  EXPECT_EQ(ddd_GetQueryString(query, 4, &key), DDD_ERR_FORMAT);
  ddd_Free(&query);
  ASSERT_EQ(ddd_GetDataByIDX(FALSE, m_.main(), m_.linked(), DDD_CAT_ADC_QUERY, 1, 0, &query), DDD_OK);
  EXPECT_EQ(reinterpret_cast<DddAdcQueryData*>(query)->valueSize, 4);  // a flag value reads as 4 bytes
  ddd_Free(&query);
}

TEST_F(DddAccess, PicturesAndFontMetrics) {
  WORD v1, v2;
  BYTE* logo = ddd_GetPrinterLogoBitmap(m_.main(), m_.linked(), &v1, &v2);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo[0], 40);
  EXPECT_EQ(v1, 120);
  EXPECT_EQ(v2, 90);
  dddFreeBlock(logo);
  DddRecordHeader* part = nullptr;
  // This lookup goes by position in the table, unlike ddd_GetDataByIDX, which takes a record id.
  ASSERT_EQ(ddd_GetDataByIndexX(FALSE, m_.main(), m_.linked(), DDD_CAT_IMAGE_CONDITION, 1, &part), DDD_OK);
  WORD x, y;
  BYTE* picture = nullptr;
  ASSERT_EQ(ddd_GetImageFromImageCondition(m_.main(), m_.linked(), part, &x, &y, &picture), DDD_OK);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(WORD{44}, WORD{1}));
  EXPECT_NE(picture, nullptr);
  dddFreeBlock(picture);
  ddd_Free(&part);
  DddRecordHeader* font = nullptr;
  ASSERT_EQ(ddd_GetDataByIDX(TRUE, m_.main(), m_.linked(), DDD_CAT_FONT, 0x0101, 0, &font), DDD_OK);
  EXPECT_EQ(font->fileNumber, DDD_FILE_LINKED);
  const DddBlock* kfm = ddd_GetKFMData(font);
  ASSERT_NE(kfm, nullptr);
  DWORD faceAt;
  // Offset 45 is not aligned for a DWORD, so the value is copied out rather than read through a
  // cast pointer. The face name then starts 6 + faceAt bytes into the block.
  std::memcpy(&faceAt, kfm->data + 45, 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(kfm->data + 6 + faceAt), "Ormix Sans");
  LPCWSTR subst = nullptr;
  // Substitute names and extra data both count from 1: the second entry exists, the third is not
  // found. The pointers returned are not released on their own, so they are read before font is
  // freed.
  EXPECT_EQ(ddd_GetSubstFontName(font, 2, &subst), DDD_OK);
  EXPECT_EQ(std::u16string(subst), u"Helvetica");
  EXPECT_EQ(ddd_GetSubstFontName(font, 3, &subst), DDD_ERR_NOT_FOUND);
  WORD count, size, type;
  const void* value;
  ASSERT_EQ(ddd_GetNumOfDataEx(font, &count), DDD_OK);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(ddd_GetDataEx(font, 2, &size, &type, &value), DDD_OK);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(value)), u"Sans");
  EXPECT_EQ(ddd_GetDataEx(font, 3, &size, &type, &value), DDD_ERR_NOT_FOUND);
  ddd_Free(&font);
}

TEST_F(DddAccess, CompanionFileNamesAreBareNames) {
  struct Case {
    WORD kind;
    WORD result;
    const char16_t* name;
  } cases[] = {
      {2, DDD_OK, u"kvtspool.dll"}, {5, DDD_OK, u"qvcmp.dll"}, {6, DDD_OK, u"qvzadc.dll"},
      {10, DDD_OK, u"faxrecip"},    {12, DDD_ERR_FORMAT, nullptr}, {13, DDD_ERR_FORMAT, nullptr},
      {16, DDD_ERR_FORMAT, nullptr},
  };
  // Kinds with a null name in the table must fail, and the others must yield a name without any
  // directory.
  for (const Case& c : cases) {
    LPWSTR name = nullptr;
    EXPECT_EQ(ddd_GetDLLName(m_.main(), c.kind, &name), c.result) << c.kind;
    if (c.name != nullptr) {
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(std::u16string(name), c.name);
    }
    dddFreeBlock(name);
  }
  LPWSTR name = nullptr;
  EXPECT_EQ(ddd_GetDLLName(m_.main(), 9, &name), DDD_ERR_FORMAT);  // element 3 is an empty name
  EXPECT_EQ(name, nullptr);
  LPWSTR key = nullptr;
  ASSERT_EQ(ddd_GetRegistry(m_.main(), 1, &key), DDD_OK);
  EXPECT_EQ(std::u16string(key), u"Software\\Ormix\\MF-C4500");
  dddFreeBlock(key);
  EXPECT_EQ(ddd_GetRegistry(m_.main(), 2, &key), DDD_ERR_FORMAT);
}

// The select method and the rule part read in place agree with the records read whole: every item
// of every sample model, on its own and with each of its choices.
class DddInPlace : public ::testing::Test {
 protected:
  // Reads one item, or one of its choices when value is given, both ways and compares the results.
  // The in-place reader must succeed exactly where the whole record is one of the four kinds that
  // carry rules; a file name, a paper or a failed lookup must give no holder.
  void ExpectSameRules(OpenModel& m, WORD id, const void* value) {
    WORD category = 0;
    void* record = nullptr;
    const WORD whole = ddma_GetDataX(TRUE, m.main(), m.linked(), id, value, &category, &record);
    const bool holdsRules = whole == DDD_OK && (category == DDD_CAT_DEVICE_OPTION || category == DDD_CAT_DOCUMENT_ITEM ||
                                                category == DDD_CAT_DEVICE_OPTION_ITEM ||
                                                category == DDD_CAT_DOCUMENT_OPTION_ITEM);
    DddRuleHolder holder{};
    ASSERT_EQ(ddma_GetRuleHolder(m.main(), m.linked(), id, value, &holder) == DDD_OK, holdsRules) << std::hex << id;
    if (holdsRules) {
      // Options and their choices are different structures. Both casts are made in advance, but
      // the category picks the one that is read.
      const bool option = category == DDD_CAT_DEVICE_OPTION || category == DDD_CAT_DOCUMENT_ITEM;
      const auto* asOption = static_cast<DddOptionData*>(record);
      const auto* asItem = static_cast<DddOptionItemData*>(record);
      EXPECT_EQ(holder.kind, category);
      EXPECT_EQ(holder.sizeRef, option ? asOption->sizeRef : asItem->sizeRef);
      ExpectSameList(holder.constraints7, option ? asOption->constraints7 : asItem->constraints7);
      ExpectSameList(holder.constraints8, option ? asOption->constraints8 : asItem->constraints8);
    }
    ddma_FreeRuleHolder(&holder);
    // The category decides how the record is released, since file information is a bare string.
    if (category == DDD_CAT_FILEINFO) {
      dddFreeBlock(record);
    } else {
      ddd_Free(&record, DDD_KIND_ANY);
    }
  }
  static void ExpectSameList(const DddList<WORD>& a, const DddList<WORD>& b) {
    // The lists live in different memory, so they are compared by count, content and order, not by
    // address.
    EXPECT_EQ(std::vector<WORD>(a.items, a.items + a.count), std::vector<WORD>(b.items, b.items + b.count));
  }
};

TEST_F(DddInPlace, MethodsAndRulesAgreeWithTheWholeRecords) {
  for (const char* source : {"ormix_mf_c4500.yaml", "ormix_p_m2200.yaml", "ormix_p_j3000.yaml"}) {
    SCOPED_TRACE(source);
    OpenModel m(dddc::compileModelFile(std::string(KVT_SOURCE_DIR) + "/data/models/" + source, {}));
    ASSERT_EQ(m.result(), DDD_OK);
    int options = 0;
    for (const DdmItemInfo& item : kDdmItems) {
      WORD category = 0;
      void* record = nullptr;
      const WORD whole = ddma_GetDataX(FALSE, m.main(), m.linked(), item.id, nullptr, &category, &record);
      const bool option = whole == DDD_OK && (category == DDD_CAT_DEVICE_OPTION || category == DDD_CAT_DOCUMENT_ITEM);
      BYTE method = 0xFF;
      // Success is compared as well as the value: an identifier that does not lead to an option
      // must fail here too, not return some byte.
      EXPECT_EQ(ddma_GetSelectMethod(m.main(), m.linked(), item.id, &method) == DDD_OK, option) << std::hex << item.id;
      if (option) {
        EXPECT_EQ(method, static_cast<DddOptionData*>(record)->selectMethod) << std::hex << item.id;
      }
      options += option ? 1 : 0;
      if (category == DDD_CAT_FILEINFO) {
        dddFreeBlock(record);
      } else {
        ddd_Free(&record, DDD_KIND_ANY);
      }
      ExpectSameRules(m, item.id, nullptr);
      LPWSTR name = nullptr;
      void* value = nullptr;
      WORD type = 0;
      // Choices count from 1, and the first position that fails ends the list. Each value found is
      // fed back as a search value, so the rules of the choices are compared too, not just those
      // of the item.
      for (WORD n = 1; ddma_GetNameAndDEVMODE(m.main(), m.linked(), item.id, n, &name, &value, &type) == DDD_OK; ++n) {
        ExpectSameRules(m, item.id, value);
        dddFreeBlock(name);
        dddFreeBlock(value);
      }
    }
    // Without this count, a model in which no item resolved would pass, because both ways of
    // reading would agree on failure.
    EXPECT_GT(options, 10);
  }
}

TEST(DddNames, OnlyPlainFileNamesNameALibrary) {
  // Two dots inside a name are harmless, as in "a..b.dll". Either slash, a drive colon, "." or
  // ".." as the whole name, and an empty name are refused.
  struct Case {
    const char16_t* name;
    bool plain;
  } cases[] = {
      {u"kvtres.vrm", true}, {u"a..b.dll", true},  {u"..\\x.dll", false}, {u"sub/x.dll", false},
      {u"c:x.dll", false},   {u"..", false},       {u".", false},          {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dddIsBareFileName(c.name) != 0, c.plain) << static_cast<int>(c.name[0]);
}

}  // namespace
