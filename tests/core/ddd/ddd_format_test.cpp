// Low-level reading: version texts, format versions, bounded reads, NegativeString and DEVValue.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ddd/ddd_file.h"
#include "core/ddd/ddd_services.h"
#include "platform/win/win32.h"

namespace {

struct VersionCase {
  const char* text;
  bool ok;
  DWORD packed;
};

// Major and minor accumulate in 16 bits and the build in 32 bits, each then tested on what it holds.
TEST(DddVersion, VersionTextsParseInTheirWidthsOrFail) {
  const VersionCase cases[] = {
      {"M:2.5.1052", true, 0x0205041C},
      {"VER:255.255.65535", true, DFILE_PackVersion(255, 255, 65535)},
      {"V:1.2.", true, 0x01020000},  // no build digits: 0
      {"M:2.5", false, 0},
      {"M:256.0.0", false, 0},
      {"VER:65537.0.0", true, DFILE_PackVersion(1, 0, 0)},
      {"V:1.65538.3", true, DFILE_PackVersion(1, 2, 3)},
      {"VER:1.0.65537", false, 0},  // the build holds 65537 in 32 bits
      {"V:1.2.4294967299", true, DFILE_PackVersion(1, 2, 3)},
      {"VER:1.99999999999.1", false, 0},  // 59391 in 16 bits
      {"no colon 1.2.3", false, 0},
      {"M:", false, 0},
  };
  for (const VersionCase& c : cases) {
    WORD major = 0, minor = 0, build = 0;
    BOOL ok = DFILE_strToVersion(c.text, static_cast<DWORD>(std::strlen(c.text)), &major, &minor, &build);
    EXPECT_EQ(ok != 0, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(DFILE_PackVersion(major, minor, build), c.packed) << c.text;
    }
  }
}

TEST(DddVersion, FormatVersionBytesAreSigned) {
  const BYTE plain[4] = {0, 0, 5, 0}, high[4] = {0, 0, 5, 0x80}, big[4] = {0, 0, 0x16, 0};
  EXPECT_EQ(DFILE_strToDDDFormatVersion(plain), 0x500u);
  EXPECT_EQ(DFILE_strToDDDFormatVersion(high), 0x480u);
  EXPECT_EQ(DFILE_strToDDDFormatVersion(big), 0x1600u);
}

// An open file over a few bytes.
class Bytes {
 public:
  explicit Bytes(std::vector<BYTE> bytes) { EXPECT_EQ(DFILE_OpenImage(&file_, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr), DDD_OK); }
  ~Bytes() { DFILE_CloseFileX(&file_); }
  DddOpenFile* operator->() { return &file_; }
  DddOpenFile* get() { return &file_; }

 private:
  DddOpenFile file_{};
};

TEST(DddReads, ReadsStopAtTheEndAndKeepThePosition) {
  Bytes f({1, 2, 3});
  WORD w;
  DWORD d;
  EXPECT_EQ(DFILE_ReadU16(f.get(), &w), DDD_OK);
  EXPECT_EQ(w, 0x0201);
  EXPECT_EQ(DFILE_ReadU32(f.get(), &d), DDD_ERR_FORMAT);
  EXPECT_EQ(f->pos, 2u);
  EXPECT_EQ(DFILE_Seek(f.get(), 1, 0xFFFFFFFF), DDD_ERR_FORMAT);  // no wrap around the address space
  EXPECT_EQ(DFILE_SeekBack(f.get(), 3), DDD_ERR_FORMAT);
  EXPECT_EQ(DFILE_ReadFile(f.get(), &d, 0), DDD_ERR_FORMAT);
  EXPECT_EQ(DFILE_Seek(f.get(), 0, 3), DDD_OK);
  EXPECT_EQ(DFILE_Seek(f.get(), 0, 4), DDD_ERR_FORMAT);
}

TEST(DddStrings, PlainTextIsInvertedAnsi) {
  Bytes f({0x04, 0x00, 0xBE, 0xBD, 0xBC, 0xFF, 0x02, 0x00, 0xBE, 0xBD, 0x00, 0x00});
  DddText text{};
  ASSERT_EQ(DFILE_ReadText(f.get(), &text), DDD_OK);
  EXPECT_EQ(std::u16string(text.text), u"ABC");
  EXPECT_EQ(text.size, 8);
  GlobalFree(text.text);
  // Without a NUL inside its bytes the text ends after them.
  ASSERT_EQ(DFILE_ReadText(f.get(), &text), DDD_OK);
  EXPECT_EQ(std::u16string(text.text), u"AB");
  GlobalFree(text.text);
  // Length 0: absent.
  ASSERT_EQ(DFILE_ReadText(f.get(), &text), DDD_OK);
  EXPECT_EQ(text.text, nullptr);
  EXPECT_EQ(text.size, 0);
}

// A text's u16 length may take any value up to 65535 as long as the file holds that many bytes; a
// wide byte count the u16 cannot say stops at 0xFFFF.
TEST(DddStrings, LongTextsAreReadWhereTheFileHoldsThem) {
  struct Case {
    unsigned length;
    unsigned present;
    WORD result;
  };
  for (const Case c : {Case{32768, 32768, DDD_OK}, Case{65535, 65535, DDD_OK}, Case{40000, 39999, DDD_ERR_FORMAT}}) {
    SCOPED_TRACE(c.length);
    std::vector<BYTE> bytes = {static_cast<BYTE>(c.length), static_cast<BYTE>(c.length >> 8)};
    bytes.insert(bytes.end(), c.present, static_cast<BYTE>(~'x'));  // no NUL: the text ends after its bytes
    Bytes f(bytes);
    DddText text{};
    EXPECT_EQ(DFILE_ReadText(f.get(), &text), c.result);
    if (c.result != DDD_OK) {
      EXPECT_EQ(text.text, nullptr);
      EXPECT_EQ(f->pos, 2u) << "the length was read, the text was not";
      continue;
    }
    ASSERT_NE(text.text, nullptr);
    EXPECT_EQ(std::u16string(text.text), std::u16string(c.length, u'x'));
    EXPECT_EQ(text.size, 0xFFFF);
    EXPECT_EQ(f->pos, bytes.size());
    GlobalFree(text.text);
  }
}

// A resource loader that knows one module by name and counts loads.
struct FakeResources {
  static inline int loads = 0, unloads = 0;
  static inline bool failModule1 = false;
  static const WCHAR* dir() { return u"c:\\drv\\"; }
  static HMODULE load(LPCWSTR path) {
    std::u16string p(path);
    if (p == u"c:\\drv\\one.vrm" && !failModule1) return ++loads, reinterpret_cast<HMODULE>(1);
    if (p == u"c:\\drv\\two.vrm") return ++loads, reinterpret_cast<HMODULE>(2);
    return nullptr;
  }
  static int string(HMODULE m, UINT id, LPWSTR buffer, int cch) {
    std::u16string s = (m == reinterpret_cast<HMODULE>(1) ? u"module one #" : u"module two #") + std::u16string(1, static_cast<char16_t>(u'0' + id));
    if (id == 9) return 0;  // a string the module lacks
    int n = static_cast<int>(s.size()) < cch - 1 ? static_cast<int>(s.size()) : cch - 1;
    std::memcpy(buffer, s.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return n;
  }
  static void unload(HMODULE) { ++unloads; }
};

// A file with printer information item 35 = {one.vrm, two.vrm} and texts in resource form behind it.
std::vector<BYTE> resourceFile(std::vector<std::vector<BYTE>> texts) {
  std::vector<BYTE> b(224, 0);
  auto u16 = [&](unsigned v) { b.push_back(v & 0xFF); b.push_back(v >> 8); };
  auto text = [&](const char* s) {
    u16(static_cast<unsigned>(std::strlen(s) + 1));
    for (const char* p = s; *p; ++p) b.push_back(static_cast<BYTE>(~*p));
    b.push_back(0xFF);
  };
  for (const DddPrinterInfoDef* row = _def_PrinterInfo; row->name != nullptr; ++row) {
    if (row->item == 35) {
      u16(2);
      text("one.vrm");
      text("two.vrm");
    } else if (row->count == 0 || row->size == 0) {
      u16(0);  // no elements, or an absent text
    } else {
      b.insert(b.end(), row->size, 0);
    }
  }
  for (const auto& t : texts) {
    u16(static_cast<unsigned>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
  }
  return b;
}

std::vector<BYTE> resourceText(const char* fallback, WORD module, WORD id) {
  std::vector<BYTE> t;
  for (const char* p = fallback; *p; ++p) t.push_back(static_cast<BYTE>(~*p));
  t.push_back(0xFF);
  t.insert(t.end(), {static_cast<BYTE>(module), static_cast<BYTE>(module >> 8), static_cast<BYTE>(id),
                     static_cast<BYTE>(id >> 8), 0});
  return t;
}

class DddResourceStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeResources::loads = FakeResources::unloads = 0;
    FakeResources::failModule1 = false;
    dddSetResourceServices(&services_);
  }
  void TearDown() override { dddSetResourceServices(nullptr); }

  // Reads the texts that follow the printer information.
  std::vector<std::u16string> readAll(Bytes& f, int n) {
    std::vector<std::u16string> out;
    f->pos = textStart_;
    for (int i = 0; i < n; ++i) {
      DddText t{};
      EXPECT_EQ(DFILE_ReadText(f.get(), &t), DDD_OK);
      out.push_back(t.text != nullptr ? std::u16string(t.text) : u"<none>");
      GlobalFree(t.text);
    }
    return out;
  }
  DWORD textStart_ = 0;
  DddResourceServices services_{FakeResources::dir, FakeResources::load, FakeResources::string, FakeResources::unload};
};

TEST_F(DddResourceStrings, ModuleOneIsLoadedOnceAndOtherModulesPerString) {
  std::vector<BYTE> bytes = resourceFile({resourceText("fallback", 1, 4), resourceText("fb2", 1, 9),
                                          resourceText("fb3", 2, 5), resourceText("fb4", 3, 5)});
  Bytes f(bytes);
  textStart_ = static_cast<DWORD>(resourceFile({}).size());
  EXPECT_EQ(readAll(f, 4), (std::vector<std::u16string>{u"module one #4", u"", u"module two #5", u"fb4"}));
  EXPECT_EQ(FakeResources::loads, 2);    // module 1 once, module 2 for its string
  EXPECT_EQ(FakeResources::unloads, 1);  // module 2 at once; module 1 stays until the close
}

TEST_F(DddResourceStrings, AFailedModuleOneLoadGivesTheFallbackFromThenOn) {
  FakeResources::failModule1 = true;
  Bytes f(resourceFile({resourceText("first", 1, 4), resourceText("second", 2, 5)}));
  textStart_ = static_cast<DWORD>(resourceFile({}).size());
  // After module 1 failed, resource strings are off for the pair: module 2 is not tried either.
  EXPECT_EQ(readAll(f, 2), (std::vector<std::u16string>{u"first", u"second"}));
  EXPECT_EQ(FakeResources::loads, 0);
}

TEST(DddValues, StoredSizesAndTheBytesConsumed) {
  // type 1 size 3 takes one byte; type 10 size 2 takes four; type 3 is referred to in place.
  Bytes f({1, 3, 0, 7, 10, 2, 0, 0x44, 0x33, 0x22, 0x11, 3, 2, 0, 0x34, 0x12, 5, 0, 0, 0xEE});
  DddValue v{};
  ASSERT_EQ(LOCAL_ReadDEVValue_refer(f.get(), &v), DDD_OK);
  EXPECT_EQ(v.size, 4);
  EXPECT_EQ(*static_cast<DWORD*>(v.value), 1u);
  EXPECT_EQ(v.owned, 1);
  DFREE_FreeDevmodeValue(&v);
  EXPECT_EQ(f->pos, 4u);
  ASSERT_EQ(LOCAL_ReadDEVValue_refer(f.get(), &v), DDD_OK);
  EXPECT_EQ(*static_cast<DWORD*>(v.value), 0x11223344u);
  DFREE_FreeDevmodeValue(&v);
  EXPECT_EQ(f->pos, 11u);
  ASSERT_EQ(LOCAL_ReadDEVValue_refer(f.get(), &v), DDD_OK);
  EXPECT_EQ(v.owned, 0);
  EXPECT_EQ(v.value, f->image + 14);
  EXPECT_EQ(v.count, 1);
  ASSERT_EQ(LOCAL_ReadDEVValue_refer(f.get(), &v), DDD_OK);  // size 0: no value
  EXPECT_EQ(v.value, nullptr);
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(f->pos, 19u);
}

TEST(DddValues, ASlotHoldsAtMostFourBytes) {
  Bytes f({3, 2, 0, 0x34, 0x12, 4, 6, 0, 1, 2, 3, 4, 5, 6});
  DddTypedValue v{};
  ASSERT_EQ(LOCAL_ReadDEVValue_toAnyType(f.get(), &v), DDD_OK);
  EXPECT_EQ(v.slot, 0x1234u);
  EXPECT_EQ(LOCAL_ReadDEVValue_toAnyType(f.get(), &v), DDD_ERR_FORMAT);
}

}  // namespace
