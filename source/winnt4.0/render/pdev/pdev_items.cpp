/*
 * Reads and writes single settings of a PDEV by identifier, handing its devmode and printer data
 * together to the item functions. Failed reads come back as 0 or null, so callers cannot tell an
 * unreadable number from a stored 0.
 */
#include "winnt4.0/render/pdev/pdev_items.h"

#include <cstring>

#include "core/devmode/ddm_effective.h"
#include "core/handle/cddd_handle.h"
#include "core/util/device_kind.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

ULONG PdevItem(const Pdev* pdev, DWORD id) {
  DWORD type = 0, size = 0, area = 0;
  BYTE value[8] = {};
  auto* devmode = const_cast<BYTE*>(pdev->devmode);
  // Values wider than four bytes are refused; narrower ones are zero-extended, so a 16-bit -1
  // reads as 65535.
  if (dma_GetValue(id, devmode, pdev->printerData, &type, &size, value, &area) != 0 || size > 4) return 0;
  ULONG number = 0;
  std::memcpy(&number, value, size);
  return number;
}

ULONG PdevEffective(const Pdev* pdev, DWORD id) {
  const DWORD value = CoreDDM_GetValueEx(const_cast<BYTE*>(pdev->devmode), pdev->printerData, id, 0);
  return value == 0xFFFFFFFF ? 0 : value;
}

// Answers false until OpenPdevModel has succeeded.
bool PdevCapability(const Pdev* pdev, DWORD capability) {
  return pdev->ddd != nullptr && qvLib_CheckCapability_Indirect(pdev->ddd->main, capability) != 0;
}

bool SetPdevItem(Pdev* pdev, DWORD id, ULONG value) {
  DWORD stored = 0, shown = 0;
  if (dma_GetInfo(id, &stored, &shown, nullptr, nullptr, pdev->devmode, pdev->printerData, nullptr, nullptr, nullptr) != 0)
    return false;
  // The shown type wins over the stored one and also decides the byte count.
  const DWORD type = shown != 0 ? shown : stored;
  DWORD bytes = 0;
  dma_GetDataSize(id, type, &bytes);
  return dma_SetValue(id, pdev->devmode, pdev->printerData, type, bytes, &value) == 0;
}

// The pointer leads into the PDEV's own data and must not outlive it. A 64-byte field gives 32
// characters; on null, chars is left untouched.
const WCHAR* PdevText(const Pdev* pdev, DWORD id, DWORD* chars) {
  DWORD type = 0, largest = 0;
  BYTE* address = nullptr;
  auto* devmode = const_cast<BYTE*>(pdev->devmode);
  if (dma_GetInfo(id, &type, nullptr, nullptr, &largest, devmode, pdev->printerData, &address, nullptr, nullptr) != 0 ||
      type != DdmTypeWStr || address == nullptr || largest < sizeof(WCHAR)) {
    return nullptr;
  }
  *chars = largest / sizeof(WCHAR);
  return reinterpret_cast<const WCHAR*>(address);
}

}  // namespace kvt::render
