// The row-by-row walk of a sheet, played by the machine: for every row of a page's table (and of the
// child dialogs its buttons open) the control must exist, show its item's value, be enabled unless its
// item is dimmed, take a change as a user makes it and keep it in the window's settings; OK must hand
// the settings on. Every state the walk brings a window into must pass kvtui's layout checks. What
// does not hold is written down as a finding that names the row.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/handle/cddd_handle.h"
#include "framework/ui_description.h"
#include "framework/window_list.h"
#include "platform/win/types.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace walk {

// A setting as the window's current copy holds it.
struct Value {
  bool text = false;
  ULONG_PTR number = 0;
  std::u16string string;
  bool operator==(const Value& other) const = default;
};

// A state of a window that a user brings about with one step on its controls (sheet_walker.cpp).
struct OtherState;

class SheetWalker {
 public:
  SheetWalker(HANDLE printer, CdddHandle* ddd, UiBuild build);

  // Walks the page the sheet shows (the window record of that page), its child dialogs included.
  void WalkPage(HWND sheet, const UiWndInfo& page, const std::string& where);
  // After OK: the settings the sheet handed on (a devmode, the stored printer data; null for none)
  // must hold what the page's copy held at the end.
  void CheckHandedOn(const void* devmode, const void* printerData, const std::string& where);

  // "<where> <control>: <what>" for every fault, in the order found.
  const std::vector<std::string>& findings() const { return findings_; }
  // The dialog numbers of the windows walked.
  const std::set<LONG>& walked() const { return walkedDialogs_; }
  // A row the walk could not work in any state it brought its window into.
  struct Skipped {
    std::string row;  // "<where> <control> disabled|hidden"
    LONG dialogNo;
    LONG controlId;
  };
  const std::vector<Skipped>& skipped() const { return skipped_; }
  // The rows worked, as {dialog number, control}.
  const std::set<std::pair<LONG, LONG>>& worked() const { return worked_; }
  // The root page records of the build, in no particular order.
  static std::vector<const UiWndInfo*> RootWindows();

 private:
  void WalkWindow(HWND window, const UiWndInfo& info, const std::string& where, int depth);
  // False when the row's control is there but hidden or disabled for the user.
  bool WalkRow(HWND window, LONG dialogNo, const UiControlTbl& row, const std::string& where, int depth);
  // Brings the window into another state a user meets, as the user does; false when it cannot.
  bool BringState(HWND window, const OtherState& state, const std::string& where);
  void WalkButton(HWND window, HWND control, const std::string& where, int depth);
  void WalkChild(HWND child, const std::string& where, int depth);
  void CheckShown(HWND window, HWND control, const UiControlTbl& row, const std::string& where);
  bool Change(HWND window, HWND control, const UiControlTbl& row, const std::string& where);
  // The record of a window of this build made from the dialog's template, or null.
  const UiWndInfo* RecordOf(HWND dialog) const;
  bool Read(HWND window, DDMID id, Value* value) const;
  std::vector<DDMID> Items(const UiControlTbl& row) const;
  void Find(const std::string& where, const std::string& what) { findings_.push_back(where + ": " + what); }
  // The layout faults of the window's dialog or sheet as it now looks, each told once, and the radio
  // groups of the window's rows that show none of the choices their item holds.
  void CheckLayout(HWND window, const std::string& where);
  void CheckRadioGroups(HWND window, const UiWndInfo& info, const std::string& where);

  HANDLE printer_;
  CdddHandle* ddd_;
  UiBuild build_;
  std::map<LONG, const UiWndInfo*> records_;  // dialog number -> record
  std::map<DDMID, Value> lastValues_;         // the items changed on the page, as left
  std::set<LONG> walkedDialogs_;
  std::vector<std::string> findings_;
  std::vector<Skipped> skipped_;
  std::set<std::pair<LONG, LONG>> worked_;
  std::set<std::string> layoutFaults_;  // told so far
  std::map<HWND, const UiWndInfo*> windowRecords_;  // the records of the windows being walked
  HWND page_ = nullptr;
};

}  // namespace walk
