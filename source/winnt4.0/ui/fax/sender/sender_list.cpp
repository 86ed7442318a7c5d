/*
 * Works out what a sender combo and its buttons should show from the values passed in, without
 * touching a window or the registry. uiSenderListPlan merges the stored senders with the devmode's
 * current one and returns a plan whose selection, flags and message number tell the caller what to
 * change.
 */
#include "fax/sender/sender_list.h"

#include "platform/win/win32.h"

#include <string_view>

namespace {

constexpr UINT kMsgChosenSenderGone = 5044;
constexpr UINT kMsgSenderAdded = 5025;
constexpr UINT kMsgSenderListFull = 5026;

// Edit (4321), Delete (4318), Register (4320), New (4319) and the edit mask of each state.
constexpr SenderButtons kStates[] = {
    {FALSE, FALSE, FALSE, TRUE, 0x20}, {TRUE, TRUE, FALSE, TRUE, 0x20},  {FALSE, FALSE, TRUE, TRUE, 0xFF},
    {TRUE, TRUE, FALSE, TRUE, 0x20},   {FALSE, FALSE, TRUE, TRUE, 0x3F}, {FALSE, FALSE, FALSE, TRUE, 0x20},
};
constexpr SenderButtons kNoPermission = {FALSE, FALSE, FALSE, FALSE, 0x20};

// The length is found by scanning for the null, not from N, so the field must be terminated;
// characters after the null never count in a comparison.
template <size_t N>
std::u16string_view Text(const WCHAR (&field)[N]) {
  return std::u16string_view(field, std::char_traits<char16_t>::length(field));
}

}  // namespace

SenderButtons uiSenderButtonsOf(int state, BOOL permission) {
  if (!permission || state < 0 || state >= static_cast<int>(std::size(kStates))) return kNoPermission;
  return kStates[state];
}

int uiCompSenderInfo(const FaxSenderInfo& a, const FaxSenderInfo& b) {
  return Text(a.registrationName) == Text(b.registrationName) && Text(a.senderName) == Text(b.senderName) &&
                 Text(a.company) == Text(b.company) && Text(a.telephone) == Text(b.telephone) &&
                 Text(a.faxNumber) == Text(b.faxNumber)
             ? 0
             : 1;
}

SenderListPlan uiSenderListPlan(const std::vector<FaxSenderInfo>& stored, const FaxSenderInfo& current, int mode) {
  SenderListPlan plan;
  plan.lines.assign(stored.begin(), stored.begin() + std::min<size_t>(stored.size(), kSenderListMax));
  const int none = static_cast<int>(plan.lines.size());
  const std::u16string_view wanted = Text(current.registrationName);
  for (size_t i = 0; i < plan.lines.size(); ++i) {
    // An empty name never matches, so a stored record without a name cannot become the chosen one.
    if (Text(plan.lines[i].registrationName) != wanted || wanted.empty()) continue;
    plan.selected = static_cast<int>(i);
    if (mode == 0) {
      // The copy is needed because erase shifts the elements. Senders A, B, C with C wanted become
      // C, A, B, and index 0 is selected.
      const FaxSenderInfo chosen = plan.lines[i];
      plan.lines.erase(plan.lines.begin() + static_cast<std::ptrdiff_t>(i));
      plan.lines.insert(plan.lines.begin(), chosen);
      plan.selected = 0;
    }
    // Indexed by selected, not i, since mode 0 has moved the record. Where the two differ, the
    // stored record wins over the devmode's.
    plan.itemsTakeSelected = uiCompSenderInfo(plan.lines[static_cast<size_t>(plan.selected)], current) != 0;
    plan.result = mode == 0 ? 1 : 0;
    return plan;
  }
  plan.selected = none;
  if (mode != 0) {
    plan.clearItems = TRUE;
    if (!wanted.empty()) plan.message = kMsgChosenSenderGone;
    return plan;
  }
  if (wanted.empty()) {
    plan.clearItems = TRUE;
    return plan;
  }
  // Nine stored senders leave room for the new one; with ten it is not added and the devmode's
  // sender is cleared.
  if (plan.lines.size() < kSenderListMax) {
    plan.lines.insert(plan.lines.begin(), current);
    plan.selected = 0;
    plan.message = kMsgSenderAdded;
    plan.result = 1;
    return plan;
  }
  plan.clearItems = TRUE;
  plan.message = kMsgSenderListFull;
  return plan;
}

int uiSenderFindName(const std::vector<FaxSenderInfo>& lines, LPCWSTR name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Ignores case, while uiSenderListPlan matches exactly: "smith" finds "Smith" here but not
    // there.
    if (lstrcmpiW(lines[i].registrationName, name) == 0) return static_cast<int>(i);
  }
  return -1;
}
