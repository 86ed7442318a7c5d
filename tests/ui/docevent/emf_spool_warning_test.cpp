// The warning a form-registering job gets when it is spooled as EMF to a shared network printer.
#include <gtest/gtest.h>

#include <algorithm>

#include "docevent_dc_fixture.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/spool/spooler.h"
#include "platform/user/msgbox.h"

namespace kvt::test {
namespace {

constexpr int kDisableFormFile = 0x502B;
// Both bits together: the "shared only" row sets just one of them and expects no box.
constexpr DWORD kSharedNetwork = PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK;

// The box is expected only when EMF spooling, both attribute bits and item 0x0150 at 1 coincide;
// the first four rows each lack at least one of these, the last two differ only in the answer.
TEST_F(DocumentEventDcTest, FormJobsSpooledAsEmfToASharedNetworkPrinterAreWarned) {
  struct Case {
    const char* what;
    bool emf;
    DWORD attributes;
    int formRegistration;
    int answer;  // 0: no box expected
    bool started;
  } cases[] = {
      {"local printer", true, 0, 1, 0, true},
      {"shared only", true, PRINTER_ATTRIBUTE_SHARED, 1, 0, true},
      {"no form", true, kSharedNetwork, 0, 0, true},
      {"not spooled as EMF", false, kSharedNetwork, 1, 0, true},
      {"warned, OK", true, kSharedNetwork, 1, IDOK, true},
      {"warned, Cancel", true, kSharedNetwork, 1, IDCANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Boxes are counted per row: Cancel expects 1 although the OK row before it showed one too.
    ResetMessageBoxes();
    // Scripted before Print, because the box comes up while the document starts.
    if (c.answer != 0) ScriptMessageBoxAnswers({c.answer});
    DcJob job;
    job.settings = {Item(0x0150, c.formRegistration)};
    job.emfSpooling = c.emf;
    job.attributes = c.attributes;
    job.abortAfterStart = true;
    std::string error;
    // Cancel makes Print return false, yet the events recorded up to then are still examined
    // below.
    EXPECT_EQ(Print({}, job, &error), c.started) << error;
    const auto boxes = ShownMessageBoxes();
    // Fatal on mismatch, since boxes[0] is read next.
    ASSERT_EQ(boxes.size(), c.answer != 0 ? 1u : 0u);
    const std::vector<int> post = CodesOf(DOCUMENTEVENT_STARTDOCPOST);
    if (c.answer == IDOK) {
      EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
      EXPECT_EQ(boxes[0].caption, u"Ormix MF C4500");
      EXPECT_NE(boxes[0].text.find(u"shared"), std::u16string::npos);
      EXPECT_EQ(std::count(post.begin(), post.end(), kDisableFormFile), 1) << "the device keeps no form file";
    } else if (c.answer == IDCANCEL) {
      // Comparing the whole list makes any escape besides 0x502A fail the row.
      EXPECT_EQ(post, std::vector<int>{0x502A}) << "nothing of the job is sent";
    } else {
      EXPECT_EQ(std::count(post.begin(), post.end(), kDisableFormFile), 0);
    }
  }
}

}  // namespace
}  // namespace kvt::test
