/*
 * Turns a YAML description into checked picture groups, then draws each group once per ID, stages
 * the results as .ico or .bmp files and returns the resource lines that name them. LoadPictureSet
 * makes the checks WritePictures counts on: known drawing names, positive bitmap sizes and no ID
 * used twice within a kind. The folder is created at once, while the picture files only pass
 * through Stage, so the caller still has to commit them.
 */
#include "picture_set.h"

#include "layout_description.h"
#include "picture_canvas.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <yaml-cpp/yaml.h>

namespace resgen {
namespace {

// The view carries an explicit length, so zero bytes inside the binary data do not cut the file
// short.
void Write(kvt::cli::OutputFiles& out, const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (!out.Stage(path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
    throw std::runtime_error(error);
}

}  // namespace

std::vector<PictureGroup> LoadPictureSet(const std::string& path) {
  return ReadingDescription(path, [&] {
    const YAML::Node root = YAML::Load(ReadDescriptionFile(path));
    std::vector<PictureGroup> groups;
    std::set<uint32_t> icons, bitmaps;
    for (const char* kind : {"icons", "bitmaps"}) {
      for (const YAML::Node& node : root[kind]) {
        PictureGroup group;
        group.icon = std::string(kind) == "icons";
        for (const YAML::Node& id : node["ids"]) {
          // An entry is one ID or a pair with both ends included: [5, 7] gives 5, 6 and 7, a plain
          // 5 gives only itself.
          const uint32_t first = id.IsSequence() ? id[0].as<uint32_t>() : id.as<uint32_t>();
          const uint32_t last = id.IsSequence() ? id[1].as<uint32_t>() : first;
          if (first == 0 || last < first) throw DescriptionError(std::string(kind) + ": bad ID range at " + std::to_string(first));
          for (uint32_t i = first; i <= last; ++i) {
            // Icons and bitmaps keep separate sets, so icon 5 and bitmap 5 may both exist, while
            // overlapping ranges of one kind are refused.
            if (!(group.icon ? icons : bitmaps).insert(i).second) throw DescriptionError(std::string(kind) + ": " + std::to_string(i) + " twice");
            group.ids.push_back(i);
          }
        }
        if (group.ids.empty()) throw DescriptionError(std::string(kind) + ": an entry without IDs");
        const std::string where = std::string(kind) + " " + std::to_string(group.ids.front());
        group.draw = node["draw"] ? node["draw"].as<std::string>() : "";
        if (!(group.icon ? IsKnownIconDrawing(group.draw) : IsKnownBitmapDrawing(group.draw)))
          throw DescriptionError(where + ": unknown drawing \"" + group.draw + "\"");
        // Whatever other keys the entry has go to the drawing code as text. "ids" and "size" must
        // be left out because a YAML sequence does not convert to a string.
        for (const auto& fact : node) {
          const std::string key = fact.first.as<std::string>();
          if (key != "ids" && key != "draw" && key != "size") group.facts[key] = fact.second.as<std::string>();
        }
        if (!group.icon) {
          if (!node["size"]) throw DescriptionError(where + ": a bitmap without a size");
          group.width = node["size"][0].as<int>();
          group.height = node["size"][1].as<int>();
          if (group.width <= 0 || group.height <= 0) throw DescriptionError(where + ": a bitmap without a size");
        }
        groups.push_back(std::move(group));
      }
    }
    return groups;
  });
}

std::string WritePictures(const std::vector<PictureGroup>& groups, const std::string& folder, kvt::cli::OutputFiles& out) {
  std::filesystem::create_directories(folder);
  std::ostringstream rc;
  rc << "/* Made by tools/resgen from pictures.yaml. */\n";
  for (const PictureGroup& group : groups) {
    for (uint32_t id : group.ids) {
      const std::filesystem::path path = std::filesystem::path(folder) / ((group.icon ? "icon_" : "bitmap_") + std::to_string(id) + (group.icon ? ".ico" : ".bmp"));
      try {
        // The 16-pixel image comes first because IconFile expects the largest last.
        Write(out, path, group.icon ? IconFile({DrawIconArt(group.draw, group.facts, 16), DrawIconArt(group.draw, group.facts, 32)})
                                    : DrawBitmapArt(group.draw, group.facts, group.width, group.height).BitmapFile());
      } catch (const DescriptionError& e) {
        // One group can cover many IDs, so the message gains the kind and ID of the picture that
        // failed.
        throw DescriptionError((group.icon ? "icon " : "bitmap ") + std::to_string(id) + ": " + e.what());
      }
      rc << id << (group.icon ? " ICON \"" : " BITMAP \"") << path.string() << "\"\n";
    }
  }
  return rc.str();
}

}  // namespace resgen
