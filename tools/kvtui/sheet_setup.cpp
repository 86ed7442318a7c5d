#include "sheet_setup.h"

#include "faxrecip_setup.h"
#include "item_values.h"
#include "model_overlay.h"
#include "nondev_setup.h"
#include "phone_book_setup.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/fontsub/tt_subst_table.h"
#include "core/preconfig/preconfig.h"
#include "core/scrambler/scrambler.h"
#include "core/stamps/stamp_store.h"
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "core/util/user_paper.h"
#include "core/zolt/fax_records.h"
#include "fax/forms/form_path_list.h"
#include "fax/helpers/fax_reg_list.h"
#include "fax/sender/sender_list.h"
#include "favourites/fav_base.h"
#include "favourites/fav_store.h"
#include "platform/addons/qvzadc/qvzadc.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/gdi.h"
#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/win/path_map.h"
#include "platform/win/profile.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace kvt::ui {
namespace {

// The pre-configuration file's section every model falls back to.
constexpr char16_t kPreconfigSection[] = u"default";
// Printer-data items of the user papers: widths, lengths and display names of slots 1-20.
constexpr DWORD kUserPaperWidth = 0x1701, kUserPaperLength = 0x1715, kUserPaperName = 0x1729;
// The password items of the printer data and how each is held: the owner's and the secure-print
// passwords of models without the scrambling capability as typed, the rest through the scrambler.
struct PasswordItem {
  DWORD id;
  bool scrambled;
};
constexpr PasswordItem kPasswordItems[] = {{0x140A, false}, {0x141C, false}, {0x1420, false}, {0x1427, true},
                                           {0x1428, true},  {0x1429, true},  {0x1437, true},  {0x143D, true},
                                           {0x143E, true},  {0x1441, true}};

std::u16string Utf16(const std::string& text) { return kvt::win::FromUtf8(text); }

// Copies a text into a fixed field, cut to fit with its terminator.
template <size_t N>
void CopyField(WCHAR (&field)[N], const std::u16string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::char_traits<char16_t>::copy(field, text.data(), n);
  field[n] = u'\0';
}

// The sheets the printers folder opens start from the printer's default devmode, the others from
// the application's.
bool StartsFromPrinterDefault(SheetMode mode) { return mode == SheetMode::kDefaults || mode == SheetMode::kDevice; }

class Setup {
 public:
  Setup(kvt::print::SandboxPrinter* printer, const DriverCore& core, SheetMode mode, std::vector<BYTE>* devmode,
        ScriptPlayer* player)
      : printer_(printer), core_(core), mode_(mode), devmode_(devmode), player_(player), printerData_(printer->printerData) {
    // The set-up is the administrator's: the printer's stores are written with full access.
    PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
    std::u16string name = printer->name;
    if (!OpenPrinterW(name.data(), &handle_, &full)) handle_ = nullptr;
    nonDev_ = std::make_unique<NonDevSetup>(handle_, core.ddd(), printer->devmode, printerData_);
  }
  ~Setup() {
    if (handle_ != nullptr) ClosePrinter(handle_);
  }
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;

  bool Apply(const SetupLine& line) {
    line_ = line.line;
    if (handle_ == nullptr) return Fail("the printer does not open with full access");
    const std::vector<Argument>& a = line.arguments;
    const std::string& verb = line.verb;
    if (verb == "printer-data") return SetPrinterData(a[0].number, a[1]);
    if (verb == "printer-password") return SetPassword(a[0].number, a[1].text);
    if (verb == "devmode") return SetDevmode(a[0].number, a[1]);
    if (verb == "preconfig") return Preconfigure(a[0].text);
    if (verb == "form") return AddForm(a[0].text, a[1].number, a[2].number);
    if (verb == "user-paper") return UserPaper(a[0].number, a[1].number, a[2].number, a[3].text);
    if (verb == "paper-margins") return Margins(a);
    if (verb == "stamp") return Stamp(a);
    if (verb == "favourite") return Favourite(a);
    if (verb == "fax-sender") return Sender(a);
    if (verb == "fax-form") return FaxForm(a[0].text);
    if (verb == "adc") return AdcAnswer(a[0].word, a[1]);
    if (verb == "fonts") return Fonts(a);
    if (IsModelVerb(verb)) return true;  // the printer was installed with the model they made
    if (verb == "font-substitution") return FontSubstitution(a[0].text, a[1].text);
    if (verb == "favourite-order") return FavouriteOrder(a);
    if (verb == "faxrecip") {
      std::string why;
      return ScriptFaxrecipCall(++faxrecipCalls_, a, &why) ? true : Fail(why);
    }
    if (verb == "phone-book") {
      std::string why;
      return MakePhoneBook(a, &why) ? true : Fail(why);
    }
    if (NonDevSetup::Handles(verb)) {
      std::string why;
      return nonDev_->Apply(line, &why) ? true : Fail(why);
    }
    return Fail("\"" + verb + "\" is not applied here");
  }

  // What the lines changed, stored where the sheet reads it: the printer data as the device sheet
  // stores them, the non-device data in their stores, the printer's default devmode through the
  // spooler as the printers folder keeps it.
  bool Store() {
    std::string error;
    if (printerDataChanged_ && !kvt::print::StoreSandboxPrinterData(printer_, printerData_, nullptr, &error)) {
      return Fail("printer data: " + error);
    }
    std::vector<BYTE>* starting = StartsFromPrinterDefault(mode_) ? &printerDefault_ : devmode_;
    if (!nonDev_->Store(starting, &line_, &error)) return Fail(error);
    if (!printerDefault_.empty() && !kvt::spool::SetPrinterDevmode(printer_->name, printerDefault_)) {
      line_ = 0;
      return Fail("the printer's configuration module refuses its default devmode");
    }
    return true;
  }

 private:
  bool Fail(const std::string& what) {
    player_->Fail(line_, what);
    return false;
  }

  // Writes an item of a devmode or printer data in its own type; false (reported) when the item is no
  // setting or refuses the value.
  bool SetItem(void* devmode, void* printerData, long long id, const Argument& value) {
    std::string why;
    return SetItemValue(devmode, printerData, id, value, &why) ? true : Fail(why);
  }

  // The devmode the sheet starts from: the printer's default for the printers folder's sheets (made
  // from the model's defaults when first written), else the application's (likewise).
  std::vector<BYTE>& StartingDevmode() {
    std::vector<BYTE>& devmode = StartsFromPrinterDefault(mode_) ? printerDefault_ : *devmode_;
    if (devmode.empty()) devmode = printer_->devmode;
    return devmode;
  }

  // The area an item lives in, as the data core lists it; false (reported) when it is not the one asked.
  bool InArea(long long id, bool printerData) {
    for (const DdmItemInfo& item : kDdmItems) {
      if (item.id != id) continue;
      if ((item.area == DdmAreaPrinterData) == printerData) return true;
      return Fail("item " + ItemName(id) + (printerData ? " is no printer-data item" : " is a printer-data item"));
    }
    return Fail("item " + ItemName(id) + " is no setting");
  }

  bool SetPrinterData(long long id, const Argument& value) {
    if (!InArea(id, true)) return false;
    printerDataChanged_ = true;
    return SetItem(printer_->devmode.data(), printerData_.data(), id, value);
  }

  // A password as the printer data holds that item: as typed or scrambled; an empty one stays empty.
  bool SetPassword(long long id, const std::u16string& text) {
    const auto item = std::find_if(std::begin(kPasswordItems), std::end(kPasswordItems),
                                   [id](const PasswordItem& password) { return password.id == id; });
    if (item == std::end(kPasswordItems)) return Fail("item " + ItemName(id) + " is no password item");
    Argument stored;
    stored.quoted = true;
    stored.text = text;
    if (item->scrambled && !text.empty()) {
      LPWSTR scrambled = nullptr;
      if (!qvlib_EncodeOrDecodeData(1, text.c_str(), &scrambled)) return Fail("the password cannot be scrambled");
      stored.text = scrambled;
      GlobalFree(scrambled);
    }
    return SetPrinterData(id, stored);
  }

  // An item of the devmode the sheet starts from. The sheets load the non-device data from their
  // stores over what a devmode holds: those items are set with nondev lines.
  bool SetDevmode(long long id, const Argument& value) {
    if (!InArea(id, false)) return false;
    const DdmItemInfo* item = ddm_FindItem(static_cast<DWORD>(id));
    if (item->area == DdmAreaNonDevDat && mode_ != SheetMode::kSend) {
      return Fail("item " + ItemName(id) + " is non-device data, which the sheet loads from its stores: a nondev line sets it");
    }
    std::vector<BYTE>& devmode = StartingDevmode();
    if (devmode.size() < kDevmodeShortSize) return Fail("the devmode file is too short for its items to be set");
    std::string why;
    if (!DevmodeHoldsItem(id, devmode.size(), &why)) return Fail(why);
    return SetItem(devmode.data(), printerData_.data(), id, value);
  }

  // A line "<key>=<value>" of the section every model falls back to.
  bool Preconfigure(const std::u16string& line) {
    const size_t equals = line.find(u'=');
    if (equals == std::u16string::npos || equals == 0) return Fail("a pre-configuration line reads <key>=<value>");
    LPWSTR path = PreConfig_GetPreConfigFileName(core_.ddd());
    if (path == nullptr) return Fail("the model has no pre-configuration file name");
    const std::u16string key = line.substr(0, equals), value = line.substr(equals + 1);
    const BOOL written = WritePrivateProfileStringW(kPreconfigSection, key.c_str(), value.c_str(), path);
    GlobalFree(path);
    return written ? true : Fail("the pre-configuration file cannot be written");
  }

  // A form of the spooler, its whole area imageable (sizes in 0.1 mm).
  bool StoreForm(const std::u16string& name, long long width, long long length) {
    if (width <= 0 || length <= 0 || width > 100000 || length > 100000) return Fail("a form size is out of range");
    std::u16string formName = name;
    FORM_INFO_1W form{FORM_USER, formName.data(), {static_cast<LONG>(width * 100), static_cast<LONG>(length * 100)},
                      {0, 0, static_cast<LONG>(width * 100), static_cast<LONG>(length * 100)}};
    DWORD needed = 0;
    GetFormW(handle_, formName.data(), 1, nullptr, 0, &needed);
    const BOOL stored = needed != 0 ? SetFormW(handle_, formName.data(), 1, reinterpret_cast<LPBYTE>(&form))
                                    : AddFormW(handle_, 1, reinterpret_cast<LPBYTE>(&form));
    return stored ? true : Fail("the spooler refuses the form \"" + kvt::win::ToUtf8(name) + "\"");
  }

  bool AddForm(const std::u16string& name, long long width, long long length) {
    if (name.empty()) return Fail("a form needs a name");
    return StoreForm(name, width, length);
  }

  // A user paper as the user-paper dialog keeps it: the slot's form and its printer-data items.
  bool UserPaper(long long slot, long long width, long long length, const std::u16string& name) {
    if (slot < 1 || slot > kUsrDefPapCount) return Fail("user paper slots are 1 to 20");
    if (width > 0xFFFF || length > 0xFFFF) return Fail("a user paper size is out of range");
    WCHAR formName[34] = {};
    if (!qvLib_GetUsrDefPap_DefaultName(static_cast<WORD>(slot - 1), formName, 34)) return Fail("the slot has no form name");
    if (!StoreForm(formName, width, length)) return false;
    const auto index = static_cast<DWORD>(slot - 1);
    Argument number;
    number.isNumber = true;
    number.number = width;
    if (!SetPrinterData(kUserPaperWidth + index, number)) return false;
    number.number = length;
    if (!SetPrinterData(kUserPaperLength + index, number)) return false;
    Argument text;
    text.quoted = true;
    text.text = name;
    return SetPrinterData(kUserPaperName + index, text);
  }

  // The user's margins of a paper in the order the margin sheet shows them for portrait.
  bool Margins(const std::vector<Argument>& a) {
    LPWSTR keyBase = userkey_GetKeyBase(core_.ddd(), 0);
    if (keyBase == nullptr) return Fail("the model has no user key");
    const LONG margins[4] = {static_cast<LONG>(a[1].number), static_cast<LONG>(a[2].number), static_cast<LONG>(a[3].number),
                             static_cast<LONG>(a[4].number)};
    const int stored = PpMgn_SetUiMargin(handle_, core_.ddd(), static_cast<DWORD>(a[0].number), margins, keyBase, 1);
    GlobalFree(keyBase);
    return stored == kMgnOk ? true : Fail("the margins are not stored (" + std::to_string(stored) + ")");
  }

  // A stamp of the user with this name and text: the built-in default look, or a look of its own
  // (its colour as the stamp page's "other colour", the face, the size as the page's size item holds
  // it, bold and italic as 0 or 1).
  bool Stamp(const std::vector<Argument>& a) {
    constexpr DWORD kOtherColour = 8;  // the stamp colour list's value for a colour of the user's own
    const std::u16string& name = a[0].text;
    const std::u16string& text = a[1].text;
    if (name.empty() || name.size() > kStampNameChars || text.empty() || text.size() > kStampTextChars) {
      return Fail("a stamp has a name of 1-32 and a text of 1-64 characters");
    }
    StampInfo stamp{};
    qvStamp_GetStampInfo(handle_, u"", &stamp, TRUE, core_.ddd());
    CopyField(stamp.szName, name);
    CopyField(stamp.szText, text);
    if (a.size() > 2) {
      const long long colour = a[2].number, size = a[4].number, bold = a[5].number, italic = a[6].number;
      const std::u16string& face = a[3].text;
      if (colour < 0 || colour > 0xFFFFFF || face.empty() || face.size() >= LF_FACESIZE || size < 7 || size > 600 ||
          (bold != 0 && bold != 1) || (italic != 0 && italic != 1)) {
        return Fail("a stamp's look is a colour 0xRRGGBB, a face of 1-31 characters, a size 7-600, bold and italic 0 or 1");
      }
      stamp.dwColor = kOtherColour;
      stamp.dwFreeColor = RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
      std::fill(std::begin(stamp.lfFont.lfFaceName), std::end(stamp.lfFont.lfFaceName), u'\0');
      CopyField(stamp.lfFont.lfFaceName, face);
      stamp.lfFont.lfHeight = static_cast<LONG>(size);
      stamp.lfFont.lfWeight = bold != 0 ? FW_BOLD : FW_NORMAL;
      stamp.lfFont.lfItalic = static_cast<BYTE>(italic);
    }
    const int stored = qvStamp_Registration(handle_, &stamp, core_.ddd());
    return stored == kStampOk ? true : Fail("the stamp is not stored (" + std::to_string(stored) + ")");
  }

  // A favourite of the user, first in the list: the printer's default settings with its items set.
  bool Favourite(const std::vector<Argument>& a) {
    CdddHandle* ddd = core_.ddd();
    const LONG capacity = fav_GetCapacity(ddd);
    if (capacity <= 0) return Fail("the model has no favourites");
    std::vector<WORD> indexes(static_cast<size_t>(capacity) + 1, 0);
    if (!LoadCurrentUserUserInfo(handle_, ddd, indexes.data(), capacity)) {
      std::u16string device = printer_->name;
      if (!CreateCurrentUserBaseSel(handle_, ddd, device.c_str(), indexes.data(), capacity)) {
        return Fail("the base favourites cannot be made");
      }
    }
    std::vector<BYTE> settings = printer_->devmode;
    for (size_t i = 2; i < a.size(); ++i) {
      const size_t equals = a[i].word.find('=');
      Argument value;
      value.isNumber = true;
      value.number = std::stoll(a[i].word.substr(equals + 1), nullptr, 0);
      if (!SetItem(settings.data(), printerData_.data(), std::stoll(a[i].word.substr(0, equals), nullptr, 0), value)) return false;
    }
    const int index = CreateFavoriteIndex(indexes.data(), capacity);
    if (index <= 0) return Fail("the favourites are full");
    indexes.insert(indexes.begin(), static_cast<WORD>(index));
    indexes.resize(static_cast<size_t>(capacity) + 1);
    indexes.back() = 0;
    const DWORD flag = kFavoriteUser;
    if (!SaveCurrentUserUserInfo(handle_, ddd, indexes.data(), capacity) ||
        !SaveCurrentUserUserSel(handle_, ddd, index, reinterpret_cast<const KVTDEVMODE*>(settings.data()),
                                a[0].text.c_str(), a[1].text.c_str(), &flag)) {
      return Fail("the favourite is not stored");
    }
    return true;
  }

  // A sender of the user, first in the list.
  bool Sender(const std::vector<Argument>& a) {
    FaxSenderInfo senders[kSenderListMax] = {};
    const int stored = uiFax_RegReadStruct(kSenderKey, kSenderStem, senders + 1, kSenderListMax - 1);
    FaxSenderInfo& sender = senders[0];
    CopyField(sender.registrationName, a[0].text);
    CopyField(sender.senderName, a[1].text);
    CopyField(sender.company, a[2].text);
    CopyField(sender.telephone, a[3].text);
    CopyField(sender.faxNumber, a[4].text);
    if (!uiFax_RegWriteStruct(kSenderKey, kSenderStem, senders, stored + 1)) return Fail("the sender is not stored");
    return true;
  }

  // A cover-sheet form path, the most recent of the user's list.
  bool FaxForm(const std::u16string& path) {
    std::vector<std::u16string> forms = uiFax_RegReadStrings(kFormKey, kFormStem, kFormPathChars + 1);
    uiFormTakePath(&forms, path);
    std::vector<LPCWSTR> texts;
    for (const std::u16string& form : forms) texts.push_back(form.c_str());
    if (!uiFax_RegWriteString(kFormKey, kFormStem, texts.data(), static_cast<int>(texts.size()))) return Fail("the form is not stored");
    return true;
  }

  // "<key>[#<index>]" of the auto-configuration add-on's script: a number, or a text of 256 bytes; a
  // key without an index answers every index. The add-on stand-in is installed with the first answer.
  bool AdcAnswer(const std::string& key, const Argument& value) {
    // The sheet loads the add-on by bare name from the driver directory: answers need it there.
    if (!kvt::test::InstallModule("qvzadc")) return Fail("the auto-configuration add-on is not built");
    const std::u16string name = Utf16(key);
    HKEY script = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, Utf16(kQvzadcTestKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &script,
                        nullptr) != ERROR_SUCCESS) {
      return Fail("the add-on's answers cannot be written");
    }
    LONG written;
    if (value.quoted) {
      std::string bytes = kvt::win::ToUtf8(value.text);
      if (bytes.size() >= kQvzadcStringBytes) {
        RegCloseKey(script);
        return Fail("an answer text has at most 255 bytes");
      }
      bytes.resize(kQvzadcStringBytes, '\0');
      written = RegSetValueExW(script, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()), kQvzadcStringBytes);
    } else {
      const auto number = static_cast<DWORD>(value.number);
      written = RegSetValueExW(script, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    RegCloseKey(script);
    return written == ERROR_SUCCESS ? true : Fail("the add-on's answer cannot be written");
  }

  // A pair of the printer's TrueType substitution table, set as the device sheet's font dialog sets
  // it: the face keeps its place (or is added at the end); no device font removes the face.
  bool FontSubstitution(const std::u16string& face, const std::u16string& deviceFont) {
    if (face.empty()) return Fail("a substitution names its TrueType face");
    LPWSTR current = ttsb_CurrentTrueTypeSubstTable(handle_, 0);
    if (current == nullptr) return Fail("the printer has no substitution table to change");
    LPWSTR changed = ttsb_ModifyTrueTypeSubstTable(current, face.c_str(), deviceFont.empty() ? nullptr : deviceFont.c_str());
    GlobalFree(current);
    const bool stored = changed != nullptr && ttsb_SetTrueTypeSubstTable(handle_, 0, changed);
    if (changed != nullptr) GlobalFree(changed);
    return stored ? true : Fail("the substitution table is not stored");
  }

  // The user's favourites listed in this order ("UserIndex"), with the end mark.
  bool FavouriteOrder(const std::vector<Argument>& a) {
    std::vector<WORD> indexes;
    for (const Argument& index : a) {
      if (index.number < 0 || index.number > 0xFFFF) return Fail("a favourite index is a number from 0 to 65535");
      indexes.push_back(static_cast<WORD>(index.number));
    }
    indexes.push_back(0);
    if (!SaveCurrentUserUserInfo(handle_, core_.ddd(), indexes.data(), static_cast<LONG>(indexes.size()))) {
      return Fail("the favourites' order is not stored");
    }
    return true;
  }

  // The system's TrueType faces: these families, one regular face each.
  bool Fonts(const std::vector<Argument>& a) {
    std::vector<kvt::test::FontFace> faces;
    for (const Argument& family : a) faces.push_back({family.text, u"Regular", family.text, true});
    kvt::test::SetFontList(faces);
    return true;
  }

  kvt::print::SandboxPrinter* printer_;
  const DriverCore& core_;
  SheetMode mode_;
  std::vector<BYTE>* devmode_;
  std::vector<BYTE> printerDefault_;  // the printer's default devmode the lines set, empty when none
  std::unique_ptr<NonDevSetup> nonDev_;
  ScriptPlayer* player_;
  std::vector<BYTE> printerData_;
  bool printerDataChanged_ = false;
  int faxrecipCalls_ = 0;
  int line_ = 0;
  HANDLE handle_ = nullptr;
};

}  // namespace

bool ApplySetup(const std::vector<SetupLine>& lines, kvt::print::SandboxPrinter* printer, const DriverCore& core,
                SheetMode mode, std::vector<BYTE>* devmode, ScriptPlayer* player) {
  Setup setup(printer, core, mode, devmode, player);
  for (const SetupLine& line : lines) {
    std::printf("line %d: %s\n", line.line, line.verb.c_str());
    if (!setup.Apply(line)) return false;
  }
  return setup.Store();
}

}  // namespace kvt::ui
