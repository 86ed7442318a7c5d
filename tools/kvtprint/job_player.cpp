#include "job_player.h"

#include <cstring>

#include "draw_ops.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
#include "platform/win/codepage.h"
#include "sandbox_printer.h"
#include "text_ops.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/ddi/driver_enable.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::print {

namespace {

constexpr ULONG kEngineVersion = 0x20000;
constexpr uintptr_t kDeviceToken = 0x4B444556;  // the engine's device of the printer DC
constexpr ULONG kClientDataSize = 2112;
constexpr size_t kCsdxComputer = 0, kCsdxDocument = 522, kCsdxUser = 1076, kCsdxPrinter = 1590;
constexpr size_t kCsdxDocumentChars = 260;
constexpr size_t kHeaderFooterSize = 768, kHfUserName = 16, kHfDocument = 208;
constexpr size_t kEscapeStatusSize = 12;
constexpr size_t kPageInfoSize = 44;
constexpr size_t kDevmodeBytes = 5348;
constexpr WORD kDefaultAppMargin = 46;  // tenths of a millimetre, each side
constexpr DWORD kAtPageEnd = 0, kAtDocumentEnd = 1;
constexpr ULONG kEscapeFailed = static_cast<ULONG>(-1);

HDEV Device() { return reinterpret_cast<HDEV>(kDeviceToken); }

bool ApplySettings(const JobScript& job, std::vector<BYTE>* devmode, std::vector<BYTE>* printerData,
                   std::string* error) {
  for (const Setting& s : job.settings) {
    DWORD stored = 0, shown = 0, size = 0;
    if (dma_GetInfo(s.id, &stored, &shown, &size, nullptr, devmode->data(), printerData->data(), nullptr, nullptr,
                    nullptr) != 0) {
      *error = "unknown item " + std::to_string(s.id);
      return false;
    }
    WORD status;
    if (s.isString) {
      const char16_t* text = s.text.c_str();
      status = dma_SetValue(s.id, devmode->data(), printerData->data(), DdmTypeWStr,
                            static_cast<DWORD>((s.text.size() + 1) * sizeof(char16_t)), &text);
    } else {
      const DWORD type = shown != 0 ? shown : stored;
      DWORD bytes = 0;
      dma_GetDataSize(s.id, type, &bytes);
      uint64_t value = static_cast<uint64_t>(s.number);
      status = dma_SetValue(s.id, devmode->data(), printerData->data(), type, bytes, &value);
    }
    if (status != 0) {
      *error = "item " + std::to_string(s.id) + " refused the value (status " + std::to_string(status) + ")";
      return false;
    }
  }
  return true;
}

void PutString(std::vector<BYTE>* record, size_t offset, const std::u16string& text, size_t maxChars) {
  const size_t n = std::min(text.size(), maxChars);
  std::memcpy(record->data() + offset, text.data(), n * sizeof(char16_t));
}

class Player {
 public:
  explicit Player(const JobScript& job) : job_(job) {}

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
  bool PlayOnPrinter(PlayResult* out) {
    PlayResult& result = *out;
    if (!InstallSandboxPrinter(PrinterOptionsOf(job_), &printer_, &result.error)) {
      result.error = "sandbox printer: " + result.error;
      return false;
    }
    // The application starts from the model's default devmode; the printer data is the stored one.
    std::vector<BYTE> devmode = printer_.devmode;
    std::vector<BYTE> printerData = printer_.printerData;
    if (!ApplySettings(job_, &devmode, &printerData, &result.error)) {
      CloseSandboxPrinter(&printer_);
      return false;
    }
    engine::BindDevice(Device(), printer_.handle);

    engine::SetPrinterWriter([&result](HANDLE, const BYTE* data, DWORD size, DWORD* written) {
      result.stream.insert(result.stream.end(), data, data + size);
      *written = size;
      return TRUE;
    });
    const bool ok = Play(devmode, printerData, &result.error);
    engine::SetPrinterWriter(nullptr);
    engine::BindDevice(Device(), nullptr);
    CloseSandboxPrinter(&printer_);
    return ok;
  }

  bool Play(std::vector<BYTE>& devmode, std::vector<BYTE>& printerData, std::string* error) {
    DRVENABLEDATA enable{};
    if (!DrvEnableDriver(kEngineVersion, sizeof(enable), &enable)) return Fail(error, "DrvEnableDriver failed");
    ULONG gdiInfo[66] = {};
    BYTE devInfo[296] = {};
    DHPDEV pdev = DrvEnablePDEV(reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, 0, nullptr, sizeof(gdiInfo),
                                gdiInfo, sizeof(devInfo), reinterpret_cast<DEVINFO*>(devInfo), Device(), nullptr,
                                printer_.handle);
    if (pdev == nullptr) return Fail(error, "DrvEnablePDEV refused the devmode");
    DrvCompletePDEV(pdev, Device());
    HSURF surface = DrvEnableSurface(pdev);
    if (surface == nullptr) {
      DrvDisablePDEV(pdev);
      return Fail(error, "DrvEnableSurface failed");
    }
    surface_.hsurf = surface;
    surface_.dhpdev = pdev;
    surface_.iType = STYPE_DEVICE;
    std::u16string name = job_.documentName;
    bool ok = SendStartDocEscapes(devmode, error) && DrvStartDoc(&surface_, name.data(), 1);
    ok = ok && SendStartDocPostEscapes(devmode, printerData, error);
    for (size_t i = 0; ok && i < job_.pages.size(); ++i) ok = PlayPage(job_.pages[i], error);
    // The end-of-document page information comes before the driver's end of the document.
    if (ok) ok = SendPageInfo(kAtDocumentEnd, error);
    if (!DrvEndDoc(&surface_, ok ? 0 : ED_ABORTDOC) && ok) ok = Fail(error, "DrvEndDoc failed");
    DrvDisableSurface(pdev);
    DrvDisablePDEV(pdev);
    return ok;
  }

  // One escape as the printer interface sends it: 0 and -1 are failures.
  bool Escape(ULONG code, const void* in, size_t inSize, void* out, size_t outSize, std::string* error) {
    const ULONG result = DrvEscape(&surface_, code, static_cast<ULONG>(inSize), const_cast<void*>(in),
                                   static_cast<ULONG>(outSize), out);
    if (result == 0 || result == kEscapeFailed) return Fail(error, "escape " + std::to_string(code) + " failed");
    return true;
  }

  // STARTDOC, before the driver's document start: document events on, the devmode, escape status and
  // hidden-mark size read, the fax question, and the devmode sent back.
  bool SendStartDocEscapes(std::vector<BYTE>& devmode, std::string* error) {
    const DWORD on = 1;
    std::vector<BYTE> readBack(devmode.size());
    BYTE escapeStatus[kEscapeStatusSize] = {};
    const WORD sizeQuery = 0;
    DWORD hiddenMarkSize = 0, isFax = 0;
    return Escape(0x5020, &on, sizeof(on), nullptr, 0, error) &&
           Escape(0x5002, nullptr, 0, readBack.data(), readBack.size(), error) &&
           Escape(0x5028, nullptr, 0, escapeStatus, sizeof(escapeStatus), error) &&
           Escape(0x502E, &sizeQuery, sizeof(sizeQuery), &hiddenMarkSize, sizeof(hiddenMarkSize), error) &&
           Escape(0x5009, nullptr, 0, &isFax, sizeof(isFax), error) &&
           Escape(0x5005, devmode.data(), devmode.size(), nullptr, 0, error);
  }

  // STARTDOCPOST: the spooling question, then the job data inside the set-escape bracket, in the
  // printer interface's order.
  bool SendStartDocPostEscapes(std::vector<BYTE>& devmode, std::vector<BYTE>& printerData, std::string* error) {
    DWORD emfSpool = 0;
    std::vector<BYTE> readBack(devmode.size());
    if (!Escape(0x502A, nullptr, 0, &emfSpool, sizeof(emfSpool), error) ||
        !Escape(0x5002, nullptr, 0, readBack.data(), readBack.size(), error)) {
      return false;
    }
    std::vector<BYTE> client(kClientDataSize);
    PutString(&client, kCsdxComputer, u"KVTHOST", 260);
    PutString(&client, kCsdxDocument, job_.documentName, kCsdxDocumentChars);
    PutString(&client, kCsdxUser, u"kvtprint", 256);
    PutString(&client, kCsdxPrinter, printer_.name, 260);
    std::vector<BYTE> headerFooter(kHeaderFooterSize);  // no part printed; the texts as the interface fills them
    PutString(&headerFooter, kHfUserName, u"kvtprint", 63);
    PutString(&headerFooter, kHfDocument, job_.documentName, kCsdxDocumentChars);
    std::u16string name = job_.documentName;
    const WORD begin = 0, end = 1;
    const BYTE letterFlag[2] = {1, 0};
    BYTE escapeStatus[kEscapeStatusSize] = {};  // application escapes closed, no forced page colour mode
    struct Step { ULONG code; void* data; size_t size; };
    const Step steps[] = {
        {0x5021, const_cast<WORD*>(&begin), sizeof(begin)},
        {0x5100, const_cast<BYTE*>(letterFlag), sizeof(letterFlag)},
        {0x5023, name.data(), name.size() * sizeof(char16_t)},
        {0x5005, devmode.data(), devmode.size()},
        {0x500B, printerData.data(), printerData.size()},
        {0x5007, headerFooter.data(), headerFooter.size()},
        {0x5029, escapeStatus, sizeof(escapeStatus)},
        {0x502C, client.data(), client.size()},
        {0x5021, const_cast<WORD*>(&end), sizeof(end)},
    };
    for (const Step& s : steps) {
      if (!Escape(s.code, s.data, s.size, nullptr, 0, error)) return false;
    }
    return true;
  }

  // ENDPAGE and ENDDOC ask where to draw stamps, headers and footers.
  bool SendPageInfo(DWORD atDocumentEnd, std::string* error) {
    BYTE pageInfo[kPageInfoSize] = {};
    return Escape(0x5001, &atDocumentEnd, sizeof(atDocumentEnd), pageInfo, sizeof(pageInfo), error);
  }

  bool PlayPage(const std::vector<DrawOp>& ops, std::string* error) {
    // STARTPAGE: the devmode read, then the application margin of the page's paper.
    std::vector<BYTE> readBack(kDevmodeBytes);
    const auto paper = static_cast<WORD>(reinterpret_cast<const DEVMODEW*>(printer_.devmode.data())->dmPaperSize);
    const WORD margin[5] = {paper, kDefaultAppMargin, kDefaultAppMargin, kDefaultAppMargin, kDefaultAppMargin};
    if (!Escape(0x5002, nullptr, 0, readBack.data(), readBack.size(), error) ||
        !Escape(0x5010, margin, sizeof(margin), nullptr, 0, error)) {
      return false;
    }
    if (!DrvStartPage(&surface_)) return Fail(error, "DrvStartPage failed");
    for (const DrawOp& op : ops) {
      const bool drawn = op.kind == DrawKind::Text ? PlayTextOp(&surface_, op) : PlayDrawOp(&surface_, op);
      if (!drawn) return Fail(error, "a drawing call failed");
    }
    if (!SendPageInfo(kAtPageEnd, error)) return false;
    if (!DrvSendPage(&surface_)) return Fail(error, "DrvSendPage failed");
    return true;
  }

  static bool Fail(std::string* error, const std::string& what) {
    if (error->empty()) *error = what;
    return false;
  }

  const JobScript& job_;
  SandboxPrinter printer_;
  SURFOBJ surface_{};
};

}  // namespace

SandboxPrinterOptions PrinterOptionsOf(const JobScript& job) {
  SandboxPrinterOptions options;
  options.printerName = job.printerName;
  options.dataFile = job.dataFile;
  return options;
}

PlayResult PlayJob(const JobScript& job) { return Player(job).Run(); }

}  // namespace kvt::print
