// Printer DCs: the printer's configuration module and graphics driver loaded from the driver
// directory, the driver's PDEV, surface, document and pages driven in Windows order, and the
// configuration module's DrvDocumentEvent raised around them. Calls out to either module are made
// without any lock held, so an event may call back into the DC (nested events).
#include "platform/gdi/gdi_printer.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/engine/engine_module.h"
#include "platform/spool/printer_store.h"
#include "platform/win/module.h"
#include "platform/engine/ddi_types.h"

namespace kvt::gdi {
namespace {

using EnableDriverFn = BOOL (*)(ULONG, ULONG, DRVENABLEDATA*);
using EnablePdevFn = DHPDEV (*)(DEVMODEW*, LPWSTR, ULONG, HSURF*, ULONG, ULONG*, ULONG, DEVINFO*, HDEV, LPWSTR,
                                HANDLE);
using CompletePdevFn = VOID (*)(DHPDEV, HDEV);
using PdevFn = VOID (*)(DHPDEV);
using EnableSurfaceFn = HSURF (*)(DHPDEV);
using ResetPdevFn = BOOL (*)(DHPDEV, DHPDEV);
using StartDocFn = BOOL (*)(SURFOBJ*, LPWSTR, DWORD);
using EndDocFn = BOOL (*)(SURFOBJ*, ULONG);
using PageFn = BOOL (*)(SURFOBJ*);
using EscapeFn = ULONG (*)(SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID);
// Keeps one PrinterDc record per printer DC and moves it through creation, documents, pages and
// deletion. CreateDCW opens the printer and modules and enters the record in g_dcs; later calls
// find it there by handle and hold a shared pointer while they call out. The doc field goes from
// None to Started to InPage and back, and the document and page functions check it before raising
// their event. A driver or event failure is answered by aborting the document or undoing the step.
// DeletePrinterDc aborts an open document, removes the record and unloads everything.
constexpr size_t kLogPixelsYWord = 11;

constexpr ULONG kEngineVersion = DDI_DRIVER_VERSION_NT4;
// The first counts ULONGs and the second bytes; EnableDevice passes both buffer sizes to the
// driver in bytes.
constexpr size_t kGdiInfoWords = 66, kDevInfoBytes = 296;

// The driver functions a printer DC calls, from the driver's table.
struct DriverTable {
  EnablePdevFn enablePdev = nullptr;
  CompletePdevFn completePdev = nullptr;
  PdevFn disablePdev = nullptr;
  EnableSurfaceFn enableSurface = nullptr;
  PdevFn disableSurface = nullptr;
  ResetPdevFn resetPdev = nullptr;
  StartDocFn startDoc = nullptr;
  EndDocFn endDoc = nullptr;
  PageFn startPage = nullptr;
  PageFn sendPage = nullptr;
  EscapeFn escape = nullptr;
  // Drawing the DC's own GDI calls hand over; a driver without them draws nothing.
  PrinterTextOutFn textOut = nullptr;
  PrinterStrokePathFn strokePath = nullptr;
  PrinterFillPathFn fillPath = nullptr;

  // Tells whether the required entries are there. resetPdev may be null, since ResetDCW checks for
  // it, and so may the three drawing entries.
  bool Complete() const {
    return enablePdev && completePdev && disablePdev && enableSurface && disableSurface && startDoc && endDoc &&
           startPage && sendPage && escape;
  }
};

template <class Function>
Function Entry(const DRVENABLEDATA& data, ULONG index) {
  // The first entry with the index wins. The cast is unchecked, so the type named by the caller
  // must be the one that belongs to the index.
  for (ULONG i = 0; i < data.c; ++i) {
    if (data.pdrvfn[i].iFunc == index) return reinterpret_cast<Function>(data.pdrvfn[i].pfn);
  }
  return nullptr;
}

bool ReadTable(const DRVENABLEDATA& data, DriverTable* table) {
  table->enablePdev = Entry<EnablePdevFn>(data, INDEX_DrvEnablePDEV);
  table->completePdev = Entry<CompletePdevFn>(data, INDEX_DrvCompletePDEV);
  table->disablePdev = Entry<PdevFn>(data, INDEX_DrvDisablePDEV);
  table->enableSurface = Entry<EnableSurfaceFn>(data, INDEX_DrvEnableSurface);
  table->disableSurface = Entry<PdevFn>(data, INDEX_DrvDisableSurface);
  table->resetPdev = Entry<ResetPdevFn>(data, INDEX_DrvResetPDEV);
  table->startDoc = Entry<StartDocFn>(data, INDEX_DrvStartDoc);
  table->endDoc = Entry<EndDocFn>(data, INDEX_DrvEndDoc);
  table->startPage = Entry<PageFn>(data, INDEX_DrvStartPage);
  table->sendPage = Entry<PageFn>(data, INDEX_DrvSendPage);
  table->escape = Entry<EscapeFn>(data, INDEX_DrvEscape);
  table->textOut = Entry<PrinterTextOutFn>(data, INDEX_DrvTextOut);
  table->strokePath = Entry<PrinterStrokePathFn>(data, INDEX_DrvStrokePath);
  table->fillPath = Entry<PrinterFillPathFn>(data, INDEX_DrvFillPath);
  return table->Complete();
}

// A devmode's bytes: its public part and its driver part.
std::vector<BYTE> DevmodeBytes(const DEVMODEW* devmode) {
  // A size ending before dmFields does not cover dmDriverExtra, which the copy length needs. The
  // empty answer makes CreateDCW keep the printer's own devmode and ResetDCW fail.
  if (devmode == nullptr || devmode->dmSize < offsetof(DEVMODEW, dmFields)) return {};
  const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
  // The driver's part follows the public part directly: dmSize 220 and dmDriverExtra 100 copy 320
  // bytes.
  return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
}

// Started means a document is open between pages; drawing entries are handed out only in InPage.
enum class DocState { None, Started, InPage };

// Owns the printer handle, both modules, the PDEV and its surface. There is no destructor, so
// Unload has to be called to release them.
struct PrinterDc {
  HDC dc = nullptr;
  HANDLE printer = nullptr;
  std::u16string name;
  HMODULE configModule = nullptr;
  DrvDocumentEventFn documentEvent = nullptr;
  HMODULE driverModule = nullptr;
  DriverTable driver;
  HDEV device = nullptr;
  // What EnableDevice gives the driver: the printer's stored devmode until CreateDCW or ResetDCW
  // chooses another.
  std::vector<BYTE> devmode;
  DHPDEV pdev = nullptr;
  SURFOBJ surface{};
  DocState doc = DocState::None;
  // Kept apart from doc because with EMF spooling the document is already Started before the
  // driver has heard of it.
  bool driverDocStarted = false;
  int eventDepth = 0;
  DWORD jobId = 0;
  LONG resolution = 600;  // the PDEV's pixels per inch
};

// Guards the map, the EMF printer set and the observer, not the fields of a PrinterDc. It is not
// recursive, so no module or observer may be called while it is held.
std::mutex g_printerDcLock;
std::map<HDC, std::shared_ptr<PrinterDc>> g_dcs;
std::set<std::u16string> g_emfPrinters;
kvt::test::PrinterDcObserver g_observer;
// Device handles are counter values, not addresses: they only need to differ from each other.
std::atomic<uintptr_t> g_nextDevice{0x4B440001};
// Starts at 1 because StartDocW returns the id and its callers expect a positive number.
std::atomic<DWORD> g_nextJob{1};

// Returns a shared pointer, so the record outlives its removal from the map while a call still
// uses it.
std::shared_ptr<PrinterDc> FindDc(HDC dc) {
  std::lock_guard<std::mutex> guard(g_printerDcLock);
  auto found = g_dcs.find(dc);
  return found == g_dcs.end() ? nullptr : found->second;
}

void Observe(const PrinterDc& p, const kvt::test::PrinterDcCall& call) {
  kvt::test::PrinterDcObserver observer;
  {
    std::lock_guard<std::mutex> guard(g_printerDcLock);
    // Copied under the lock and called after it is released, so the observer may itself call
    // functions that take this lock.
    observer = g_observer;
  }
  if (observer) observer(p.dc, call);
}

bool SpoolsEmf(const std::u16string& name) {
  std::lock_guard<std::mutex> guard(g_printerDcLock);
  return g_emfPrinters.count(name) != 0;
}

// DrvDocumentEvent of the printer's configuration module; 0 when the module has none.
int RaiseEvent(PrinterDc& p, int event, ULONG inputSize, void* input, ULONG outputSize, void* output) {
  // Callers test only for DOCUMENTEVENT_FAILURE, so a printer without this entry proceeds as if
  // each event had been accepted. The observer hears nothing.
  if (p.documentEvent == nullptr) return DOCUMENTEVENT_UNSUPPORTED;
  // Takes the count before raising it: an event from the application has depth 0, one raised
  // inside it depth 1. As observers are told after the return, the nested event is reported first.
  const int depth = p.eventDepth++;
  const int result = p.documentEvent(p.printer, p.dc, event, inputSize, input, outputSize, output);
  --p.eventDepth;
  Observe(p, {kvt::test::PrinterDcCall::Event, event, depth, inputSize, outputSize, result});
  return result;
}

// The PDEV and surface for the DC's devmode; false (nothing made) when the driver refuses.
bool EnableDevice(PrinterDc& p, DHPDEV* pdev, SURFOBJ* surface) {
  // Zeroed so that a resolution the driver leaves unset reads as 0 and the earlier value stays.
  ULONG gdiInfo[kGdiInfoWords] = {};
  alignas(8) BYTE devInfo[kDevInfoBytes] = {};
  std::u16string name = p.name;
  DHPDEV made = p.driver.enablePdev(reinterpret_cast<DEVMODEW*>(p.devmode.data()), nullptr, 0, nullptr,
                                    sizeof(gdiInfo), gdiInfo, sizeof(devInfo), reinterpret_cast<DEVINFO*>(devInfo),
                                    p.device, name.data(), p.printer);
  if (made == nullptr) return false;
  if (gdiInfo[kLogPixelsYWord] != 0) p.resolution = static_cast<LONG>(gdiInfo[kLogPixelsYWord]);
  // The driver must learn the engine's device handle before it is asked for a surface.
  p.driver.completePdev(made, p.device);
  HSURF hsurf = p.driver.enableSurface(made);
  if (hsurf == nullptr) {
    // The caller gets no PDEV on failure, so the one just made has to be given up here.
    p.driver.disablePdev(made);
    return false;
  }
  *pdev = made;
  *surface = SURFOBJ{};
  surface->hsurf = hsurf;
  surface->dhpdev = made;
  surface->hdev = p.device;
  surface->iType = STYPE_DEVICE;
  return true;
}

// The surface goes before the PDEV it belongs to. Clearing pdev makes a second call do nothing.
void DisableDevice(PrinterDc& p) {
  if (p.pdev == nullptr) return;
  p.driver.disableSurface(p.pdev);
  p.driver.disablePdev(p.pdev);
  p.pdev = nullptr;
}

void Unload(PrinterDc& p) {
  // The driver's own functions run here, so this must come before its module is freed.
  DisableDevice(p);
  if (p.device != nullptr) kvt::engine::BindDevice(p.device, nullptr);
  if (p.driverModule != nullptr) FreeLibrary(p.driverModule);
  if (p.configModule != nullptr) FreeLibrary(p.configModule);
  if (p.printer != nullptr) ClosePrinter(p.printer);
  // Clears the handles and pointers just released, so another Unload finds nothing to do. The
  // checks above also let it clean up a record that was only partly opened.
  p = PrinterDc{};
}

HMODULE LoadDriverFile(const std::u16string& file) {
  // An empty name means no such module; without the check the directory itself would be passed to
  // LoadLibraryW.
  return file.empty() ? nullptr : LoadLibraryW((kvt::DriverDirectory() + u"\\" + file).c_str());
}

// The printer, its modules and the driver's table; false when any is missing.
bool GdiPrinterDcOpen(PrinterDc& p, LPCWSTR device) {
  std::u16string name = device;
  // A false return from here on leaves what was already opened in p, and the caller must release
  // it with Unload.
  if (!OpenPrinterW(name.data(), &p.printer, nullptr)) return false;
  const auto setup = kvt::spool::LoadPrinter(name);
  if (!setup) return false;
  p.name = setup->name;
  p.configModule = LoadDriverFile(setup->configFile);
  // The configuration module is optional: without it the DC works and raises no events. Only the
  // driver module is required.
  if (p.configModule != nullptr) {
    p.documentEvent = kvt::ProcAs<DrvDocumentEventFn>(GetProcAddress(p.configModule, "DrvDocumentEvent"));
  }
  p.driverModule = LoadDriverFile(setup->driverFile);
  auto enable = p.driverModule != nullptr
                    ? kvt::ProcAs<EnableDriverFn>(GetProcAddress(p.driverModule, "DrvEnableDriver"))
                    : nullptr;
  DRVENABLEDATA data{};
  if (enable == nullptr || !enable(kEngineVersion, sizeof(data), &data) || !ReadTable(data, &p.driver)) return false;
  p.device = reinterpret_cast<HDEV>(g_nextDevice.fetch_add(1));
  // Bound before CreateDCW enables the PDEV, so the driver's first calls with this device handle
  // already have a printer behind it.
  kvt::engine::BindDevice(p.device, p.printer);
  p.devmode = setup->devmode;
  return true;
}

// Ends a document the application left open, as DeleteDC and AbortDoc do.
int Abort(PrinterDc& p) {
  if (p.doc == DocState::None) return SP_ERROR;
  // The answer is ignored: the module is told of the abort but cannot prevent it.
  RaiseEvent(p, DOCUMENTEVENT_ABORTDOC, 0, nullptr, 0, nullptr);
  // A driver that never started the document is not asked to end it, and that counts as success.
  // This happens when STARTDOCPOST fails under EMF spooling.
  const bool ended = !p.driverDocStarted || p.driver.endDoc(&p.surface, ED_ABORTDOC);
  p.doc = DocState::None;
  p.driverDocStarted = false;
  return ended ? 1 : SP_ERROR;
}

// The driver's document start (in the application's process, or at the spooler's playback).
bool StartDriverDoc(PrinterDc& p, const DOCINFOW* docInfo) {
  // The driver takes a writable string, so it gets a copy; a null document name becomes an empty
  // one.
  std::u16string name = docInfo != nullptr && docInfo->lpszDocName != nullptr ? docInfo->lpszDocName : u"";
  p.driverDocStarted = p.driver.startDoc(&p.surface, name.data(), p.jobId) != FALSE;
  return p.driverDocStarted;
}

}  // namespace

bool IsPrinterDc(HDC dc) { return FindDc(dc) != nullptr; }

BOOL DeletePrinterDc(HDC dc) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  if (p == nullptr) return FALSE;
  // The abort and the DELETEDC event come while the record is still in the map, so the module can
  // use the DC from within them.
  if (p->doc != DocState::None) Abort(*p);
  RaiseEvent(*p, DOCUMENTEVENT_DELETEDC, 0, nullptr, 0, nullptr);
  {
    std::lock_guard<std::mutex> guard(g_printerDcLock);
    // Removed before the handle is released: if the handle value were given out again, erasing
    // later could drop the new DC's record.
    g_dcs.erase(dc);
  }
  {
    // The table lock is taken after the printer lock has been released. The two are never nested
    // here, so they need no order.
    Guard guard(Lock());
    RemoveKind<Dc>(dc);
  }
  Unload(*p);
  return TRUE;
}

bool PrinterDrawTargetOf(HDC dc, PrinterDrawTarget* target) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  if (p == nullptr || p->pdev == nullptr || p->doc != DocState::InPage) return false;
  *target = PrinterDrawTarget{&p->surface, p->driver.textOut, p->driver.strokePath, p->driver.fillPath, p->resolution};
  return true;
}

}  // namespace kvt::gdi

using namespace kvt::gdi;

HDC WINAPI CreateDCW(LPCWSTR /*driver*/, LPCWSTR device, LPCWSTR /*port*/, const DEVMODEW* devmode) {
  if (device == nullptr) return nullptr;
  auto p = std::make_shared<PrinterDc>();
  if (!GdiPrinterDcOpen(*p, device)) {
    // The record has no handle or map entry yet, so unloading is enough; later failures go through
    // DeletePrinterDc.
    Unload(*p);
    return nullptr;
  }
  {
    Guard guard(Lock());
    Dc dc;
    dc.kind = DcKind::Printer;
    dc.state = InitialState();
    p->dc = static_cast<HDC>(AddObject(std::move(dc)));
  }
  {
    std::lock_guard<std::mutex> guard(g_printerDcLock);
    // Entered before the first event, so a module that calls back with this DC during CREATEDCPRE
    // is recognised.
    g_dcs[p->dc] = p;
  }
  std::u16string name = p->name;
  DOCEVENT_CREATEDCPRE pre{nullptr, name.data(), const_cast<DEVMODEW*>(devmode), FALSE};
  DEVMODEW* replacement = nullptr;
  bool ok = RaiseEvent(*p, DOCUMENTEVENT_CREATEDCPRE, sizeof(pre), &pre, sizeof(replacement), &replacement) !=
            DOCUMENTEVENT_FAILURE;
  if (ok) {
    // The PDEV keeps its own copy: the module frees the replacement at CREATEDCPOST.
    std::vector<BYTE> chosen = DevmodeBytes(replacement != nullptr ? replacement : devmode);
    if (!chosen.empty()) p->devmode = std::move(chosen);
    ok = EnableDevice(*p, &p->pdev, &p->surface);
    // The event stands left of && so that it is raised even when the device failed, because the
    // module frees its replacement there.
    ok = RaiseEvent(*p, DOCUMENTEVENT_CREATEDCPOST, sizeof(replacement), &replacement, 0, nullptr) !=
             DOCUMENTEVENT_FAILURE && ok;
  }
  if (ok) return p->dc;
  DeletePrinterDc(p->dc);
  return nullptr;
}

HDC WINAPI ResetDCW(HDC dc, const DEVMODEW* devmode) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  // Allowed before a document or between pages, but not in a page, whose surface would be
  // replaced.
  if (p == nullptr || p->doc == DocState::InPage) return nullptr;
  DEVMODEW* given = const_cast<DEVMODEW*>(devmode);
  DEVMODEW* replacement = nullptr;
  if (RaiseEvent(*p, DOCUMENTEVENT_RESETDCPRE, sizeof(given), &given, sizeof(replacement), &replacement) ==
      DOCUMENTEVENT_FAILURE) {
    return nullptr;
  }
  std::vector<BYTE> chosen = DevmodeBytes(replacement != nullptr ? replacement : devmode);
  bool ok = !chosen.empty();
  if (ok) {
    // EnableDevice reads p->devmode, so the new one has to be in place for the call; the old is
    // kept to put back on failure.
    std::vector<BYTE> previous = std::move(p->devmode);
    p->devmode = std::move(chosen);
    DHPDEV pdev = nullptr;
    SURFOBJ surface{};
    ok = EnableDevice(*p, &pdev, &surface);
    // The old PDEV stays enabled until now because the driver carries its state from the old to
    // the new one.
    if (ok && p->driver.resetPdev != nullptr) ok = p->driver.resetPdev(p->pdev, pdev) != FALSE;
    if (ok) {
      DisableDevice(*p);
      p->pdev = pdev;
      p->surface = surface;
    } else {
      // Null when EnableDevice itself refused and left nothing behind; set when the driver
      // rejected the reset, and then the new device is taken down.
      if (pdev != nullptr) {
        p->driver.disableSurface(pdev);
        p->driver.disablePdev(pdev);
      }
      p->devmode = std::move(previous);
    }
  }
  const int post = RaiseEvent(*p, DOCUMENTEVENT_RESETDCPOST, sizeof(replacement), &replacement, 0, nullptr);
  return ok && post != DOCUMENTEVENT_FAILURE ? dc : nullptr;
}

int WINAPI StartDocW(HDC dc, const DOCINFOW* docInfo) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  if (p == nullptr || p->doc != DocState::None) return SP_ERROR;
  // The event receives the address of this pointer, so its input size is that of a pointer, not of
  // a DOCINFOW.
  DOCINFOW* given = const_cast<DOCINFOW*>(docInfo);
  if (RaiseEvent(*p, DOCUMENTEVENT_STARTDOC, sizeof(given), &given, 0, nullptr) == DOCUMENTEVENT_FAILURE) {
    return SP_ERROR;
  }
  p->jobId = g_nextJob.fetch_add(1);
  // Set before the driver is asked, because Abort does nothing while doc is None and a refused
  // start must still raise ABORTDOC.
  p->doc = DocState::Started;
  const bool emf = SpoolsEmf(p->name);
  // Spooled as EMF, the driver's document starts at the spooler's playback, after STARTDOCPOST.
  if (!emf && !StartDriverDoc(*p, docInfo)) {
    Abort(*p);
    return SP_ERROR;
  }
  // Directly spooled, the driver has started by now. Under EMF it starts in the second half of the
  // condition, which is skipped when the event fails.
  if (RaiseEvent(*p, DOCUMENTEVENT_STARTDOCPOST, sizeof(given), &given, 0, nullptr) == DOCUMENTEVENT_FAILURE ||
      (emf && !StartDriverDoc(*p, docInfo))) {
    Abort(*p);
    return SP_ERROR;
  }
  return static_cast<int>(p->jobId);
}

int WINAPI StartPage(HDC dc) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  if (p == nullptr || p->doc != DocState::Started) return SP_ERROR;
  if (RaiseEvent(*p, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr) == DOCUMENTEVENT_FAILURE ||
      !p->driver.startPage(&p->surface)) {
    return SP_ERROR;
  }
  // Set only once the driver has accepted the page; until then PrinterDrawTargetOf refuses to hand
  // out the surface.
  p->doc = DocState::InPage;
  return 1;
}

int WINAPI EndPage(HDC dc) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  if (p == nullptr || p->doc != DocState::InPage) return SP_ERROR;
  // A refusal leaves the page open, so EndPage can be called again.
  if (RaiseEvent(*p, DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr) == DOCUMENTEVENT_FAILURE) return SP_ERROR;
  // An event may have ended the page itself (a nested EndPage).
  if (p->doc != DocState::InPage) return 1;
  // Left before the driver sends the page, so a failed send still closes it and SP_ERROR alone
  // reports the failure.
  p->doc = DocState::Started;
  return p->driver.sendPage(&p->surface) ? 1 : SP_ERROR;
}

int WINAPI EndDoc(HDC dc) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  if (p == nullptr || p->doc == DocState::None) return SP_ERROR;
  // A page still open is ended for the application; if that fails, the whole document is aborted.
  if (p->doc == DocState::InPage && EndPage(dc) <= 0) {
    Abort(*p);
    return SP_ERROR;
  }
  if (RaiseEvent(*p, DOCUMENTEVENT_ENDDOC, 0, nullptr, 0, nullptr) == DOCUMENTEVENT_FAILURE) {
    Abort(*p);
    return SP_ERROR;
  }
  // The end-of-document drawing may open and end a page of its own.
  if (p->doc == DocState::InPage && EndPage(dc) <= 0) {
    Abort(*p);
    return SP_ERROR;
  }
  const bool ended = p->driver.endDoc(&p->surface, 0) != FALSE;
  // Cleared before ENDDOCPOST, so a module that calls back from that event finds no document open.
  // The event is raised even when the driver's endDoc failed.
  p->doc = DocState::None;
  p->driverDocStarted = false;
  RaiseEvent(*p, DOCUMENTEVENT_ENDDOCPOST, 0, nullptr, 0, nullptr);
  return ended ? 1 : SP_ERROR;
}

int WINAPI AbortDoc(HDC dc) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  return p == nullptr ? SP_ERROR : Abort(*p);
}

int WINAPI ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output) {
  std::shared_ptr<PrinterDc> p = FindDc(dc);
  // Negative sizes are refused because the casts below would turn -1 into 4294967295.
  if (p == nullptr || p->pdev == nullptr || inputSize < 0 || outputSize < 0) return -1;
  DOCEVENT_ESCAPE call{escape, inputSize, input};
  // The module's answer is ignored, so the escape reaches the driver whatever the module returns.
  RaiseEvent(*p, DOCUMENTEVENT_ESCAPE, sizeof(call), &call, 0, nullptr);
  const ULONG answer = p->driver.escape(&p->surface, static_cast<ULONG>(escape), static_cast<ULONG>(inputSize),
                                        const_cast<char*>(input), static_cast<ULONG>(outputSize), output);
  const int result = static_cast<int>(answer);
  // An escape sent by the application shows depth 0, one sent from inside a document event 1 or
  // more.
  Observe(*p, {kvt::test::PrinterDcCall::Escape, escape, p->eventDepth, static_cast<ULONG>(inputSize),
               static_cast<ULONG>(outputSize), result, input});
  return result;
}

namespace kvt::test {

// StartDocW looks the name up each time, so a change applies from the next document. The name must
// equal the one in the printer's stored setup.
void SetEmfSpooling(const std::u16string& printerName, bool on) {
  std::lock_guard<std::mutex> guard(kvt::gdi::g_printerDcLock);
  if (on) {
    kvt::gdi::g_emfPrinters.insert(printerName);
  } else {
    kvt::gdi::g_emfPrinters.erase(printerName);
  }
}

// An empty function turns observing off. A call already running keeps the copy that Observe took.
void SetPrinterDcObserver(PrinterDcObserver observer) {
  std::lock_guard<std::mutex> guard(kvt::gdi::g_printerDcLock);
  kvt::gdi::g_observer = std::move(observer);
}

void* PrinterDcSurface(HDC dc) {
  auto p = kvt::gdi::FindDc(dc);
  // Points into the record, so it must not be used after the DC is deleted. ResetDCW refills the
  // same object, which keeps the address.
  return p == nullptr || p->pdev == nullptr ? nullptr : &p->surface;
}

}  // namespace kvt::test
