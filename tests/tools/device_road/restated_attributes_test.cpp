// Every job of data/jobs end to end: a state object (transform, line and fill settings, colours,
// font, glyph state) reaches the device again only when it changes, except where a page or a stored
// page placed on the sheet starts over.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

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
  const std::string text(bytes.begin(), bytes.end());
  size_t at = text.find("EA");
  while (at < bytes.size()) {
    dump::DeviceObject object;
    if (!dump::ReadDeviceObject(bytes.data(), bytes.size(), at, &object)) break;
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
  std::vector<std::string> jobs;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KVT_SOURCE_DIR) + "/data/jobs"))
    if (entry.path().extension() == ".job") jobs.push_back(entry.path().filename().string());
  ASSERT_FALSE(jobs.empty());
  for (const std::string& name : jobs) {
    SCOPED_TRACE(name);
    const auto stream = Stream(name);
    const DeviceOutput device = SpoolToDevice(job_.printerName, job_.documentName, stream);
    ASSERT_TRUE(device.ok) << device.error;
    EXPECT_EQ(RestatedObjects(device.bytes), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kvt::print
