// The feed orientation of a paper in a tray, read from the sample colour model's device description.
#include <gtest/gtest.h>

#include "core/handle/cddd_handle.h"
#include "renderjob/road/job_fixture.h"
#include "winnt4.0/render/geometry/image_rotation.h"

namespace kvt::test {
namespace {

class FeedOrientationTest : public JobRoadTest {};

TEST_F(FeedOrientationTest, AcceptableFeedOfThePaperInTheTray) {
  CdddHandle* ddd = pdev()->ddd;
  ASSERT_NE(ddd, nullptr);
  struct Case {
    WORD tray;
    WORD paper;
    DWORD feedable;
  };
  const Case cases[] = {
      {4, 9, 1},    // the bypass tray's first paper
      {4, 8, 2},    // its second
      {4, 1, 0},    // a paper without a feed value
      {257, 8, 0},  // a tray that does not list the paper
      {99, 9, 0},   // no such tray
  };
  for (const Case& c : cases)
    EXPECT_EQ(render::_ddd_getFeedableOrientation(ddd->main, ddd->linked, c.tray, c.paper), c.feedable)
        << c.tray << "/" << c.paper;
  // A3 from the bypass tray feeds in direction 2: a portrait page there is turned.
  render::RotationQuestion a3{0, 8, 4, 0, 0, 1, 0, {0, 0}};
  EXPECT_TRUE(render::JudgeImageRotation(pdev(), &a3));
}

}  // namespace
}  // namespace kvt::test
