/*
 * Collects a script's non-device settings in memory and writes them out in one go. Apply runs once
 * for each line and fills a store for the printer data, one for a document-property file, or the
 * separate fax send list. Store runs after the last Apply, saves what was filled and records the
 * file's path in the devmode. The item setter works on a whole devmode, so frame_ serves as a
 * scratch devmode that the non-device data are copied into and out of.
 */
#include "nondev_setup.h"

#include "item_values.h"

#include "core/devmode/ddm_items.h"
#include "core/nondev/nondev_store.h"
#include "core/tempreg/driver_temp_path.h"

#include <cstring>

namespace kvt::ui {
namespace {

// Each word other than "file" means the printer data.
NonDevPlace PlaceOf(const Argument& word) { return word.word == "file" ? NonDevPlace::kFile : NonDevPlace::kPrinterData; }

// The bytes of a text of hexadecimal digit pairs; false for anything else.
bool HexBytes(const std::u16string& text, std::vector<BYTE>* bytes) {
  // Digits are taken in pairs, high half first: "1f0A" gives 0x1F (1 * 16 + 15) and 0x0A. An empty
  // text passes with no bytes, so the caller checks for that itself. After a false return *bytes
  // may hold the pairs read so far.
  if (text.size() % 2 != 0) return false;
  auto digit = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<BYTE>(high * 16 + low));
  }
  return true;
}

}  // namespace

NonDevSetup::NonDevSetup(HANDLE printer, CdddHandle* ddd, const std::vector<BYTE>& defaultDevmode,
                         const std::vector<BYTE>& printerData)
    : printer_(printer), ddd_(ddd), frame_(defaultDevmode), printerData_(printerData) {
  // A short default devmode is padded with zeros to the long form, because Apply copies the
  // non-device data in behind the short part.
  frame_.resize(kDevmodeLongSize, 0);
}

bool NonDevSetup::Handles(const std::string& verb) {
  return verb == "nondev" || verb == "nondev-destination" || verb == "nondev-settings" || verb == "fax-send-list";
}

// The store is made on the first line that names the place, and that line number stays with it for
// Store's error report. A failed build puts nothing in the map. The pointer stays valid when the
// other place is added, since std::map does not move its elements.
NonDevSetup::Filled* NonDevSetup::StoreAt(NonDevPlace place, int line, std::string* why) {
  const auto found = stores_.find(place);
  if (found != stores_.end()) return &found->second;
  Filled filled;
  filled.line = line;
  if (!DefaultNonDevStore(printer_, &filled.store)) {
    *why = "the model's default non-device data cannot be built";
    return nullptr;
  }
  return &stores_.emplace(place, std::move(filled)).first->second;
}

bool NonDevSetup::Apply(const SetupLine& line, std::string* why) {
  const std::vector<Argument>& a = line.arguments;
  if (line.verb == "fax-send-list") {
    if (sendList_.size() >= kFaxMaxDestinations) {
      *why = "the list holds at most " + std::to_string(kFaxMaxDestinations) + " destinations";
      return false;
    }
    if (sendListLine_ == 0) sendListLine_ = line.line;
    sendList_.push_back(FaxDestination(a[0].text, a[1].text, a[2].text));
    return true;
  }
  Filled* filled = StoreAt(PlaceOf(a[0]), line.line, why);
  if (filled == nullptr) return false;
  NonDevStore& store = filled->store;
  if (line.verb == "nondev") {
    const DdmItemInfo* item = ddm_FindItem(static_cast<DWORD>(a[1].number));
    // Only the non-device part of the frame is copied back below, so an item of another area would
    // be lost.
    if (item == nullptr || item->area != DdmAreaNonDevDat) {
      *why = "item " + ItemName(a[1].number) + " is no non-device item (0x0702-0x0745)";
      return false;
    }
    // Each edit starts from this store's own data, because the frame may still hold the other
    // place's. When the item is refused, the copy back is skipped and the store stays as it was.
    std::memcpy(frame_.data() + kDevmodeShortSize, &store.nonDev, sizeof store.nonDev);
    if (!SetItemValue(frame_.data(), printerData_.data(), a[1].number, a[2], why)) return false;
    std::memcpy(&store.nonDev, frame_.data() + kDevmodeShortSize, sizeof store.nonDev);
    return true;
  }
  if (line.verb == "nondev-destination") {
    if (store.destinations.size() >= kFaxMaxDestinations) {
      *why = "a fax block holds at most " + std::to_string(kFaxMaxDestinations) + " destinations";
      return false;
    }
    store.faxKept = true;
    store.destinations.push_back(FaxDestination(a[1].text, a[2].text, a[3].text));
    return true;
  }
  // nondev-settings
  std::vector<BYTE> bytes;
  if (!HexBytes(a[1].text, &bytes) || bytes.empty()) {
    *why = "the settings are pairs of hexadecimal digits, at least one";
    return false;
  }
  // A later settings line replaces the bytes of an earlier one, whereas destinations add up.
  store.settings = bytes;
  return true;
}

bool NonDevSetup::Store(std::vector<BYTE>* devmode, int* line, std::string* why) {
  // The map runs in enum order, printer data before file. *line is set before each save, so a
  // failure names the right line; a store saved earlier in the loop stays written.
  for (auto& [place, filled] : stores_) {
    *line = filled.line;
    if (place == NonDevPlace::kPrinterData) {
      if (!SaveNonDevStore(printer_, ddd_, nullptr, filled.store)) {
        *why = "the printer data do not take the non-device data";
        return false;
      }
      continue;
    }
    WCHAR path[MAX_PATH] = {};
    if (!drvtmp_CreatePrivateFile(path) || !SaveNonDevStore(printer_, ddd_, path, filled.store)) {
      *why = "the document-property file cannot be written";
      return false;
    }
    // An empty devmode has no room for the two items, so the padded long frame is copied in first.
    if (devmode->empty()) *devmode = frame_;
    Argument text;
    text.quoted = true;
    text.text = path;
    Argument inFile;
    inFile.isNumber = true;
    inFile.number = 1;
    if (!SetItemValue(devmode->data(), printerData_.data(), kDocPropPathItem, text, why) ||
        !SetItemValue(devmode->data(), printerData_.data(), kDocPropInFileItem, inFile, why)) {
      return false;
    }
  }
  // Without a fax-send-list line the printer's own list is left untouched.
  if (!sendList_.empty()) {
    *line = sendListLine_;
    const std::vector<BYTE> block = MakeFaxBlock(sendList_, u"", u"");
    if (!nonDev_SaveFaxData_v1(printer_, block.data(), static_cast<DWORD>(block.size()))) {
      *why = "the printer data do not take the fax destination list";
      return false;
    }
  }
  return true;
}

}  // namespace kvt::ui
