// Every job of data/jobs end to end: a state object (transform, line and fill settings, colours,
// font, glyph state) reaches the device again only when it changes, except where a page or a stored
// page placed on the sheet starts over.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "device_decode.h"
#include "device_objects.h"
#include "device_road_fixture.h"

namespace kvt::print {
namespace {

constexpr uint16_t Code(char a, char b) { return static_cast<uint16_t>(a << 8 | static_cast<uint8_t>(b)); }

// The kind of state an object sets, by its code; colours and patterns also by their target. Empty for
// objects that set no state.
std::string StateKind(const dump::DeviceObject& object) {
  static const std::map<uint16_t, std::string> kinds = {
      {Code('A', 'A'), "transform"}, {Code('A', 'a'), "transform"},   {Code('A', 'D'), "line width"},
      {Code('A', 'd'), "line width"}, {Code('A', 'E'), "line cap"},   {Code('A', 'F'), "line join"},
      {Code('A', 'G'), "miter"},      {Code('A', 'g'), "miter"},      {Code('A', 'H'), "line style"},
      {Code('A', 'h'), "line style"}, {Code('A', 'J'), "fill mode"},  {Code('A', 'K'), "draw mode"},
      {Code('A', 'L'), "raster op"},  {Code('D', 'A'), "font"},       {Code('D', 'B'), "font scale"},
      {Code('D', 'b'), "font scale"}, {Code('D', 'H'), "glyph load"}, {Code('D', 'L'), "glyph load"},
      {Code('D', 'J'), "glyph move"}, {Code('D', 'N'), "glyph move"}, {Code('A', 'M'), "colour"},
      {Code('A', 'N'), "colour"},     {Code('A', 'O'), "colour"},     {Code('A', 'P'), "colour"},
      {Code('A', 'n'), "colour"},     {Code('A', 'o'), "colour"},     {Code('A', 'p'), "colour"},
      {Code('A', 'Q'), "background"}};
  const auto kind = kinds.find(object.code);
  if (kind == kinds.end()) return {};
  std::smatch target;
  if (kind->second == "colour" || kind->second == "background") {
    std::regex_search(object.text, target, std::regex("target=\\d+"));
    return kind->second + " " + target.str();
  }
  return kind->second;
}

// Where each page's state objects repeat one already in force: "offset: object". A page start empties
// what is in force; so does a stored page placed on the sheet after another (its physical page end is
// followed by its own page's start timing text).
std::vector<std::string> RestatedObjects(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> restated;
  std::map<std::string, std::string> inForce;
  bool afterPhysicalEnd = false;
  // The objects begin after the two version lines; an object that cannot be read ends the check as a
  // finding, so a job is never passed on objects that were not looked at.
  const std::string text(bytes.begin(), bytes.end());
  const size_t version = text.find("%QVKVT-");
  const size_t firstEnd = version == std::string::npos ? version : text.find('\n', version);
  const size_t secondEnd = firstEnd == std::string::npos ? firstEnd : text.find('\n', firstEnd + 1);
  if (secondEnd == std::string::npos) return {"no version lines before the objects"};
  for (size_t at = secondEnd + 1;;) {
    dump::DeviceObject object;
    if (!dump::ReadDeviceObject(bytes.data(), bytes.size(), at, &object)) {
      restated.push_back(std::to_string(at) + ": unreadable object: " + object.text);
      break;
    }
    const bool timing = object.code == Code('E', 'P');
    if (object.code == Code('E', 'c') ||
        (timing && afterPhysicalEnd && object.text.find("StartPage") != std::string::npos)) {
      inForce.clear();
      afterPhysicalEnd = false;
    }
    if (timing && object.text.find("EndPage of Physical") != std::string::npos) afterPhysicalEnd = true;
    const std::string kind = StateKind(object);
    if (!kind.empty()) {
      const std::string value = object.name + " " + object.text;
      if (inForce[kind] == value) restated.push_back(std::to_string(at) + ": " + value);
      inForce[kind] = value;
    }
    at += object.size;
    if (object.code == Code('E', 'B')) break;
  }
  return restated;
}

TEST_F(DeviceRoadTest, NoJobRestatesAnUnchangedAttributeOnAPage) {
  const std::vector<std::string> jobs = SampleJobNames();
  ASSERT_FALSE(jobs.empty());
  for (const std::string& name : jobs) {
    SCOPED_TRACE(name);
    const auto stream = Stream(name);
    const DeviceOutput device = SpoolToDevice(job_.printerName, job_.documentName, stream);
    ASSERT_TRUE(device.ok) << device.error;
    // Every device job of the run: a fax sends one to each destination, a stored form goes again first.
    std::vector<std::vector<uint8_t>> deviceJobs = interfaceJobs_;
    deviceJobs.push_back(device.bytes);
    deviceJobs.insert(deviceJobs.end(), device.moreJobs.begin(), device.moreJobs.end());
    for (size_t i = 0; i < deviceJobs.size(); ++i) {
      SCOPED_TRACE("device job " + std::to_string(i + 1));
      const std::vector<uint8_t>& bytes = deviceJobs[i];
      for (const auto& issue : dump::DecodeDeviceOutput(bytes.data(), bytes.size(), nullptr))
        ADD_FAILURE() << "decoded at " << issue.offset << ": " << issue.message;
      EXPECT_EQ(RestatedObjects(bytes), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace kvt::print
