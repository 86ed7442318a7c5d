// libkvtphone.so as an outside program loads it: Windows paths in the sandbox, sharing with other
// handles, a write fault in the platform's files during the compacting close, and the registry.
#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "phonebook/tl_api.h"
#include "platform/win/file.h"
#include "platform/win/handle.h"
#include "platform/win/path_map.h"
#include "platform/win/registry.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

namespace {

// Loads the shared library at run time and drives it through function pointers, so the tests see
// only what it exports. This list is expanded twice, once to declare the pointers in PhoneLibrary
// and once in SetUp to look each one up; a function added here gets both. The fixture sets up the
// sandbox first, then the library, then a context, and TearDown undoes them in reverse. Tests pass
// Windows paths to the library and use Host to inspect the same files on the host.
#define KVT_PHONE_EXPORTS(X)                                                                              \
  X(TL_CreateFaxUtl) X(TL_DestroyFaxUtl) X(TL_createDataBase) X(TL_openDataBase) X(TL_closeDataBase)     \
  X(TL_readDataCount) X(TL_getFileVersion) X(TL_readKojin) X(TL_writeKojin) X(TL_openGroup)               \
  X(TL_readGroupData) X(TL_readGroupMember) X(TL_closeGroup) X(TL_writeGroup) X(TL_openTag)               \
  X(TL_readTagWeightCount) X(TL_readTagData) X(TL_closeTag) X(TL_beginSRCH) X(TL_readSrchData)            \
  X(TL_endSRCH) X(TL_readOkonomi) X(TL_writeOkonomi) X(TL_writeSrchData) X(TL_ReadFaxFileInfo)            \
  X(TL_WriteFaxFileInfo) X(TL_WriteKeyWordInfo) X(TL_IniInfoGetFileName) X(TL_IniInfoGetKeyWordInfo)      \
  X(TL_IniInfoSetKeyWordInfo) X(TL_IniInfoGetCurrSrchItem) X(TL_IniInfoSetCurrSrchItem)                   \
  X(TL_IniInfoGetCurrSrchKeyWord) X(TL_IniInfoSetCurrSrchKeyWord) X(TL_IniInfoGetCurrSrchCondition)       \
  X(TL_IniInfoSetCurrSrchCondition) X(TL_IniInfoGetFuriganaTab) X(TL_IniInfoSetFuriganaTab)               \
  X(TL_IniInfoGetPhoneBookColumn) X(TL_IniInfoSetPhoneBookColumn) X(TL_IniInfoGetPhoneBookSort)           \
  X(TL_IniInfoSetPhoneBookSort) X(TL_IniInfoGetRecipentsColumn) X(TL_IniInfoSetRecipentsColumn)           \
  X(TL_IniInfoGetSearchInfo) X(TL_IniInfoSetSearchInfo)

// Each pointer takes its type from the declaration in tl_api.h, so calls through it are checked
// against the header without linking to the library.
struct PhoneLibrary {
#define KVT_DECLARE(name) decltype(&::name) name = nullptr;
  KVT_PHONE_EXPORTS(KVT_DECLARE)
#undef KVT_DECLARE
};

constexpr char kBook[] = "C:\\Phone\\book.tel";

class LibraryTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // RTLD_NOW resolves the library's function references at load, so a missing one fails here and
    // not in the middle of a test. RTLD_LOCAL keeps its symbols from resolving those of libraries
    // loaded later.
    handle_ = dlopen(KVT_BIN_DIR "/libkvtphone.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
#define KVT_BIND(name)                                                      \
  tl.name = reinterpret_cast<decltype(tl.name)>(dlsym(handle_, #name)); \
  ASSERT_NE(tl.name, nullptr) << #name;
    KVT_PHONE_EXPORTS(KVT_BIND)
#undef KVT_BIND
    ASSERT_TRUE(CreateDirectoryA("C:\\Phone", nullptr));
    utl = tl.TL_CreateFaxUtl();
    ASSERT_NE(utl, nullptr);
  }
  // SetUp may stop early at a failed assertion, hence the null checks. The context must go before
  // dlclose, because the code that destroys it lives in the library.
  void TearDown() override {
    if (utl != nullptr) tl.TL_DestroyFaxUtl(utl);
    if (handle_ != nullptr) dlclose(handle_);
    SandboxTest::TearDown();
  }

  std::string Host(const std::string& windowsPath) const {
    // Each byte is widened to one UTF-16 unit, which is right for ASCII paths only.
    return kvt::HostPath(std::u16string(windowsPath.begin(), windowsPath.end()));
  }
  // Files named tel* in the book's folder and in the temporary folder.
  std::vector<std::string> TempFilesLeft() const {
    WCHAR temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::vector<std::string> left;
    for (const std::string& folder : {Host("C:\\Phone"), kvt::HostPath(temp)}) {
      // Iterating over a folder that does not exist would throw, and the temporary folder need not
      // exist yet.
      if (!std::filesystem::exists(folder)) continue;
      for (const auto& e : std::filesystem::directory_iterator(folder)) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: book.tel is not counted.
        if (e.path().filename().string().rfind("tel", 0) == 0) left.push_back(e.path().string());
      }
    }
    return left;
  }
  // Leaves the book closed, so a test must open it again before using it.
  void MakeBookWithOne() {
    ASSERT_EQ(tl.TL_createDataBase(utl, kBook), 0);
    AddOne("First");
    ASSERT_EQ(tl.TL_closeDataBase(utl, 0), 0);
  }
  void AddOne(const char* name) {
    KojinInfo k{};
    std::strcpy(k.name, name);
    std::strcpy(k.reading, "\x83\x41");
    WORD id = 0;
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_EQ(tl.TL_writeKojin(utl, &k, &id, -1), 0);
  }

  PhoneLibrary tl;
  FaxUtl* utl = nullptr;

 private:
  void* handle_ = nullptr;
};

TEST_F(LibraryTest, ContextAloneTouchesNothing) {
  const std::string registryBefore = kvt::test::DumpRegistry(HKEY_CURRENT_USER);
  tl.TL_DestroyFaxUtl(tl.TL_CreateFaxUtl());
  EXPECT_EQ(kvt::test::DumpRegistry(HKEY_CURRENT_USER), registryBefore);
  EXPECT_TRUE(std::filesystem::is_empty(Host("C:\\Phone")));
  EXPECT_TRUE(TempFilesLeft().empty());
}

TEST_F(LibraryTest, BookOnAWindowsPathIsWrittenAndNoTemporaryFileRemains) {
  MakeBookWithOne();
  const std::string bytes = ReadHostFile(Host(kBook));
  // Even with a single short entry the file is larger than 160112 bytes, so its size says little
  // about the number of entries.
  ASSERT_GT(bytes.size(), 160112u);
  EXPECT_EQ(bytes.substr(0, 8), "RURU0200");
  EXPECT_TRUE(TempFilesLeft().empty());
  ASSERT_EQ(tl.TL_openDataBase(utl, kBook), 0);
  KojinInfo k{};
  ASSERT_EQ(tl.TL_readKojin(utl, &k, 1), 0);
  EXPECT_STREQ(k.name, "First");
  EXPECT_EQ(tl.TL_closeDataBase(utl, 0), 0);
}

TEST_F(LibraryTest, BookHeldExclusivelyElsewhereIsInUse) {
  MakeBookWithOne();
  // Share mode 0 denies every other open while this handle lives. The library reports that as -2,
  // apart from the general -1, and the same context can open the book once the handle is closed.
  HANDLE other = CreateFileA(kBook, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(tl.TL_openDataBase(utl, kBook), -2);
  CloseHandle(other);
  EXPECT_EQ(tl.TL_openDataBase(utl, kBook), 0);
}

TEST_F(LibraryTest, AnotherContextCanSaveWhileTheBookIsOpenHere) {
  MakeBookWithOne();
  FaxUtl* reader = tl.TL_CreateFaxUtl();
  ASSERT_EQ(tl.TL_openDataBase(reader, kBook), 0);
  ASSERT_EQ(tl.TL_openDataBase(utl, kBook), 0);
  AddOne("Second");
  EXPECT_EQ(tl.TL_closeDataBase(utl, 0), 0);
  // The reader closes after the other context has saved. It changed nothing, so its close must not
  // put back the older book; the count of 2 below would drop to 1 if it did.
  EXPECT_EQ(tl.TL_closeDataBase(reader, 0), 0);
  tl.TL_DestroyFaxUtl(reader);
  ASSERT_EQ(tl.TL_openDataBase(utl, kBook), 0);
  WORD individuals = 0, groups = 0;
  tl.TL_readDataCount(utl, &individuals, &groups);
  EXPECT_EQ(individuals, 2);
}

TEST_F(LibraryTest, WriteFaultDuringCloseKeepsTheBookByteForByte) {
  MakeBookWithOne();
  const std::string before = ReadHostFile(Host(kBook));
  ASSERT_EQ(tl.TL_openDataBase(utl, kBook), 0);
  AddOne("Second");
  // The pattern matches the temporary files by the same prefix TempFilesLeft looks for, so the
  // fault hits the new copy being written and not book.tel.
  kvt::test::InjectWriteFault(u"tel*", 1000, kvt::test::WriteFault::kFail, -1);
  EXPECT_EQ(tl.TL_closeDataBase(utl, 0), -1);
  kvt::test::ClearWriteFaults();
  EXPECT_EQ(ReadHostFile(Host(kBook)), before);
  // The failed close left the book open with its unsaved entry. Closing again, with the fault
  // cleared, saves it without adding it a second time, and the count below is 2.
  ASSERT_EQ(tl.TL_closeDataBase(utl, 0), 0);
  ASSERT_EQ(tl.TL_openDataBase(utl, kBook), 0);
  WORD individuals = 0, groups = 0;
  tl.TL_readDataCount(utl, &individuals, &groups);
  EXPECT_EQ(individuals, 2);
  ASSERT_EQ(tl.TL_closeDataBase(utl, 0), 0);
  EXPECT_TRUE(TempFilesLeft().empty());
}

TEST_F(LibraryTest, SettingsLiveInTheCurrentUsersRegistry) {
  tl.TL_ReadFaxFileInfo(utl, "KeyWords");
  tl.TL_IniInfoSetFuriganaTab(utl, 0);
  PhoneBookSort sort{1, 4, 1};
  tl.TL_IniInfoSetPhoneBookSort(utl, &sort);
  // This call answers 1 for success and 0 for failure, the reverse of the book functions, where 0
  // is success.
  EXPECT_EQ(tl.TL_WriteFaxFileInfo(utl, nullptr), 1);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Talvo Brennic\\QV Printer Driver Data\\Telvane", 0,
                          KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  BYTE data[8] = {};
  DWORD type = 0, size = sizeof data;
  ASSERT_EQ(RegQueryValueExA(key, "FuriganaTab", nullptr, &type, data, &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 1u);  // the digits only, no terminator
  EXPECT_EQ(data[0], '0');

  // A fresh context has none of the first one's values in memory, so what it returns must have
  // come from the registry.
  FaxUtl* other = tl.TL_CreateFaxUtl();
  tl.TL_ReadFaxFileInfo(other, "KeyWords");
  PhoneBookSort back{};
  tl.TL_IniInfoGetPhoneBookSort(other, &back);
  EXPECT_EQ(back.item, 4);
  EXPECT_EQ(back.valid, 1);
  tl.TL_DestroyFaxUtl(other);

  // With the key reduced to read access the settings cannot be stored, and the write has to report
  // it with 0.
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(
      HKEY_CURRENT_USER, u"SOFTWARE\\Talvo Brennic\\QV Printer Driver Data\\Telvane", KEY_READ));
  EXPECT_EQ(tl.TL_WriteFaxFileInfo(utl, nullptr), 0);
}

}  // namespace
