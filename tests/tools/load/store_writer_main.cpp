// kvtstorewriter: one process of the load test that keeps the user's stores busy while jobs print on
// the same sandbox: favourites, stamps, paper margins of the sandbox printer and a profile file, each
// writer its own entries. "check" reads them back and names every one that is missing or stale.
// Usage: kvtstorewriter store|check <writer> <entries> <round>
// Exit status: 0 stored (all there), 1 a store failed (something missing), 2 usage or set-up.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/handle/cddd_handle.h"
#include "core/stamps/stamp_store.h"
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "favourites/fav_store.h"
#include "platform/spool/spooler.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

namespace {

constexpr char16_t kPrinterName[] = u"Ormix MF C4500";
constexpr int kFirstFavourite = 5;  // after the model's base favourites
constexpr DWORD kFirstPaper = 900;  // paper numbers no form uses

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// What entry n of a round holds, in every store.
struct Entry {
  std::u16string name;   // favourite and stamp name, profile key
  std::u16string value;  // favourite comment, stamp text, profile value
  LONG margins[4];
  DWORD paper;
};

Entry EntryOf(int writer, int j, int entries, int round) {
  const int n = writer * entries + j;
  return {Wide("Writer " + std::to_string(writer) + " entry " + std::to_string(j)),
          Wide("round " + std::to_string(round)),
          {round, n, round + 1, n + 1},
          kFirstPaper + static_cast<DWORD>(n)};
}

// The data core of a driver module on the sandbox printer the jobs print on.
class Stores {
 public:
  Stores() {
    if (!kvt::test::InstallModule("kvtdma") || !kvt::test::InstallModule("kvtcorehandletestdrv")) return;
    driver_ = LoadLibraryW(u"kvtcorehandletestdrv.dll");
    if (driver_ == nullptr) return;
    driver_bindModuleStrings(driver_);
    if (resource_startToUse(driver_, nullptr) != TRUE || ddm_AccessInit(driver_) != TRUE) return;
    std::u16string name = kPrinterName;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name.data(), &printer_, &all)) return;
    ddd_ = cddd_Open(printer_);
    if (ddd_ == nullptr || cdm_SetDefaultDevmode(ddd_, devmode_.data(), printerData_.data(), kPrinterName) != TRUE) return;
    keyBase_ = userkey_GetKeyBase(ddd_, 0);
    capacity_ = fav_GetCapacity(ddd_);
  }
  ~Stores() {
    if (keyBase_ != nullptr) GlobalFree(keyBase_);
    if (ddd_ != nullptr) cddd_Close(ddd_);
    if (printer_ != nullptr) ClosePrinter(printer_);
    ddm_AccessEnd();
    resource_finishToUse();
    if (driver_ != nullptr) driver_unbindModuleStrings(driver_);
  }
  bool ready() const { return keyBase_ != nullptr && capacity_ > 0; }

  bool Store(int index, const Entry& e) {
    DWORD flag = kFavoriteUser;
    StampInfo stamp{};
    SetValueStampInfo(&stamp, kStampDefaultRows[0]);
    std::memset(stamp.szName, 0, sizeof stamp.szName);
    std::memset(stamp.szText, 0, sizeof stamp.szText);
    e.name.copy(stamp.szName, kStampNameChars);
    e.value.copy(stamp.szText, kStampTextChars);
    return SaveCurrentUserUserSel(printer_, ddd_, index, devmode(), e.name.c_str(), e.value.c_str(), &flag) == TRUE &&
           qvStamp_Registration(printer_, &stamp, ddd_) == kStampOk &&
           PpMgn_SetMargin(printer_, ddd_, keyBase_, e.paper, e.margins) == kMgnOk &&
           WritePrivateProfileStringW(u"Load writers", e.name.c_str(), e.value.c_str(), u"kvtload.ini") == TRUE;
  }

  // What is missing or stale of the entry ("" when all is there).
  std::string Check(int index, const Entry& e) {
    std::string missing;
    WCHAR name[kFavNameChars + 1] = {}, comment[kFavCommentChars + 1] = {};
    DWORD flag = 0;
    if (LoadCurrentUserUserSel(printer_, ddd_, devmode(), printerData_.data(), index, nullptr, name, comment, &flag,
                               capacity_) != TRUE ||
        e.name != name || e.value != comment)
      missing += " favourite";
    StampInfo stamp{};
    if (qvStamp_GetStampInfo(printer_, e.name.c_str(), &stamp, FALSE, ddd_) != kStampOk || e.value != stamp.szText)
      missing += " stamp";
    LONG margins[4] = {};
    if (PpMgn_GetMargin(printer_, ddd_, keyBase_, e.paper, margins) != kMgnOk ||
        std::memcmp(margins, e.margins, sizeof margins) != 0)
      missing += " margins";
    WCHAR value[64] = {};
    GetPrivateProfileStringW(u"Load writers", e.name.c_str(), u"", value, 64, u"kvtload.ini");
    if (e.value != value) missing += " profile";
    return missing;
  }

 private:
  KVTDEVMODE* devmode() { return reinterpret_cast<KVTDEVMODE*>(devmode_.data()); }

  HMODULE driver_ = nullptr;
  HANDLE printer_ = nullptr;
  CdddHandle* ddd_ = nullptr;
  LPWSTR keyBase_ = nullptr;
  LONG capacity_ = 0;
  std::vector<BYTE> devmode_ = std::vector<BYTE>(kDevmodeLongSize);
  std::vector<BYTE> printerData_ = std::vector<BYTE>(kPrinterDataSize);
};

}  // namespace

int main(int argc, char** argv) {
  const bool store = argc == 5 && std::strcmp(argv[1], "store") == 0;
  if (argc != 5 || (!store && std::strcmp(argv[1], "check") != 0)) {
    std::fprintf(stderr, "usage: kvtstorewriter store|check <writer> <entries> <round>\n");
    return 2;
  }
  const int writer = std::atoi(argv[2]), entries = std::atoi(argv[3]), round = std::atoi(argv[4]);
  Stores stores;
  if (!stores.ready()) {
    std::fprintf(stderr, "kvtstorewriter: the sandbox printer's stores cannot be opened\n");
    return 2;
  }
  int failures = 0;
  for (int j = 0; j < entries; ++j) {
    const Entry entry = EntryOf(writer, j, entries, round);
    const int index = kFirstFavourite + writer * entries + j;
    if (store && !stores.Store(index, entry)) {
      std::fprintf(stderr, "kvtstorewriter: writer %d entry %d could not be stored\n", writer, j);
      ++failures;
    }
    if (!store) {
      if (const std::string missing = stores.Check(index, entry); !missing.empty()) {
        std::fprintf(stderr, "kvtstorewriter: writer %d entry %d of round %d missing or stale:%s\n", writer, j, round,
                     missing.c_str());
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
