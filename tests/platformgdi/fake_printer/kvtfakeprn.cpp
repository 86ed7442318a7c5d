// A printer's two modules in one, for the printer-DC tests: a graphics driver whose functions and a
// configuration module whose document events report to the test's hooks.
#include "platform/spool/printer_interface.h"
#include "platform/engine/ddi_types.h"

extern "C" {

// The test's hooks: each driver call by name; each event answers what the hook answers.
using FakeDriverHook = BOOL (*)(const char* call);
using FakeEventHook = INT (*)(HANDLE, HDC, INT, ULONG, void*, ULONG, void*);
FakeDriverHook kvt_fake_driver_hook = nullptr;
FakeEventHook kvt_fake_event_hook = nullptr;
int kvt_fake_orientation = 0;  // of the devmode the last PDEV was made from

}  // extern "C"

namespace {

BOOL Report(const char* call) { return kvt_fake_driver_hook != nullptr ? kvt_fake_driver_hook(call) : TRUE; }

int g_pdevs = 0;

DHPDEV EnablePdev(DEVMODEW* devmode, LPWSTR, ULONG, HSURF*, ULONG, ULONG*, ULONG, DEVINFO*, HDEV, LPWSTR, HANDLE) {
  kvt_fake_orientation = devmode != nullptr ? devmode->dmOrientation : 0;
  return Report("EnablePDEV") ? reinterpret_cast<DHPDEV>(static_cast<uintptr_t>(++g_pdevs)) : nullptr;
}
VOID CompletePdev(DHPDEV, HDEV) { Report("CompletePDEV"); }
VOID DisablePdev(DHPDEV) { Report("DisablePDEV"); }
HSURF EnableSurface(DHPDEV pdev) { return Report("EnableSurface") ? reinterpret_cast<HSURF>(pdev) : nullptr; }
VOID DisableSurface(DHPDEV) { Report("DisableSurface"); }
BOOL ResetPdev(DHPDEV, DHPDEV) { return Report("ResetPDEV"); }
BOOL StartDoc(SURFOBJ*, LPWSTR, DWORD) { return Report("StartDoc"); }
BOOL EndDoc(SURFOBJ*, ULONG flags) { return Report(flags == ED_ABORTDOC ? "EndDoc abort" : "EndDoc"); }
BOOL StartPage(SURFOBJ*) { return Report("StartPage"); }
BOOL SendPage(SURFOBJ*) { return Report("SendPage"); }
ULONG Escape(SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) { return Report("Escape") ? 1 : DDI_ERROR; }

template <class F>
PFN Fn(F f) {
  return reinterpret_cast<PFN>(f);
}

DRVFN g_table[] = {
    {INDEX_DrvEnablePDEV, Fn(EnablePdev)},       {INDEX_DrvCompletePDEV, Fn(CompletePdev)},
    {INDEX_DrvDisablePDEV, Fn(DisablePdev)},     {INDEX_DrvEnableSurface, Fn(EnableSurface)},
    {INDEX_DrvDisableSurface, Fn(DisableSurface)}, {INDEX_DrvResetPDEV, Fn(ResetPdev)},
    {INDEX_DrvStartDoc, Fn(StartDoc)},           {INDEX_DrvEndDoc, Fn(EndDoc)},
    {INDEX_DrvStartPage, Fn(StartPage)},         {INDEX_DrvSendPage, Fn(SendPage)},
    {INDEX_DrvEscape, Fn(Escape)},
};

}  // namespace

extern "C" {

BOOL DrvEnableDriver(ULONG version, ULONG size, DRVENABLEDATA* data) {
  if (size < sizeof(DRVENABLEDATA)) return FALSE;
  data->iDriverVersion = version;
  data->c = sizeof(g_table) / sizeof(g_table[0]);
  data->pdrvfn = g_table;
  return TRUE;
}

INT WINAPI DrvDocumentEvent(HANDLE printer, HDC dc, INT event, ULONG inSize, void* in, ULONG outSize, void* out) {
  return kvt_fake_event_hook != nullptr ? kvt_fake_event_hook(printer, dc, event, inSize, in, outSize, out) : 0;
}

}  // extern "C"
