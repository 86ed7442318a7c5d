// The set-up lines that fill the stores a sheet loads its non-device data from, before it opens:
//   nondev printer|file <item> <value>           an item of the non-device data (0x0702-0x0745)
//   nondev-destination printer|file "<number>" "<name>" "<company>"   a fax destination kept with them
//   nondev-settings printer|file "<hex>"         the hidden-mark add-on's settings block kept with them
//   fax-send-list "<number>" "<name>" "<company>"  a destination of the printer's own list ("FaxSendList")
// "printer" is the printer data ("N_Dev", "ZPKInfo"), where the printing defaults keep them; "file"
// a document-property file, as an application's sheet leaves it: a driver temporary file whose path
// the devmode the sheet starts from carries (item 0x176, with 0x1B7 set to 1). Each store starts
// from the model's defaults, whatever an earlier run left.
#pragma once

#include "nondev_stores.h"
#include "ui_script.h"

#include <map>
#include <string>
#include <vector>

namespace kvt::ui {

class NonDevSetup {
 public:
  // printer: a handle with the right to change the printer; defaultDevmode: the printer's default
  // devmode, long form, the frame the items are written in.
  NonDevSetup(HANDLE printer, CdddHandle* ddd, const std::vector<BYTE>& defaultDevmode, const std::vector<BYTE>& printerData);

  static bool Handles(const std::string& verb);
  // False with the reason when the line cannot be applied.
  bool Apply(const SetupLine& line, std::string* why);
  // Writes the stores the lines changed; a file's path goes into *devmode (made from the printer's
  // default devmode when empty). False with the line that filled the store and the reason.
  bool Store(std::vector<BYTE>* devmode, int* line, std::string* why);

 private:
  struct Filled {
    int line = 0;  // the first line that filled it
    NonDevStore store;
  };
  Filled* StoreAt(NonDevPlace place, int line, std::string* why);

  HANDLE printer_;
  CdddHandle* ddd_;
  std::vector<BYTE> frame_;
  std::vector<BYTE> printerData_;
  std::map<NonDevPlace, Filled> stores_;
  int sendListLine_ = 0;
  std::vector<FaxAddressData> sendList_;
};

}  // namespace kvt::ui
