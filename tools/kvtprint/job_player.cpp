#include "job_player.h"

#include <cstring>

#include "draw_ops.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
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
    if (!InstallSandboxPrinter({}, &printer_, &result.error)) {
      result.error = "sandbox printer: " + result.error;
      return result;
    }
    // The application starts from the model's default devmode; the printer data is the stored one.
    std::vector<BYTE> devmode = printer_.devmode;
    std::vector<BYTE> printerData = printer_.printerData;
    if (!ApplySettings(job_, &devmode, &printerData, &result.error)) {
      CloseSandboxPrinter(&printer_);
      return result;
    }
    engine::BindDevice(Device(), printer_.handle);

    engine::SetPrinterWriter([&result](HANDLE, const BYTE* data, DWORD size, DWORD* written) {
      result.stream.insert(result.stream.end(), data, data + size);
      *written = size;
      return TRUE;
    });
    result.ok = Play(devmode, printerData, &result.error);
    engine::SetPrinterWriter(nullptr);
    engine::BindDevice(Device(), nullptr);
    CloseSandboxPrinter(&printer_);
    return result;
  }

 private:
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
    bool ok = DrvStartDoc(&surface_, name.data(), 1) && SendStartDocEscapes(devmode, printerData, error);
    for (size_t i = 0; ok && i < job_.pages.size(); ++i) ok = PlayPage(job_.pages[i], error);
    if (!DrvEndDoc(&surface_, ok ? 0 : ED_ABORTDOC) && ok) ok = Fail(error, "DrvEndDoc failed");
    DrvDisableSurface(pdev);
    DrvDisablePDEV(pdev);
    return ok;
  }

  // What the printer interface sends at STARTDOCPOST, in its order, inside the set-escape bracket.
  bool SendStartDocEscapes(std::vector<BYTE>& devmode, std::vector<BYTE>& printerData, std::string* error) {
    std::vector<BYTE> client(kClientDataSize);
    PutString(&client, kCsdxComputer, u"KVTHOST", 260);
    PutString(&client, kCsdxDocument, job_.documentName, kCsdxDocumentChars);
    PutString(&client, kCsdxUser, u"kvtprint", 256);
    PutString(&client, kCsdxPrinter, u"Ormix MF C4500", 260);
    std::u16string name = job_.documentName;
    const WORD begin = 0, end = 1;
    const BYTE letterFlag[2] = {1, 0};
    BYTE escapeStatus[12] = {};  // application escapes closed, no forced page colour mode
    struct Step { ULONG code; void* data; size_t size; };
    const Step steps[] = {
        {0x5021, const_cast<WORD*>(&begin), sizeof(begin)},
        {0x5100, const_cast<BYTE*>(letterFlag), sizeof(letterFlag)},
        {0x5023, name.data(), name.size() * sizeof(char16_t)},
        {0x5005, devmode.data(), devmode.size()},
        {0x500B, printerData.data(), printerData.size()},
        {0x5029, escapeStatus, sizeof(escapeStatus)},
        {0x502C, client.data(), client.size()},
        {0x5021, const_cast<WORD*>(&end), sizeof(end)},
    };
    for (const Step& s : steps) {
      if (DrvEscape(&surface_, s.code, static_cast<ULONG>(s.size), s.data, 0, nullptr) != 1) {
        return Fail(error, "escape " + std::to_string(s.code) + " failed");
      }
    }
    return true;
  }

  bool PlayPage(const std::vector<DrawOp>& ops, std::string* error) {
    if (!DrvStartPage(&surface_)) return Fail(error, "DrvStartPage failed");
    for (const DrawOp& op : ops) {
      const bool drawn = op.kind == DrawKind::Text ? PlayTextOp(&surface_, op) : PlayDrawOp(&surface_, op);
      if (!drawn) return Fail(error, "a drawing call failed");
    }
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

PlayResult PlayJob(const JobScript& job) { return Player(job).Run(); }

}  // namespace kvt::print
