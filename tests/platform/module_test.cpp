/*
 * Installs a small test library in the sandbox's driver directory and reaches it through the Win32
 * module calls: loading by DLL name, looking up exports, asking for file names and unloading.
 * Windows names such as kvttestmod.dll stand for host files such as libkvttestmod.so, and the
 * tests check both sides of that mapping. Loaded modules belong to the whole process, so
 * successful loads are paired with FreeLibrary to keep one test from changing the load count the
 * next one sees.
 */
#include <gtest/gtest.h>

#include "platform/win/file.h"
#include "platform/win/module.h"
#include "platform/win/system.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class ModuleTest : public kvt::test::SandboxTest {
 protected:
  // The base set-up goes first because the driver directory lies in the sandbox it prepares.
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("kvttestmod")) << "libkvttestmod.so is built beside libkvtplatform.so";
  }
  // The export is a variable, not a function: GetProcAddress gives its address and the int is read
  // there. The module must be loaded and must export the name, since the address is not checked
  // for null.
  static int Counter(HMODULE module, const char* name) {
    return *reinterpret_cast<int*>(GetProcAddress(module, name));
  }
};

// Processes of a sandbox install their driver files over each other: what is in place is left alone,
// and a file that changes arrives by a rename, so that a process mapping the old one keeps it whole.
TEST_F(ModuleTest, InstallingLeavesWhatIsInPlaceAndReplacesByRename) {
  const std::string source = root() + "/source.dat";
  const std::u16string target = kvt::DriverDirectory() + u"\\data.dat";
  // lstat describes the entry itself, so for a symbolic link the link's own inode is compared and
  // not that of its target.
  const auto stat = [](const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
  };
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // InstallFile reads them.
  std::ofstream(source, std::ios::binary) << "first";
  ASSERT_TRUE(kvt::test::InstallFile(source, target));
  const std::string installed = kvt::HostPath(target);
  const struct stat first = stat(installed);
  ASSERT_TRUE(kvt::test::InstallFile(source, target));
  // The same inode means the file was not replaced, and the same nanoseconds mean it was not
  // rewritten in place either.
  EXPECT_EQ(stat(installed).st_ino, first.st_ino);
  EXPECT_EQ(stat(installed).st_mtim.tv_nsec, first.st_mtim.tv_nsec);

  const int fd = ::open(installed.c_str(), O_RDONLY);
  // The shared mapping plays the process that still uses the old file. Were the file overwritten
  // in place, these five bytes would turn from "first" into "secon"; a rename leaves the old inode
  // alive under the mapping.
  void* mapped = ::mmap(nullptr, 5, PROT_READ, MAP_SHARED, fd, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  std::ofstream(source, std::ios::binary | std::ios::trunc) << "second, longer";
  ASSERT_TRUE(kvt::test::InstallFile(source, target));
  EXPECT_NE(stat(installed).st_ino, first.st_ino);
  EXPECT_EQ(std::string(static_cast<const char*>(mapped), 5), "first");
  ::munmap(mapped, 5);
  ::close(fd);
  // A file of the same size with other bytes is new too.
  std::ofstream(source, std::ios::binary | std::ios::trunc) << "second, LONGER";
  // Both texts are 14 bytes long, so comparing sizes alone would take the new file for the
  // installed one.
  ASSERT_TRUE(kvt::test::InstallFile(source, target));
  std::ifstream again(installed, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "second, LONGER");
  EXPECT_FALSE(kvt::test::InstallFile(source + ".missing", target));

  const std::string link = kvt::HostPath(kvt::DriverDirectory() + u"\\libkvttestmod.so");
  // SetUp has already installed the module, so this second installation must leave the entry as it
  // is.
  const ino_t linked = stat(link).st_ino;
  ASSERT_TRUE(kvt::test::InstallModule("kvttestmod"));
  EXPECT_EQ(stat(link).st_ino, linked);
}

TEST_F(ModuleTest, DllNameLoadsTheSharedLibraryFromTheDriverDirectory) {
  HMODULE module = LoadLibraryW(u"kvttestmod.dll");
  ASSERT_NE(module, nullptr);
  // Kept as a starting value, because the later loads must not raise it.
  int attaches = Counter(module, "kvt_testmod_attaches");
  EXPECT_GE(attaches, 1);
  // This load and the next name the same module and each adds to its load count, which makes three
  // with the first. GetModuleHandleW below adds none.
  EXPECT_EQ(LoadLibraryW(u"KVTTESTMOD"), module) << "names are without case; .dll is implied";
  EXPECT_EQ(LoadLibraryW((kvt::DriverDirectory() + u"\\kvttestmod.dll").c_str()), module);
  EXPECT_EQ(Counter(module, "kvt_testmod_attaches"), attaches) << "DllMain attaches once";
  EXPECT_EQ(GetModuleHandleW(u"kvttestmod.dll"), module);

  auto add = kvt::ProcAs<int (*)(int, int)>(GetProcAddress(module, "TestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  // An export can be asked for by ordinal: the number itself, here 7, is passed in place of the
  // name pointer and must not be read as a string.
  auto seventh = kvt::ProcAs<int (*)()>(GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(7))));
  ASSERT_NE(seventh, nullptr);
  EXPECT_EQ(seventh(), 7);
  EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // dlsym on a handle also searches the libraries it depends on, so a name found there has to be
  // told apart from the module's own exports.
  EXPECT_EQ(GetProcAddress(module, "GetLastError"), nullptr) << "only the module's own exports";

  int detaches = Counter(module, "kvt_testmod_detaches");
  // Three loads need three frees. The detach counter is read after the second, while the module is
  // still mapped; after the third its memory may be gone. A fourth free has nothing to release and
  // fails.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(Counter(module, "kvt_testmod_detaches"), detaches) << "still one load left";
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));
}

TEST_F(ModuleTest, ModuleFileNameIsTheWindowsPathOfTheDll) {
  HMODULE module = LoadLibraryW(u"kvttestmod.dll");
  ASSERT_NE(module, nullptr);
  const std::u16string expected = kvt::DriverDirectory() + u"\\kvttestmod.dll";
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(module, buffer, MAX_PATH), expected.size());
  EXPECT_EQ(std::u16string(buffer), expected);
  // With room for 10 the path is cut to 9 characters and a NUL, and the return value is the buffer
  // size, not the length written.
  EXPECT_EQ(GetModuleFileNameW(module, buffer, 10), 10u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::u16string(buffer), expected.substr(0, 9));
  // The same module has two names: callers see the .dll path, the host sees the .so file.
  EXPECT_EQ(kvt::ModuleHostPath(module), kvt::HostPath(kvt::DriverDirectory() + u"\\libkvttestmod.so"));
  FreeLibrary(module);

  // A handle that names no module is answered with 0, as on Windows, not followed.
  int notAModule = 0;
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&notAModule), buffer, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// A module linked into a program (here opened behind LoadLibrary's back) is still found by name and
// reports itself in the driver directory.
TEST_F(ModuleTest, LinkedModuleIsFoundByName) {
  void* linked = dlopen(KVT_BIN_DIR "/libkvttestmod.so", RTLD_NOW);
  ASSERT_NE(linked, nullptr);
  HMODULE module = GetModuleHandleW(u"KvtTestMod.dll");
  // The module handle is the dlopen handle itself. Looking it up takes no reference, so the single
  // dlclose below balances the dlopen.
  EXPECT_EQ(static_cast<void*>(module), linked);
  WCHAR buffer[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(module, buffer, MAX_PATH), 0u);
  // The library was opened from the build directory, yet the path reported is the one in the
  // driver directory.
  EXPECT_EQ(std::u16string(buffer), kvt::DriverDirectory() + u"\\kvttestmod.dll");
  dlclose(linked);
}

TEST_F(ModuleTest, LoadFailuresSayWhy) {
  EXPECT_EQ(LoadLibraryW(u"absent.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  // The file exists but is no library the host can load, which must give another error than a
  // missing file.
  WriteHostFile(kvt::HostPath(kvt::DriverDirectory() + u"\\win32.dll"), "MZ not code for this system");
  EXPECT_EQ(LoadLibraryW(u"win32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));

  // The variable makes the module refuse to attach. The checks that follow are EXPECTs, so a
  // failed one still reaches unsetenv and later tests can load the module.
  setenv("KVT_TESTMOD_REFUSE", "1", 1);
  EXPECT_EQ(LoadLibraryW(u"kvttestmod.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  unsetenv("KVT_TESTMOD_REFUSE");
}

// The resource module is a PE file: it loads as data, as the driver asks for it.
TEST_F(ModuleTest, ResourceModuleLoadsAsDataFromTheDriverDirectory) {
  const std::u16string path = kvt::DriverDirectory() + u"\\kvtres.vrm";
  ASSERT_TRUE(kvt::test::InstallFile(KVT_BIN_DIR "/kvtres.vrm", path));
  // Either set of flags must load the file without running code from it, so even DllMain has no
  // address to give.
  for (DWORD flags : {DWORD{LOAD_WITH_ALTERED_SEARCH_PATH | DONT_RESOLVE_DLL_REFERENCES}, DWORD{LOAD_LIBRARY_AS_DATAFILE}}) {
    HMODULE resources = LoadLibraryExW(path.c_str(), nullptr, flags);
    ASSERT_NE(resources, nullptr) << flags;
    WCHAR buffer[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(resources, buffer, MAX_PATH), 0u);
    EXPECT_EQ(std::u16string(buffer), path);
    EXPECT_EQ(GetProcAddress(resources, "DllMain"), nullptr);
    EXPECT_TRUE(FreeLibrary(resources));
  }
  // The same path without flags asks for code and fails, so it is the flags that choose loading as
  // data.
  EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr) << "as code it cannot run here";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

TEST_F(ModuleTest, SystemLibrariesAreThePlatformItself) {
  HMODULE kernel = GetModuleHandleW(u"KERNEL32");
  ASSERT_NE(kernel, nullptr);
  // This load is matched by the FreeLibrary of the kernel handle at the end of the test.
  EXPECT_EQ(LoadLibraryA("kernel32.dll"), kernel);
  using LoadEx = HMODULE(WINAPI*)(LPCSTR, HANDLE, DWORD);
  auto loadEx = kvt::ProcAs<LoadEx>(GetProcAddress(kernel, "LoadLibraryExA"));
  ASSERT_NE(loadEx, nullptr);
  // Loading through the looked-up address must reach the same module as a direct call. The two
  // loads are undone by the two frees below.
  HMODULE module = loadEx("kvttestmod.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  EXPECT_EQ(module, LoadLibraryW(u"kvttestmod.dll"));
  FreeLibrary(module);
  FreeLibrary(module);
  EXPECT_TRUE(FreeLibrary(kernel));
}

}  // namespace
