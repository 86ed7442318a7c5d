/*
 * Exercises the registry API against a store kept in a sandbox directory, from value round trips
 * to rights, persistence and code page conversion. The fixture gives tests a root, helpers to
 * create keys, set DWORDs and list names, and puts the ANSI code page back afterwards. State under
 * test lives in three places: handles, the process's in-memory tree and the file registry.dat in
 * the current root. Later tests move changes between these with flushes, root switches and child
 * processes, so their order of calls matters. Expected results are checked through the API,
 * through a text dump, or by parsing the file itself.
 */
#include <gtest/gtest.h>

#include "platform/win/codepage.h"
#include "platform/win/host_file.h"
#include "platform/win/registry.h"
#include "platform/win/registry_store.h"
#include "platform/win/sandbox.h"
#include "support/child_process.h"
#include "support/sandbox_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class Registry : public kvt::test::SandboxTest {
 protected:
  // A second sandbox root inside this test's own.
  std::string OtherRoot() const {
    // The directory lies inside the test's own root, and create_directories accepts one that
    // exists, so a test may call this more than once.
    const std::string other = root() + "/other";
    std::filesystem::create_directories(other);
    return other;
  }

  void TearDown() override {
    // AnsiFormsConvertStrings switches the code page to 932. Without this reset the setting would
    // carry over into the next test run in the same process.
    kvt::test::SetAnsiCodePage(1252);
    SandboxTest::TearDown();
  }

  // Uses EXPECT because a gtest ASSERT can only stand in a function that returns void. The caller
  // owns the returned handle and has to close it.
  static HKEY Create(HKEY parent, const WCHAR* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition), ERROR_SUCCESS);
    return key;
  }

  static void SetDword(HKEY key, const WCHAR* name, DWORD value) {
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
  }

  static std::vector<std::u16string> SubkeyNames(HKEY key) {
    std::vector<std::u16string> names;
    WCHAR name[256];
    for (DWORD i = 0;; ++i) {
      // The call overwrites chars with the length of the name it returned, so the full capacity
      // has to be set again for each index. Otherwise a long name after a short one would fail
      // with ERROR_MORE_DATA.
      DWORD chars = 256;
      const LONG rc = RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_NO_MORE_ITEMS) return names;
      EXPECT_EQ(rc, ERROR_SUCCESS);
      // chars excludes the NUL after a successful call, so it serves directly as the string
      // length.
      names.emplace_back(name, chars);
    }
  }

  // Works like SubkeyNames. The data arguments stay null, so values of any type and size can be
  // listed by name alone.
  static std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    WCHAR name[256];
    for (DWORD i = 0;; ++i) {
      DWORD chars = 256;
      const LONG rc = RegEnumValueW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_NO_MORE_ITEMS) return names;
      EXPECT_EQ(rc, ERROR_SUCCESS);
      names.emplace_back(name, chars);
    }
  }
};

using Names = std::vector<std::u16string>;

// Every value type comes back as stored, through the size-first pattern.
TEST_F(Registry, ValuesOfEachTypeAndTheSizeQuery) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Talvo Brennic\\Test");
  const DWORD number = 0x2174;
  const BYTE binary[5] = {1, 2, 0, 4, 5};
  const char16_t text[] = u"UnknownUser";
  const char16_t multi[] = u"a\0bc\0";
  // Sizes are in bytes and include whatever NULs are stored. "%TEMP%" is 6 characters and a NUL,
  // so 7 * 2 = 14. The list holds a, NUL, b, c, NUL and the literal's own NUL, so 6 * 2 = 12.
  struct Case {
    const WCHAR* name;
    DWORD type;
    const void* data;
    DWORD size;
  } cases[] = {
      {u"Num", REG_DWORD, &number, 4},
      {u"Bin", REG_BINARY, binary, 5},
      {u"Text", REG_SZ, text, sizeof(text)},
      {u"Path", REG_EXPAND_SZ, u"%TEMP%", 14},
      {u"List", REG_MULTI_SZ, multi, sizeof(multi)},
      {u"Digits", REG_SZ, u"12", 4},  // stored without its NUL, as the phone book writes it
      {u"Empty", REG_BINARY, nullptr, 0},
  };
  for (const Case& c : cases)
    ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, static_cast<const BYTE*>(c.data), c.size), ERROR_SUCCESS);
  for (const Case& c : cases) {
    DWORD type = 99, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);
    // One byte more than the value needs, filled with 0xEE, shows whether the query writes past
    // the stored size. It also keeps data.data() usable for the empty value.
    std::vector<BYTE> data(size + 1, 0xEE);
    // The empty value has to skip this: size - 1 would wrap around to the largest DWORD instead of
    // describing a buffer that is too small.
    if (size > 0) {
      DWORD tooSmall = size - 1;
      EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, nullptr, data.data(), &tooSmall), ERROR_MORE_DATA);
      // A failed query still reports the size needed, so a caller can grow its buffer and ask
      // again.
      EXPECT_EQ(tooSmall, size);
    }
    DWORD room = size + 1;
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, nullptr, data.data(), &room), ERROR_SUCCESS);
    EXPECT_EQ(room, size);
    if (size > 0) {
      EXPECT_EQ(std::memcmp(data.data(), c.data, size), 0);
    }
    EXPECT_EQ(data[size], 0xEE);  // nothing is added after the stored bytes
  }
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // Null data is refused only with a nonzero size; the "Empty" case above stores null with size 0
  // and succeeds.
  EXPECT_EQ(RegSetValueExW(key, u"Bad", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  RegCloseKey(key);
}

TEST_F(Registry, NamesIgnoreCaseAndKeepTheirOwn) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Talvo Brennic");
  SetDword(key, u"PrinterDataSize", 1);
  SetDword(key, u"PRINTERDATASIZE", 2);  // the same value
  // The second write changed the data but kept the spelling of the first, so one value remains
  // under its original name.
  EXPECT_EQ(ValueNames(key), Names{u"PrinterDataSize"});
  DWORD value = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"printerdatasize", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 2u);

  HKEY again = nullptr;
  // A single trailing backslash is accepted. CreateMakesThePathAndTellsWhetherItWasNew covers the
  // leading and doubled ones, which are not.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\talvo brennic\\", 0, KEY_READ, &again), ERROR_SUCCESS);
  HKEY software = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software", 0, KEY_READ, &software), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(software), Names{u"Talvo Brennic"});
  RegCloseKey(software);
  RegCloseKey(again);
  RegCloseKey(key);
}

// Subkeys come sorted by their upper-cased names; values in the order they were first set, so a
// value deleted and set again moves to the end.
TEST_F(Registry, EnumerationOrder) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Order");
  for (const WCHAR* name : {u"b", u"_x", u"A", u"c", u"a1"}) RegCloseKey(Create(key, name));
  // The underscore shows which case is used for sorting: it is 0x5F, after "C" (0x43) but before
  // "c" (0x63). Comparing lower-cased names would put "_x" first.
  EXPECT_EQ(SubkeyNames(key), (Names{u"A", u"a1", u"b", u"c", u"_x"}));

  for (const WCHAR* name : {u"Stamp 3", u"Stamp 1", u"stamp 2", u"Other"}) SetDword(key, name, 0);
  EXPECT_EQ(RegDeleteValueW(key, u"STAMP 1"), ERROR_SUCCESS);
  SetDword(key, u"Stamp 1", 0);
  SetDword(key, u"Stamp 3", 5);  // changing a value keeps its place
  EXPECT_EQ(ValueNames(key), (Names{u"Stamp 3", u"stamp 2", u"Other", u"Stamp 1"}));

  WCHAR small[4];
  DWORD chars = 4;
  // Room is counted in characters and must include the NUL. "_x" at index 4 needs 3 and fits in 4,
  // while "a1" at index 1 does not fit in 2.
  EXPECT_EQ(RegEnumKeyExW(key, 4, small, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  chars = 2;
  EXPECT_EQ(RegEnumKeyExW(key, 1, small, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  chars = 4;
  EXPECT_EQ(RegEnumValueW(key, 0, small, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // Five subkeys take indexes 0 to 4, so index 5 is the first past the end.
  EXPECT_EQ(RegEnumKeyW(key, 5, small, 4), ERROR_NO_MORE_ITEMS);

  WCHAR name[16];
  DWORD type = 0, size = 2;
  BYTE data[4];
  chars = 16;
  // Here the name fits but the data does not: 2 bytes are offered for a DWORD. The call fails as a
  // whole yet still reports the type and the 4 bytes needed.
  EXPECT_EQ(RegEnumValueW(key, 0, name, &chars, nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));

  DWORD subkeys = 0, values = 0, maxSubkey = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxName, &maxData,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 5u);
  // Longest names are counted in characters without the NUL: 2 for "a1" and 7 for "Stamp 3". The
  // longest data is counted in bytes.
  EXPECT_EQ(maxSubkey, 2u);
  EXPECT_EQ(values, 4u);
  EXPECT_EQ(maxName, 7u);
  EXPECT_EQ(maxData, 4u);
  RegCloseKey(key);
}

// The path A\B\C is made in one call although none of its keys exist. Asking again in lower case
// must find the same key, which the disposition reveals.
TEST_F(Registry, CreateMakesThePathAndTellsWhetherItWasNew) {
  DWORD disposition = 0;
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"A\\B\\C", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  key = Create(HKEY_LOCAL_MACHINE, u"a\\b\\c", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);

  // Starts from a non-null value so that the null check below proves the failed open cleared it.
  HKEY out = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"A\\X", 0, KEY_READ, &out), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\A", 0, KEY_READ, &out), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"A\\\\B", 0, KEY_READ, &out), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
  // Closing a predefined root succeeds without ending its use: the next calls pass
  // HKEY_LOCAL_MACHINE again.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

  // The older entry points, as the spooler side lists its temporary files.
  HKEY entry = nullptr;
  // Only backslashes separate keys, so the file path with its forward slashes is a single key
  // name.
  ASSERT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"Root\\TempFile\\c:/tmp/x.tmp", &entry), ERROR_SUCCESS);
  // A null subkey means the key's default value, which the query below reads under the empty name.
  // The size of 0 does not cut the text, since the whole string comes back.
  EXPECT_EQ(RegSetValueW(entry, nullptr, REG_SZ, u"2026/12/16", 0), ERROR_SUCCESS);
  WCHAR stamp[16];
  DWORD size = sizeof(stamp);
  EXPECT_EQ(RegQueryValueExW(entry, u"", nullptr, nullptr, reinterpret_cast<BYTE*>(stamp), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(stamp), u"2026/12/16");
  RegCloseKey(entry);
}

// A key with subkeys is not deleted (Windows NT); a deleted key's open handles are dead.
TEST_F(Registry, DeleteRules) {
  HKEY parent = Create(HKEY_CURRENT_USER, u"P");
  HKEY child = Create(parent, u"Child");
  SetDword(child, u"v", 1);
  // P still holds Child, so it cannot go yet. Once Child is deleted below, the same key can be
  // removed.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"P"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(parent, u"Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(parent, u"CHILD"), ERROR_SUCCESS);
  DWORD size = 0;
  // The handle outlives its key: reads and writes answer ERROR_KEY_DELETED, but it must still be
  // closed, and closing succeeds.
  EXPECT_EQ(RegQueryValueExW(child, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueExW(child, u"w", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size), 4), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  // "v" was set on the child, so the parent never had it.
  EXPECT_EQ(RegDeleteValueW(parent, u"v"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(parent, u""), ERROR_SUCCESS);  // the handle's own key
  // An empty path names the handle's own key, and a predefined root cannot be deleted that way.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
  RegCloseKey(parent);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"P", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}

// Two limits are checked: the rights set on a key decide which handles can be opened, and the
// access a handle was opened with decides what it may do later.
TEST_F(Registry, RightsLimitWhatHandlesMayDo) {
  HKEY open = Create(HKEY_LOCAL_MACHINE, u"Software\\Locked");
  SetDword(open, u"Kept", 7);
  RegCloseKey(open);
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_LOCAL_MACHINE, u"Software\\Locked", KEY_READ));

  HKEY key = nullptr;
  DWORD disposition = 0;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Locked", 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
  // Creating a key that already exists is an open in effect, so the key's rights refuse
  // KEY_ALL_ACCESS here as well.
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Locked", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_ACCESS_DENIED);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Locked", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 1;
  EXPECT_EQ(RegSetValueExW(key, u"New", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(key, u"Kept"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyExW(key, u"Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Locked"), ERROR_ACCESS_DENIED);  // no DELETE right
  RegCloseKey(key);

  // The older forms take what the key allows.
  ASSERT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, u"Software\\Locked", &key), ERROR_SUCCESS);
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"Kept", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, u"New", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_ACCESS_DENIED);
  RegCloseKey(key);

  // Nothing in this test created "Closed", so the helper has to make it: a key that did not exist
  // would give ERROR_FILE_NOT_FOUND below, not ERROR_ACCESS_DENIED.
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_LOCAL_MACHINE, u"Software\\Closed", 0));
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Closed", 0, KEY_QUERY_VALUE, &key), ERROR_ACCESS_DENIED);

  // A handle opened for reading on an open key still may not write.
  HKEY free = Create(HKEY_CURRENT_USER, u"Free");
  RegCloseKey(free);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Free", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

// The registry lives in the sandbox root: a new root has its own, and going back reads the file.
TEST_F(Registry, PersistsInTheRootAndFollowsItsChanges) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Kept");
  SetDword(key, u"Answer", 42);
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_CURRENT_USER, u"Software\\Kept", KEY_READ | DELETE));
  EXPECT_TRUE(std::filesystem::exists(root() + "/registry.dat"));

  const std::string other = OtherRoot();
  kvt::sandbox::SetRoot(other);
  DWORD size = 4;
  // A handle belongs to the root it was opened under. After the switch it acts like one whose key
  // was deleted, and it does not come back to life with the old root, so the key is opened anew
  // below.
  EXPECT_EQ(RegQueryValueExW(key, u"Answer", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kept", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

  kvt::sandbox::SetRoot(root());
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\kept", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"Answer", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 42u);
  EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  // The dump shows names as first created, although the key was last opened in lower case, and 42
  // appears as 0x0000002A.
  EXPECT_EQ(kvt::test::DumpRegistry(HKEY_CURRENT_USER),
            "HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\Software\nHKEY_CURRENT_USER\\Software\\Kept\n"
            "  \"Answer\" = REG_DWORD 0x0000002A\n");
}

// Changes reach the file lazily. Each flush point writes them where another process reads them: a
// RegFlushKey, a flush before starting a child, a change of sandbox root (into the root they belong
// to) and the end of the process.
TEST_F(Registry, FlushPointsPutChangesIntoTheFile) {
  const std::string file = root() + "/registry.dat";
  // Reads and parses the file into roots of its own, apart from the tree the API works on, so a
  // change still waiting in memory cannot pass for one on disk. A file that cannot be read or
  // parsed, or a missing key, counts as not holding the value.
  auto fileHolds = [&file](const WCHAR* name) {
    std::string bytes;
    std::shared_ptr<kvt::registry::Key> roots[kvt::registry::kRootCount];
    if (!kvt::hostfile::ReadAll(file, bytes) || !kvt::registry::Parse(bytes, roots)) return false;
    auto key = roots[kvt::registry::RootIndex(HKEY_CURRENT_USER)]->FindSubkey(u"Lazy");
    return key != nullptr && key->FindValue(name) != nullptr;
  };
  HKEY key = Create(HKEY_CURRENT_USER, u"Lazy");
  SetDword(key, u"Flushed", 1);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_TRUE(fileHolds(u"Flushed"));

  SetDword(key, u"BeforeAChild", 2);
  EXPECT_EQ(kvt::registry::FlushRegistryFile(), ERROR_SUCCESS);
  EXPECT_TRUE(fileHolds(u"BeforeAChild"));

  // The child inherits the open handle and the in-memory registry. It has to leave through
  // std::exit, since _exit would skip the exit handlers and with them a flush at the end of the
  // process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetDword(key, u"AtExit", 3);
    std::exit(0);
  }
  int status = 0;
  // The file may be checked only after the child has ended, because its change is written on the
  // way out.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(fileHolds(u"AtExit"));

  SetDword(key, u"LeftBehind", 4);
  RegCloseKey(key);
  kvt::sandbox::SetRoot(OtherRoot());
  // fileHolds still looks at the first root's file, so this shows the waiting change went to the
  // root it was made in and not to the new one.
  EXPECT_TRUE(fileHolds(u"LeftBehind"));
  kvt::sandbox::SetRoot(root());
}

// Every process of a sandbox keeps its writes: another process's changes are laid beside this one's
// waiting ones, this one sees them at its next call, and a key the other deleted stays deleted
// unless this one changed it since.
TEST_F(Registry, ProcessesKeepEachOthersWrites) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Shared");
  SetDword(key, u"Old", 1);
  RegCloseKey(Create(key, u"Untouched"));
  HKEY changed = Create(key, u"ChangedHere");
  // Without this flush the other process could not find Old, Untouched and ChangedHere in the
  // file, and its open and deletes would fail.
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  kvt::test::ChildProcess other([] {
    HKEY shared = nullptr;
    DWORD value = 3;
    // The chain stops at the first call that fails and turns it into exit code 1, which the check
    // on Wait reports in the parent.
    const bool done = RegOpenKeyExW(HKEY_CURRENT_USER, u"Shared", 0, KEY_ALL_ACCESS, &shared) == ERROR_SUCCESS &&
                      RegSetValueExW(shared, u"Theirs", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) ==
                          ERROR_SUCCESS &&
                      RegDeleteValueW(shared, u"Old") == ERROR_SUCCESS &&
                      RegDeleteKeyW(shared, u"Untouched") == ERROR_SUCCESS &&
                      RegDeleteKeyW(shared, u"ChangedHere") == ERROR_SUCCESS;
    return done ? 0 : 1;
  });
  SetDword(key, u"Mine", 2);  // waits in this process while the other writes
  SetDword(changed, u"Kept", 4);
  other.Go();
  ASSERT_EQ(other.Wait(), 0);

  DWORD value = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"Theirs", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 3u);
  // Old is gone because the other process deleted it and this one had not touched it since the
  // flush. Theirs comes from the file and Mine, still waiting, is laid after it.
  EXPECT_EQ(ValueNames(key), (Names{u"Theirs", u"Mine"}));
  // Both subkeys were deleted by the other process. ChangedHere survives because Kept was set in
  // it after the flush; Untouched had no such change.
  EXPECT_EQ(SubkeyNames(key), (Names{u"ChangedHere"}));
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(changed);
  RegCloseKey(key);
  EXPECT_EQ(kvt::test::DumpRegistry(HKEY_CURRENT_USER),
            "HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\Shared\n  \"Theirs\" = REG_DWORD 0x00000003\n"
            "  \"Mine\" = REG_DWORD 0x00000002\nHKEY_CURRENT_USER\\Shared\\ChangedHere\n"
            "  \"Kept\" = REG_DWORD 0x00000004\n");
}

// Storing what a value already holds changes nothing on disk.
TEST_F(Registry, StoringTheSameValueLeavesTheFileAlone) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Same");
  SetDword(key, u"Value", 7);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  // The stamp is taken after the first flush, so only the second store and flush could alter it.
  const kvt::hostfile::FileStamp before = kvt::hostfile::StampOf(root() + "/registry.dat");
  SetDword(key, u"Value", 7);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_EQ(kvt::hostfile::StampOf(root() + "/registry.dat"), before);
  RegCloseKey(key);
}

// A process that read the registry before any process wrote it sees each later write of another
// process at its next call: the first, which makes the file, and the ones after it.
TEST_F(Registry, AnEarlyReaderSeesEachWriteOfAnotherProcess) {
  HKEY key = nullptr;
  // The failed open matters: it makes this process read the registry while no file exists, and
  // that empty state must not be kept once another process writes one.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Later", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // The first round makes the file and the key. The later rounds find both and only change the
  // value, so they check that a replaced file is noticed too.
  for (DWORD value : {1u, 2u, 3u}) {
    kvt::test::ChildProcess other([value] {
      HKEY later = nullptr;
      const bool done =
          RegCreateKeyExW(HKEY_CURRENT_USER, u"Later", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &later, nullptr) ==
              ERROR_SUCCESS &&
          RegSetValueExW(later, u"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) == ERROR_SUCCESS &&
          RegFlushKey(later) == ERROR_SUCCESS;
      return done ? 0 : 1;
    });
    other.Go();
    ASSERT_EQ(other.Wait(), 0);
    // Nothing asks for a reload in between; the open itself has to notice the other process's
    // write.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Later", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD seen = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&seen), &size), ERROR_SUCCESS);
    EXPECT_EQ(seen, value);
    RegCloseKey(key);
  }
}

// A sandbox root removed while changes wait is not made again when they would be written back.
TEST_F(Registry, ARemovedRootIsNotMadeAgainByTheWriteBack) {
  const std::string removed = OtherRoot();
  kvt::sandbox::SetRoot(removed);
  HKEY key = Create(HKEY_CURRENT_USER, u"Waiting");
  SetDword(key, u"Value", 1);
  RegCloseKey(key);
  // The directory must go while the change still waits. The SetRoot that follows is a flush point
  // for the old root, and the write must not bring the directory back.
  std::filesystem::remove_all(removed);
  kvt::sandbox::SetRoot(root());
  EXPECT_FALSE(std::filesystem::exists(removed));
}

// A damaged file is set aside, not overwritten, and the registry starts empty.
TEST_F(Registry, DamagedFileIsKeptAside) {
  const std::string other = OtherRoot();
  // One sample lacks the expected start and the other has it but is broken further on. The
  // explicit length of 16 is needed because a std::string built from the literal alone would end
  // at the first NUL, after 8 bytes.
  for (const std::string& bytes : {std::string("not a registry"), std::string("KVTREG1\n\0\0\0\0\xFF\xFF\xFF\x7F", 16)}) {
    WriteHostFile(other + "/registry.dat", bytes);
    // In the second round this root is already the current one, so the newly written file has to
    // be picked up without a change of root.
    kvt::sandbox::SetRoot(other);
    // The dump makes the registry load the file, so it has to come before the checks that the file
    // was moved aside.
    EXPECT_EQ(kvt::test::DumpRegistry(HKEY_USERS), "HKEY_USERS\n");
    EXPECT_FALSE(std::filesystem::exists(other + "/registry.dat"));
    EXPECT_EQ(ReadHostFile(other + "/registry.dat.damaged"), bytes);
  }
}

// The A forms convert names and string data through the ANSI code page.
TEST_F(Registry, AnsiFormsConvertStrings) {
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\\x93\xFA\x96\x7B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // The literal is split because a and b are hex digits and would otherwise be read as part of the
  // \xEA escape.
  const char text[] = "\x8C\xEA" "ab";  // a Kanji and two letters with the NUL: 5 bytes
  ASSERT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 5), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Digits", 0, REG_SZ, reinterpret_cast<const BYTE*>("12"), 2), ERROR_SUCCESS);

  WCHAR wide[8];
  DWORD size = sizeof(wide);
  ASSERT_EQ(RegQueryValueExW(key, u"name", nullptr, nullptr, reinterpret_cast<BYTE*>(wide), &size), ERROR_SUCCESS);
  // Stored as UTF-16, the text is the Kanji, two letters and the NUL: 4 * 2 = 8 bytes, against 5
  // in the code page.
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(std::u16string(wide), u"\u8A9Eab");

  char ansi[8];
  DWORD type = 0;
  size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  // The A query reports the size after conversion, not the 8 bytes stored.
  EXPECT_EQ(size, 5u);
  size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(ansi), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);
  // size still holds the 5 reported by the failed call, so this reads into room that fits exactly.
  ASSERT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(ansi), &size), ERROR_SUCCESS);
  EXPECT_STREQ(ansi, text);
  size = sizeof(ansi);
  ASSERT_EQ(RegQueryValueExA(key, "Digits", nullptr, &type, reinterpret_cast<BYTE*>(ansi), &size), ERROR_SUCCESS);
  // "12" was stored without a NUL, and the conversion back does not add one.
  EXPECT_EQ(size, 2u);

  char name[8];
  DWORD chars = sizeof(name);
  size = sizeof(ansi);
  // Values enumerate in the order they were set, so index 1 is Digits. Both name and data are
  // converted, with lengths in bytes of the code page.
  ASSERT_EQ(RegEnumValueA(key, 1, name, &chars, nullptr, &type, reinterpret_cast<BYTE*>(ansi), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(name, chars), "Digits");
  EXPECT_EQ(std::string(ansi, size), "12");
  RegCloseKey(key);

  HKEY software = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software), ERROR_SUCCESS);
  chars = sizeof(name);
  ASSERT_EQ(RegEnumKeyExA(software, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // The two characters of the name take two bytes each here, so chars comes back as 4.
  EXPECT_EQ(std::string(name, chars), "\x93\xFA\x96\x7B");
  EXPECT_EQ(RegDeleteKeyA(software, "\x93\xFA\x96\x7B"), ERROR_SUCCESS);
  RegCloseKey(software);
}

}  // namespace
