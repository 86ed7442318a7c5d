#include "job_player.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "core/zolt/fax_records.h"
#include "draw_ops.h"
#include "platform/engine/engine_hooks.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/codepage.h"
#include "platform/win/path_map.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "text_ops.h"
#include "win_ddm/dma_item_core.h"
#include "platform/engine/ddi_types.h"

namespace kvt::print {

namespace {

// The identifier of the item a setting names, by identifier or by the model's name for it.
bool SettingId(const Setting& s, const ModelSettings* model, std::vector<ModelItem>* named,
               const std::vector<BYTE>& devmode, const std::vector<BYTE>& printerData, uint32_t* id, std::string* error) {
  if (s.itemName.empty()) {
    *id = s.id;
    return true;
  }
  if (model == nullptr) {
    *error = "item \"" + s.itemName + "\": items are named only on a printer of a model";
    return false;
  }
  if (named->empty()) *named = model->Items(devmode, printerData);
  const ModelItem* item = FindItemByName(*named, s.itemName, NameScope::DevmodeFirst, error);
  if (item == nullptr) return false;
  *id = item->id;
  return true;
}

}  // namespace

bool ApplyJobSettings(const std::vector<Setting>& settings, std::vector<BYTE>* devmode, std::vector<BYTE>* printerData,
                      std::string* error, const ModelSettings* model) {
  std::vector<ModelItem> named;
  for (const Setting& s : settings) {
    uint32_t id = 0;
    if (!SettingId(s, model, &named, *devmode, *printerData, &id, error)) return false;
    DWORD stored = 0, shown = 0, size = 0;
    if (dma_GetInfo(id, &stored, &shown, &size, nullptr, devmode->data(), printerData->data(), nullptr, nullptr,
                    nullptr) != 0) {
      *error = "unknown item " + ItemIdText(id);
      return false;
    }
    // The model's rule, as the records stand after the settings before this one.
    const std::optional<ModelItem> rule = model != nullptr ? model->Rule(id, *devmode, *printerData) : std::nullopt;
    WORD status;
    if (s.isString && !rule) {
      const char16_t* text = s.text.c_str();
      status = dma_SetValue(id, devmode->data(), printerData->data(), DdmTypeWStr,
                            static_cast<DWORD>((s.text.size() + 1) * sizeof(char16_t)), &text);
    } else {
      int64_t number = s.number;
      // A setting made in code rather than read from a script carries its number only.
      const std::string text = s.valueText.empty() && !s.isString ? std::to_string(s.number) : s.valueText;
      if (rule && !ResolveValue(*rule, text, &number, error)) return false;
      if (!rule && s.choiceName) {
        *error = "item " + ItemIdText(id) + " has no choices to name: " + s.valueText + " is no number";
        return false;
      }
      const DWORD type = shown != 0 ? shown : stored;
      DWORD bytes = 0;
      dma_GetDataSize(id, type, &bytes);
      uint64_t value = static_cast<uint64_t>(number);
      status = dma_SetValue(id, devmode->data(), printerData->data(), type, bytes, &value);
    }
    if (status != 0) {
      *error = "item " + ItemIdText(id) + " refused the value (status " + std::to_string(status) + ")";
      return false;
    }
  }
  return true;
}

namespace {

constexpr int kFaxAddressEscape = 0x5024;
constexpr uint32_t kFaxAddressFileItem = 0x0177;

template <size_t N>
void CopyText(const std::u16string& text, WCHAR (&field)[N]) {
  text.copy(field, N - 1);
}

// The size of the stream the last job of this process brought.
std::atomic<size_t> g_lastStreamSize{0};

// The address block of the destinations in the core's records; empty for more than a block holds.
std::vector<BYTE> FaxAddressBlock(const JobScript& job) {
  const std::vector<FaxDestination>& destinations = job.faxDestinations;
  const auto count = static_cast<WORD>(destinations.size());
  if (destinations.size() > kFaxMaxDestinations) return {};
  std::vector<BYTE> block(FaxAddressInfoSize(count));
  FaxAddressHeaderInfo header{};
  CopyText(kFaxAddressTag, header.tag);
  header.count = count;
  CopyText(job.faxTitle, header.title);
  CopyText(job.faxComment, header.comment);
  std::memcpy(block.data(), &header, sizeof(header));
  for (WORD i = 0; i < count; ++i) {
    FaxAddressData record{};
    CopyText(destinations[i].number, record.number);
    CopyText(destinations[i].name, record.name);
    CopyText(destinations[i].company, record.company);
    record.commSetting = destinations[i].commSetting;
    std::memcpy(block.data() + FaxAddressInfoSize(i), &record, sizeof(record));
  }
  return block;
}

// Why the driver failed the call just made, in the words of the error it left for the application
// (the thread's last error, which an application reads with GetLastError once a GDI call that reached
// the driver has failed); "" when it left none.
std::string DriverSays() {
  const DWORD code = GetLastError();
  switch (code) {
    case ERROR_SUCCESS:
      return "";
    case ERROR_NOT_SUPPORTED:
      return ": the driver cannot store the pages of a booklet or poster, as reverse page order with insert sheets "
             "needs (error 50: not supported)";
    case ERROR_INVALID_PARAMETER:
      return ": the driver refused the call's arguments (error 87)";
    default:
      return " (error " + std::to_string(code) + ")";
  }
}

constexpr uint32_t kFormFileItem = 0x0726;  // the stored form a fax's send sheet lies on

// Why a document did not start where the job chose a stored form that is not there (the printer
// interface sends it to the device again at the start); "" otherwise.
std::string MissingStoredForm(const JobScript& job) {
  const DWORD code = GetLastError();
  if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) return "";
  for (const Setting& setting : job.settings) {
    if (setting.id != kFormFileItem || !setting.isString) continue;
    if (std::filesystem::exists(kvt::HostPath(setting.text))) return "";
    return ": the stored form " + win::ToUtf8(setting.text) + " the job chose (item 0x0726) is not in the sandbox (error " +
           std::to_string(code) + "); print the job that registers it with --device first, in the same KVT_ROOT";
  }
  return "";
}

class Player {
 public:
  Player(const JobScript& job, PrinterHold* hold, StreamSink sink) : job_(job), hold_(hold), sink_(std::move(sink)) {}

  PlayResult Run() {
    PlayResult result;
    // The application and the driver run on a system of the job's code page.
    const UINT systemCodePage = GetACP();
    if (!test::SetAnsiCodePage(job_.codePage)) {
      result.error = "code page " + std::to_string(job_.codePage) + " is not available";
      return result;
    }
    result.ok = PlayOnPrinter(&result);
    test::SetAnsiCodePage(systemCodePage);
    return result;
  }

 private:
  // The non-device part of a long devmode, or null for a short one.
  static const NONDEVDAT* JobNonDeviceData(const std::vector<BYTE>& devmode) {
    return devmode.size() >= kDevmodeLongSize ? reinterpret_cast<const NONDEVDAT*>(devmode.data() + kDevmodeShortSize)
                                              : nullptr;
  }

  // Whether the job's settings set the printer up otherwise than installed: its printer data, or the
  // non-device settings the printer keeps for the user.
  bool SetsUpThePrinter(const std::vector<BYTE>& devmode, const std::vector<BYTE>& printerData) const {
    if (printerData != printer_.printerData) return true;
    const NONDEVDAT* job = JobNonDeviceData(devmode);
    // A short devmode's non-device settings stay where its sheet saved them: the printer keeps its own.
    if (job == nullptr) return false;
    const NONDEVDAT* installed = JobNonDeviceData(printer_.devmode);
    return installed == nullptr || std::memcmp(job, installed, kDevmodeLongSize - kDevmodeShortSize) != 0;
  }

  bool PlayOnPrinter(PlayResult* out) {
    PlayResult& result = *out;
    if (hold_ != nullptr) hold_->Share();
    if (!InstallSandboxPrinter(PrinterOptionsOf(job_), &printer_, &result.error)) {
      result.error = "sandbox printer: " + result.error;
      return false;
    }
    // The application starts from its own devmode, else the model's default one; the printer data
    // is the stored one.
    std::vector<BYTE> devmode = printer_.devmode;
    std::vector<BYTE> printerData = printer_.printerData;
    if (!ApplicationDevmode(&devmode, &printerData, &result.error)) {
      CloseSandboxPrinter(&printer_);
      return false;
    }
    // The fax variant's document start reads the destinations from the address file the send sheet
    // leaves, named in the devmode.
    if (FaxVariant() && !job_.faxDestinations.empty() && !NameFaxAddressFile(&devmode, &printerData, &result.error)) {
      CloseSandboxPrinter(&printer_);
      return false;
    }
    if (hold_ != nullptr && SetsUpThePrinter(devmode, printerData)) hold_->Own();
    if (!StoreSandboxPrinterData(&printer_, printerData, JobNonDeviceData(devmode), &result.error)) {
      CloseSandboxPrinter(&printer_);
      return false;
    }
    if (sink_) {
      engine::SetPrinterWriter([this](HANDLE, const BYTE* data, DWORD size, DWORD* written) {
        sink_(data, size);
        *written = size;
        return TRUE;
      });
    } else {
      // A process that plays one job after another mostly plays alike jobs: the stream starts as large
      // as the last one, so that it grows without being moved again and again.
      result.stream.reserve(g_lastStreamSize.load(std::memory_order_relaxed));
      engine::SetPrinterWriter([&result](HANDLE, const BYTE* data, DWORD size, DWORD* written) {
        result.stream.insert(result.stream.end(), data, data + size);
        *written = size;
        return TRUE;
      });
    }
    std::set<DWORD> jobsBefore;
    for (const spool::JobRecord& job : spool::Jobs()) jobsBefore.insert(job.id);
    const bool ok = Play(devmode, &result.error);
    engine::SetPrinterWriter(nullptr);
    // (A sink may hand the stream to a spool job in this process: that job is not the interface's.)
    for (const spool::JobRecord& job : spool::Jobs()) {
      if (!sink_ && job.printer == printer_.name && jobsBefore.count(job.id) == 0)
        result.interfaceJobs.push_back(spool::JobBytes(job.id));
    }
    if (!sink_) g_lastStreamSize.store(result.stream.size(), std::memory_order_relaxed);
    CloseSandboxPrinter(&printer_);
    return ok;
  }

  // The application's devmode with the job's settings on top. A short devmode (a sheet's, whose
  // non-device settings the sheet keeps beside it) is set over the model's long default, so that every
  // item can be reached, and handed over short again: a setting of the part it lacks is refused.
  bool ApplicationDevmode(std::vector<BYTE>* devmode, std::vector<BYTE>* printerData, std::string* error) {
    const std::vector<BYTE>& own = job_.applicationDevmode;
    if (own.size() > devmode->size()) return Fail(error, "the application's devmode is larger than the long form");
    std::copy(own.begin(), own.end(), devmode->begin());
    const std::vector<BYTE> before = *devmode;
    if (!ApplySettings(devmode, printerData, error)) return false;
    if (own.empty() || own.size() == devmode->size()) return true;
    if (!std::equal(devmode->begin() + static_cast<std::ptrdiff_t>(own.size()), devmode->end(),
                    before.begin() + static_cast<std::ptrdiff_t>(own.size()))) {
      return Fail(error, "a setting of the non-device part: the application's devmode of " + std::to_string(own.size()) +
                             " bytes has none");
    }
    devmode->resize(own.size());
    return true;
  }

  // The job's settings, checked against the printer's model (whose session ends before the printer
  // data is stored).
  bool ApplySettings(std::vector<BYTE>* devmode, std::vector<BYTE>* printerData, std::string* error) {
    if (job_.settings.empty()) return true;
    ModelSettings model;
    return model.Open(printer_, error) && ApplyJobSettings(job_.settings, devmode, printerData, error, &model);
  }

  // The application's side: a printer DC, one document, its pages. The printer interface's document
  // events send the job data to kvtrender on the way.
  bool Play(std::vector<BYTE>& devmode, std::string* error) {
    HDC dc = CreateDCW(nullptr, printer_.name.c_str(), nullptr, reinterpret_cast<const DEVMODEW*>(devmode.data()));
    if (dc == nullptr) return Fail(error, "CreateDC failed for the printer");
    const DOCINFOW doc{sizeof(DOCINFOW), job_.documentName.c_str(), nullptr, nullptr, 0};
    SetLastError(ERROR_SUCCESS);
    bool ok = StartDocW(dc, &doc) > 0 || Fail(error, "StartDoc failed" + [&] {
      const std::string form = MissingStoredForm(job_);
      return form.empty() ? DriverSays() : form;
    }());
    if (ok && !job_.faxDestinations.empty() && !FaxVariant()) ok = SendFaxAddresses(dc, error);
    for (size_t i = 0; ok && i < job_.pages.size(); ++i) {
      ok = PlayPage(dc, job_.pages[i], error);
      if (!ok) *error = "page " + std::to_string(i + 1) + ": " + *error;
    }
    if (ok) {
      SetLastError(ERROR_SUCCESS);
      ok = EndDoc(dc) > 0 || Fail(error, "EndDoc failed" + DriverSays());
    } else {
      AbortDoc(dc);
    }
    DeleteDC(dc);
    return ok;
  }

  bool PlayPage(HDC dc, const std::vector<DrawOp>& ops, std::string* error) {
    SetLastError(ERROR_SUCCESS);
    if (StartPage(dc) <= 0) return Fail(error, "StartPage failed" + DriverSays());
    auto* surface = static_cast<SURFOBJ*>(test::PrinterDcSurface(dc));
    for (const DrawOp& op : ops) {
      std::string why;
      SetLastError(ERROR_SUCCESS);
      const bool drawn = op.kind == DrawKind::Text ? PlayTextOp(surface, op) : PlayDrawOp(surface, op, &why);
      if (!drawn) return Fail(error, why.empty() ? "a drawing call failed" + DriverSays() : why);
    }
    SetLastError(ERROR_SUCCESS);
    return EndPage(dc) > 0 || Fail(error, "EndPage failed" + DriverSays());
  }

  bool FaxVariant() const { return job_.configModule == u"kvtfaxui.dll"; }

  // The destinations in a fax address file, named by devmode item 0x0177.
  bool NameFaxAddressFile(std::vector<BYTE>* devmode, std::vector<BYTE>* printerData, std::string* error) {
    const std::vector<BYTE> block = FaxAddressBlock(job_);
    std::u16string path;
    if (block.empty()) return Fail(error, TooManyDestinations());
    if (!WriteFaxAddressFile(block, &path, error)) return false;
    Setting file{};
    file.id = kFaxAddressFileItem;
    file.isString = true;
    file.text = path;
    if (ApplyJobSettings({file}, devmode, printerData, error)) return true;
    DeleteFileW(path.c_str());
    return false;
  }

  std::string TooManyDestinations() const {
    return std::to_string(job_.faxDestinations.size()) + " fax destinations: a job takes at most " +
           std::to_string(kFaxMaxDestinations);
  }

  // The destinations as one address block, handed over right after the document start as the
  // printer interface does.
  bool SendFaxAddresses(HDC dc, std::string* error) {
    const std::vector<BYTE> block = FaxAddressBlock(job_);
    if (block.empty()) return Fail(error, TooManyDestinations());
    const int answer = ExtEscape(dc, kFaxAddressEscape, static_cast<int>(block.size()),
                                 reinterpret_cast<LPCSTR>(block.data()), 0, nullptr);
    return answer > 0 || Fail(error, "the driver refused the fax address block");
  }

  static bool Fail(std::string* error, const std::string& what) {
    if (error->empty()) *error = what;
    return false;
  }

  const JobScript& job_;
  PrinterHold* hold_;
  StreamSink sink_;
  SandboxPrinter printer_;
};

}  // namespace

SandboxPrinterOptions PrinterOptionsOf(const JobScript& job) {
  SandboxPrinterOptions options;
  options.printerName = job.printerName;
  options.dataFile = job.dataFile;
  options.modelFolder = job.modelFolder;
  options.configModule = job.configModule;
  return options;
}

PlayResult PlayJob(const JobScript& job, PrinterHold* hold) { return Player(job, hold, {}).Run(); }

PlayResult PlayJob(const JobScript& job, PrinterHold* hold, const StreamSink& sink) {
  return Player(job, hold, sink).Run();
}

}  // namespace kvt::print
