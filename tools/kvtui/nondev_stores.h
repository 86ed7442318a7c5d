// The non-device data a sheet keeps beside its devmode, as kvtui writes it before a sheet opens and
// reads it after the sheet: the document-property file whose path travels in the devmode (item
// 0x176, with 0x1B7 set), or the printer data ("N_Dev" and "ZPKInfo"), each with the fax
// destinations kept with it and the hidden-mark add-on's settings block; and the printer's own
// destination list ("FaxSendList"). Reading and writing go through the data core's own store.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "core/zolt/fax_records.h"
#include "platform/win/types.h"

#include <string>
#include <vector>

namespace kvt::ui {

// Where a sheet keeps its non-device data.
enum class NonDevPlace { kPrinterData, kFile };

inline constexpr DWORD kDocPropPathItem = 0x0176;
inline constexpr DWORD kDocPropInFileItem = 0x01B7;

struct NonDevStore {
  NONDEVDAT nonDev{};
  bool faxKept = false;  // a fax destination block is kept with the data (it may list none)
  std::vector<FaxAddressData> destinations;
  std::u16string title, comment;  // the fax block's header texts
  std::vector<BYTE> settings;     // the hidden-mark add-on's settings ("ZPKInfo"), opaque
};

// The store at path (a document-property file) or, without one, in the printer data; false when it
// does not load (the reason in *why).
bool LoadNonDevStore(HANDLE printer, CdddHandle* ddd, LPCWSTR path, NonDevStore* store, std::string* why);
// The model's default non-device data, nothing kept with it.
bool DefaultNonDevStore(HANDLE printer, NonDevStore* store);
// Writes the store into the existing file at path, or without one into the printer data (the
// handle needs the right to change the printer); false when the data core refuses it.
bool SaveNonDevStore(HANDLE printer, CdddHandle* ddd, LPCWSTR path, const NonDevStore& store);

// The destinations and header texts of a fax destination block; false when bytes are no whole block.
bool ReadFaxBlock(const BYTE* block, DWORD bytes, NonDevStore* store);
// A fax destination block ("TLVX001") of these destinations and header texts.
std::vector<BYTE> MakeFaxBlock(const std::vector<FaxAddressData>& destinations, const std::u16string& title,
                               const std::u16string& comment);
// A destination as a set-up line gives it: number, name and company (cut to their fields).
FaxAddressData FaxDestination(const std::u16string& number, const std::u16string& name, const std::u16string& company);

}  // namespace kvt::ui
