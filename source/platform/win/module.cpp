#include "platform/win/module.h"
#include "platform/win/file_record.h"

#include "platform/res/data_module.h"
#include "platform/win/codepage.h"
#include "platform/win/facts.h"
#include "platform/win/file.h"
#include "platform/win/host_file.h"
#include "platform/win/path_map.h"
#include "platform/win/system.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace kvt::win {
namespace {

constexpr char16_t kDriverDirectory[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3";

// Fuzz builds keep every code module mapped after its last FreeLibrary: the fuzzer's coverage
// counters live in the module, and an unmapped module would crash the fuzzer rather than the code.
#ifdef KVT_FUZZ_BUILD
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif

// Libraries of the system whose functions this platform library provides.
constexpr std::array<std::u16string_view, 16> kSystemModules = {
    u"KERNEL32", u"USER32",   u"GDI32",    u"ADVAPI32", u"WINSPOOL", u"WINSPOOL.DRV", u"COMPSTUI", u"COMDLG32",
    u"SHELL32",  u"COMCTL32", u"OLE32",    u"OLEAUT32", u"VERSION",  u"NTDLL",        u"MSVCRT",   u"SPOOLSS"};

struct CodeModule {
  int loads = 0;
  bool attached = false;  // the entry point ran for the attach
};

std::recursive_mutex g_moduleLock;  // DllMain may load further modules
// Never destroyed: modules may call in while the process exits.
std::map<void*, CodeModule>& Modules() {
  static auto* value = new std::map<void*, CodeModule>;
  return *value;
}
std::map<HMODULE, std::u16string>& DataModulePaths() {
  static auto* value = new std::map<HMODULE, std::u16string>;
  return *value;
}

using DllMainProc = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

HMODULE ModuleFail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

std::string SelfPath() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&SelfPath), &info);
  return info.dli_fname != nullptr ? info.dli_fname : "";
}

// The handle of this platform library, which plays every system library.
HMODULE PlatformModule() {
  static void* self = dlopen(SelfPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
  return static_cast<HMODULE>(self);
}

std::u16string BaseName(std::u16string_view path) {
  size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// "X" and "X.dll" name the same module; answers the folded name without ".DLL".
std::u16string ModuleKey(std::u16string_view name) {
  std::u16string key = FoldCase(BaseName(name));
  if (key.size() > 4 && key.ends_with(u".DLL")) key.resize(key.size() - 4);
  return key;
}

bool IsSystemModule(std::u16string_view name) {
  std::u16string key = ModuleKey(name);
  for (std::u16string_view system : kSystemModules)
    if (key == system) return true;
  return false;
}

// A system library named by its path in the system folder, as callers that avoid the search order
// name it.
bool IsSystemModuleInSystemFolder(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string_view::npos || !IsSystemModule(path.substr(slash + 1))) return false;
  WCHAR folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return length != 0 && length < MAX_PATH && FoldCase(path.substr(0, slash)) == FoldCase(std::u16string_view(folder, length));
}

// True when the handle is one of the process's loaded objects. glibc's dlopen handles are the
// objects' link-map entries, so an unknown value is found by walking the chain without touching it.
bool IsLoadedObject(void* handle) {
  link_map* map = nullptr;
  if (handle == nullptr || dlinfo(PlatformModule(), RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return false;
  while (map->l_prev != nullptr) map = map->l_prev;
  for (; map != nullptr; map = map->l_next) {
    if (static_cast<void*>(map) == handle) return true;
  }
  return false;
}

std::string LinkMapName(void* handle) {
  link_map* map = nullptr;
  if (!IsLoadedObject(handle) || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
    return {};
  }
  return map->l_name;
}

// A symbol that the module itself defines (dlsym alone would also search its dependencies).
void* OwnSymbol(void* handle, const char* name) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr || handle == PlatformModule()) return symbol;
  link_map* map = nullptr;
  Dl_info info{};
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || dladdr(symbol, &info) == 0) return nullptr;
  return info.dli_fbase == reinterpret_cast<void*>(map->l_addr) ? symbol : nullptr;
}

// The module's entry point: the address the linker recorded as the file's entry (-e, as a DLL's
// entry is named at link time), else its exported DllMain.
DllMainProc EntryPoint(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
    Elf64_Ehdr header{};
    std::ifstream in(map->l_name, std::ios::binary);
    if (in.read(reinterpret_cast<char*>(&header), sizeof(header)) && header.e_type == ET_DYN && header.e_entry != 0) {
      return reinterpret_cast<DllMainProc>(map->l_addr + header.e_entry);
    }
  }
  return reinterpret_cast<DllMainProc>(OwnSymbol(handle, "DllMain"));
}

bool FileExists(const std::string& host) { return !host.empty() && access(host.c_str(), F_OK) == 0; }

bool IsPeFile(const std::string& host) {
  char magic[2] = {};
  std::ifstream in(host, std::ios::binary);
  return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

// The host file behind a module name: libX.so beside X.dll first, then the file as named.
std::string FindModuleFile(const std::u16string& windowsPath) {
  std::u16string base = BaseName(windowsPath);
  std::u16string folder = windowsPath.substr(0, windowsPath.size() - base.size());
  if (FoldCase(base).ends_with(u".DLL")) {
    std::string so = kvt::HostPath(folder + u"lib" + base.substr(0, base.size() - 4) + u".so");
    if (FileExists(so)) return so;
  }
  std::string literal = kvt::HostPath(windowsPath);
  return FileExists(literal) ? literal : std::string();
}

// The Windows path a name loads from, searched as the header says; empty when there is none.
std::pair<std::u16string, std::string> Locate(std::u16string name) {
  if (BaseName(name).find(u'.') == std::u16string::npos) name += u".dll";
  if (name.find_first_of(u"\\/") != std::u16string::npos) return {name, FindModuleFile(name)};
  std::vector<std::u16string> folders = {kDriverDirectory};
  if (auto system = FolderPath(kvt::test::Folder::kSystem)) folders.push_back(*system);
  for (const std::u16string& folder : folders) {
    std::u16string path = folder + u"\\" + name;
    std::string host = FindModuleFile(path);
    if (!host.empty()) return {path, host};
  }
  return {name, {}};
}

HMODULE LoadCode(const std::string& host, bool runEntry) {
  std::lock_guard<std::recursive_mutex> guard(g_moduleLock);
  void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL | kKeepMapped);
  if (handle == nullptr) return ModuleFail(ERROR_BAD_EXE_FORMAT);
  CodeModule& module = Modules()[handle];
  ++module.loads;
  if (runEntry && !module.attached) {
    module.attached = true;
    DllMainProc entry = EntryPoint(handle);
    if (entry != nullptr && !entry(static_cast<HINSTANCE>(handle), DLL_PROCESS_ATTACH, nullptr)) {
      module.attached = false;
      if (--module.loads == 0) Modules().erase(handle);
      dlclose(handle);
      return ModuleFail(ERROR_DLL_INIT_FAILED);
    }
  }
  return static_cast<HMODULE>(handle);
}

std::u16string ModuleFileName(HMODULE module) {
  if (module == nullptr) {
    char exe[4096] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string host = n > 0 ? std::string(exe, static_cast<size_t>(n)) : "program";
    if (auto inside = kvt::WindowsPathOf(host)) return *inside;
    std::u16string base = FromUtf8(host.substr(host.rfind('/') + 1));
    return FolderPath(kvt::test::Folder::kSystem).value_or(u"C:\\WINDOWS\\system32") + u"\\" + base + u".exe";
  }
  if (module == PlatformModule()) {
    return FolderPath(kvt::test::Folder::kSystem).value_or(u"C:\\WINDOWS\\system32") + u"\\kernel32.dll";
  }
  {
    std::lock_guard<std::recursive_mutex> guard(g_moduleLock);
    auto data = DataModulePaths().find(module);
    if (data != DataModulePaths().end()) return data->second;
  }
  std::string host = LinkMapName(module);
  if (host.empty()) return {};
  std::u16string base = FromUtf8(host.substr(host.rfind('/') + 1));
  if (base.starts_with(u"lib") && base.ends_with(u".so")) base = base.substr(3, base.size() - 6) + u".dll";
  if (auto inside = kvt::WindowsPathOf(host)) {
    return inside->substr(0, inside->rfind(u'\\') + 1) + base;
  }
  return std::u16string(kDriverDirectory) + u"\\" + base;
}

// A module linked into the program (not loaded by name) whose file is libX.so.
HMODULE FindLinkedModule(const std::u16string& key) {
  struct Search {
    std::string wanted;
    std::string found;
  } search{"lib" + ToUtf8(key) + ".SO", {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        std::string base = path.substr(path.rfind('/') + 1);
        std::string folded = base;
        for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string wanted = s->wanted;
        for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (folded == wanted) {
          s->found = path;
          return 1;
        }
        return 0;
      },
      &search);
  if (search.found.empty()) return nullptr;
  void* handle = dlopen(search.found.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);  // it stays loaded: the program links it
  return static_cast<HMODULE>(handle);
}

}  // namespace
}  // namespace kvt::win

namespace kvt {

std::u16string DriverDirectory() { return win::kDriverDirectory; }

std::string ModuleHostPath(HMODULE module) {
  std::lock_guard<std::recursive_mutex> guard(win::g_moduleLock);
  if (module == nullptr || win::DataModulePaths().count(module) != 0) return {};
  return win::LinkMapName(module);
}

}  // namespace kvt

namespace kvt::test {

// Installing into a driver directory that other processes of the sandbox load from and map: what is
// already in place stays untouched, and anything new arrives whole under its name, by a rename.

namespace {

// Makes the missing folders above a full Windows path (one look when they are all there); false, with
// errno the reason, when one cannot be made.
bool MakeFoldersAbove(const std::u16string& path) {
  const size_t last = path.rfind(u'\\');
  if (last == std::u16string::npos || last < 3) return true;
  const DWORD attributes = GetFileAttributesW(path.substr(0, last).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
  for (size_t i = 3; i <= last; ++i) {
    // A folder that cannot be made (a full disk) is the reason, not the missing file it leads to.
    if (path[i] == u'\\' && !CreateDirectoryW(path.substr(0, i).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool InstallModule(const std::string& name) {
  std::string self = kvt::win::SelfPath();
  std::string source = self.substr(0, self.rfind('/')) + "/lib" + name + ".so";
  if (access(source.c_str(), F_OK) != 0) return false;
  std::u16string target = kvt::DriverDirectory() + u"\\lib" + kvt::win::FromUtf8(name) + u".so";
  if (!MakeFoldersAbove(target)) return false;
  std::string host = kvt::HostPath(target);
  std::error_code error;
  if (std::filesystem::read_symlink(host, error) == source) return true;
  static std::atomic<unsigned> serial{0};
  const std::string temp = host + ".new." + std::to_string(getpid()) + "." + std::to_string(serial++);
  unlink(temp.c_str());
  kvt::win::FileMaking making;
  return symlink(source.c_str(), temp.c_str()) == 0 && std::rename(temp.c_str(), host.c_str()) == 0;
}

bool InstallFile(const std::string& hostPath, const std::u16string& windowsPath) {
  if (access(hostPath.c_str(), R_OK) != 0) return false;
  std::optional<std::u16string> full = kvt::win::FullWindowsPath(windowsPath);
  if (!full) return false;
  if (!MakeFoldersAbove(*full)) return false;
  const std::string target = kvt::HostPath(*full);
  return kvt::hostfile::SameContent(hostPath, target) || kvt::hostfile::CopyAtomically(hostPath, target);
}

}  // namespace kvt::test

using namespace kvt::win;

extern "C" {

HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE, DWORD flags) {
  if (name == nullptr || *name == 0) return ModuleFail(ERROR_INVALID_PARAMETER);
  std::u16string given(name);
  bool plainName = given.find_first_of(u"\\/") == std::u16string::npos;
  if ((plainName && IsSystemModule(given)) || IsSystemModuleInSystemFolder(given)) return PlatformModule();
  auto [windowsPath, host] = Locate(given);
  if (host.empty()) return ModuleFail(ERROR_MOD_NOT_FOUND);
  constexpr DWORD kAsData = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
  bool pe = IsPeFile(host);
  if ((flags & kAsData) || (pe && (flags & DONT_RESOLVE_DLL_REFERENCES))) {
    HMODULE data = kvt::res::LoadDataModule(host);
    if (data != nullptr) {
      std::lock_guard<std::recursive_mutex> guard(g_moduleLock);
      DataModulePaths()[data] = *kvt::win::FullWindowsPath(windowsPath);
    }
    return data;
  }
  if (pe) return ModuleFail(ERROR_BAD_EXE_FORMAT);  // Windows code cannot run here
  return LoadCode(host, (flags & DONT_RESOLVE_DLL_REFERENCES) == 0);
}

HMODULE WINAPI LoadLibraryW(LPCWSTR name) { return LoadLibraryExW(name, nullptr, 0); }

HMODULE WINAPI LoadLibraryA(LPCSTR name) { return LoadLibraryExA(name, nullptr, 0); }

HMODULE WINAPI LoadLibraryExA(LPCSTR name, HANDLE reserved, DWORD flags) {
  if (name == nullptr) return ModuleFail(ERROR_INVALID_PARAMETER);
  return LoadLibraryExW(kvt::codepage::ToWide(name).c_str(), reserved, flags);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  if (module == nullptr || name == nullptr) {
    SetLastError(module == nullptr ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (kvt::res::IsDataModule(module)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  std::string symbol = IS_INTRESOURCE(name)
                           ? "kvt_ordinal_" + std::to_string(reinterpret_cast<uintptr_t>(name))
                           : std::string(name);
  void* address = OwnSymbol(module, symbol.c_str());
  if (address == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(address);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (module == PlatformModule()) return TRUE;
  if (kvt::res::IsDataModule(module)) {
    std::lock_guard<std::recursive_mutex> guard(g_moduleLock);
    DataModulePaths().erase(module);
    return kvt::res::FreeDataModule(module) ? TRUE : FALSE;
  }
  std::lock_guard<std::recursive_mutex> guard(g_moduleLock);
  auto it = Modules().find(module);
  if (it == Modules().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--it->second.loads == 0) {
    bool attached = it->second.attached;
    Modules().erase(it);
    DllMainProc entry = attached ? EntryPoint(module) : nullptr;
    if (entry != nullptr) entry(module, DLL_PROCESS_DETACH, nullptr);
  }
  dlclose(module);
  return TRUE;
}

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::u16string path = ModuleFileName(module);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (buffer == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > size) {
    std::copy_n(path.begin(), size - 1, buffer);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR name) {
  if (name == nullptr) return static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
  if (IsSystemModule(name)) return PlatformModule();
  std::u16string key = ModuleKey(name);
  {
    std::lock_guard<std::recursive_mutex> guard(g_moduleLock);
    for (const auto& [handle, module] : Modules())
      if (ModuleKey(ModuleFileName(static_cast<HMODULE>(handle))) == key) return static_cast<HMODULE>(handle);
  }
  if (HMODULE linked = FindLinkedModule(key)) return linked;
  return ModuleFail(ERROR_MOD_NOT_FOUND);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  if (name == nullptr) return GetModuleHandleW(nullptr);
  return GetModuleHandleW(kvt::codepage::ToWide(name).c_str());
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE) { return TRUE; }

}  // extern "C"
