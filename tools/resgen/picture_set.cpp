#include "picture_set.h"

#include "layout_description.h"
#include "picture_canvas.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <yaml-cpp/yaml.h>

namespace resgen {
namespace {

void Write(kvt::cli::OutputFiles& out, const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (!out.Stage(path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
    throw std::runtime_error(error);
}

PictureCanvas IconImage(uint32_t id, int size) {
  PictureCanvas c(size, size, Magenta);
  const Colour marks[] = {Red, Green, Blue, Cyan, Yellow, DarkGrey};
  c.Fill(1, 1, size - 2, size - 2, White);
  c.Frame(1, 1, size - 2, size - 2, Black);
  c.Fill(3, 3, size - 6, size / 4, marks[id % 6]);
  if (size >= 32) c.Text(2, size - 9, std::to_string(id));
  return c;
}

PictureCanvas Bitmap(const PictureGroup& group, uint32_t id) {
  PictureCanvas c(group.width, group.height, White);
  if (group.ramp) {
    // The pixels use only the colour-table ranges the colour adjustment rewrites: photographs in
    // the upper part, then a band of text and a band of graphics.
    c.UseColourRamp();
    const int photoRows = group.height * 5 / 8, textRows = group.height * 3 / 16;
    for (int y = 0; y < group.height; ++y) {
      for (int x = 0; x < group.width; ++x) {
        int index = kRampPhotographs.first + (x + y) * (kRampPhotographs.size() - 1) / (group.width + photoRows - 2);
        if (y >= photoRows + textRows) {
          index = kRampGraphics.first + x * kRampGraphics.size() / group.width;
        } else if (y >= photoRows) {
          index = kRampText.first + x * kRampText.size() / group.width;
        }
        c.Set(x, y, static_cast<uint8_t>(index));
      }
    }
  } else if (group.pattern) {
    for (int y = 0; y < group.height; ++y)
      for (int x = 0; x < group.width; ++x) c.Fill(x, y, 1, 1, (x + y) % 2 == 0 ? LightGrey : White);
  } else {
    c.Frame(0, 0, group.width, group.height, Black);
    c.Fill(2, 2, group.width - 4, group.height / 3, group.grey ? (id % 2 == 0 ? Grey : LightGrey)
                                                               : (id % 2 == 0 ? Cyan : LightGrey));
    c.Text(2, group.height - 9, std::to_string(id));
  }
  return c;
}

}  // namespace

std::vector<PictureGroup> LoadPictureSet(const std::string& path) {
  const YAML::Node root = YAML::LoadFile(path);
  std::vector<PictureGroup> groups;
  std::set<uint32_t> icons, bitmaps;
  for (const char* kind : {"icons", "bitmaps"}) {
    for (const YAML::Node& node : root[kind]) {
      PictureGroup group;
      group.icon = std::string(kind) == "icons";
      for (const YAML::Node& id : node["ids"]) {
        const uint32_t first = id.IsSequence() ? id[0].as<uint32_t>() : id.as<uint32_t>();
        const uint32_t last = id.IsSequence() ? id[1].as<uint32_t>() : first;
        if (first == 0 || last < first) throw DescriptionError(std::string(kind) + ": bad ID range at " + std::to_string(first));
        for (uint32_t i = first; i <= last; ++i) {
          if (!(group.icon ? icons : bitmaps).insert(i).second) throw DescriptionError(std::string(kind) + ": " + std::to_string(i) + " twice");
          group.ids.push_back(i);
        }
      }
      if (!group.icon) {
        group.width = node["size"][0].as<int>();
        group.height = node["size"][1].as<int>();
        group.ramp = node["ramp"] && node["ramp"].as<bool>();
        group.pattern = node["pattern"] && node["pattern"].as<bool>();
        group.grey = node["grey"] && node["grey"].as<bool>();
        if (group.width <= 0 || group.height <= 0) throw DescriptionError("bitmaps: a group without a size");
      }
      groups.push_back(std::move(group));
    }
  }
  return groups;
}

std::string WritePictures(const std::vector<PictureGroup>& groups, const std::string& folder, kvt::cli::OutputFiles& out) {
  std::filesystem::create_directories(folder);
  std::ostringstream rc;
  rc << "/* Made by tools/resgen from pictures.yaml. */\n";
  for (const PictureGroup& group : groups) {
    for (uint32_t id : group.ids) {
      const std::filesystem::path path = std::filesystem::path(folder) / ((group.icon ? "icon_" : "bitmap_") + std::to_string(id) + (group.icon ? ".ico" : ".bmp"));
      Write(out, path, group.icon ? IconFile({IconImage(id, 16), IconImage(id, 32)}) : Bitmap(group, id).BitmapFile());
      rc << id << (group.icon ? " ICON \"" : " BITMAP \"") << path.string() << "\"\n";
    }
  }
  return rc.str();
}

}  // namespace resgen
