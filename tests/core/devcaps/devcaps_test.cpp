/*
 * Compares the answers of DeviceCapabilitiesCom with the YAML sources the sample models come from,
 * so expected counts, names and sizes are read from the source and not repeated here. The YAML
 * helpers follow references from an item to its choices and, for papers, on to the paper and its
 * size. Each test first adds a printer and opens a model, then asks through Ask, which passes the
 * fixture's devmode and printer data along. The devmode must hold its defaults before the
 * capabilities are asked, since the bins and the field mask depend on it. One test leaves out
 * printer, devmode and device description to show which answers remain.
 */
#include "core/devcaps/devcaps.h"

#include "constraint_fixture.h"
#include "core/fields/cdm_handlers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// Pairs the data file that AddPrinter and OpenModel take with the base name of the YAML source
// describing the same model.
struct ModelCase {
  const char16_t* dataFile;
  const char* source;
};
const ModelCase kModels[] = {{kvt::test::kColorModel, "ormix_mf_c4500"}, {kvt::test::kMonoModel, "ormix_p_m2200"}};

YAML::Node Source(const char* name) {
  return YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/" + name + ".yaml");
}

// A linear search in which the first entry with the id wins; when none has it the result is a null
// node, not an error.
YAML::Node ById(const YAML::Node& list, int id) {
  for (const YAML::Node& r : list) {
    if (r["id"].as<int>() == id) return r;
  }
  return YAML::Node();
}

// One paper as the source states it; width and length keep the source's order and unit.
struct SourcePaper {
  std::string name;
  LONG width, length;
  bool user;
};

// The papers of item 0x0008 as the model source states them, in choice order.
std::vector<SourcePaper> PapersOf(const YAML::Node& source) {
  std::vector<SourcePaper> out;
  const YAML::Node item = ById(source["document_items"], 0x0008);
  for (const YAML::Node& n : item["select_items"]) {
    // Here the number from select_items is a position counted from 1, so 5 reads element 4, while
    // ChoicesOf looks the same list up by id. The two agree only as long as the ids run 1, 2, 3 in
    // list order.
    const YAML::Node choice = source["document_option_items"][n.as<int>() - 1];
    const int paperId = choice["ref_id"].as<int>();
    // A choice holds only a reference: ref_id leads to the paper, whose paper_size leads to the
    // entry with the dimensions. Ids of 256 and above mark the user papers, which the test treats
    // differently.
    const YAML::Node paper = ById(source["papers"], paperId);
    const YAML::Node size = ById(source["sizes"], paper["paper_size"].as<int>());
    out.push_back({choice["name"].as<std::string>(), size["lower"][0].as<LONG>(), size["lower"][1].as<LONG>(),
                   paperId >= 256});
  }
  return out;
}

// Widens byte by byte, which is right for ASCII names only; a multi-byte UTF-8 character would
// become several wrong units.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

struct SourceChoice {
  std::string name;
  unsigned long value;
};

// The choices of an item as the model source states them, in choice order.
std::vector<SourceChoice> ChoicesOf(const YAML::Node& source, int item) {
  std::vector<SourceChoice> out;
  for (const YAML::Node& n : ById(source["document_items"], item)["select_items"]) {
    const YAML::Node choice = ById(source["document_option_items"], n.as<int>());
    out.push_back({choice["name"].as<std::string>(), choice["value"]["value"].as<unsigned long>()});
  }
  return out;
}

class DevcapsTest : public constraint_test::ConstraintTest {
 protected:
  // The device description comes before the availability mask here, the reverse of
  // DeviceCapabilitiesCom's own order, so that callers can leave the mask at its default.
  LONG Ask(HANDLE printer, WORD index, void* out, CdddHandle* ddd, DWORD available = kCapHasAll) {
    return DeviceCapabilitiesCom(printer, index, out, available, dm(), pd(), ddd);
  }
};

TEST_F(DevcapsTest, BothSampleModelsAnswerEveryIndexFromTheirSource) {
  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.source);
    const YAML::Node source = Source(m.source);
    HANDLE printer = AddPrinter(std::u16string(u"Caps ") + m.dataFile, m.dataFile);
    CdddHandle* ddd = OpenModel(m.dataFile);
    ASSERT_NE(ddd, nullptr);
    // Without the defaults the devmode would hold no settled values for the rules that decide
    // which choices are offered.
    ASSERT_TRUE(cdm_SetDefaultDevmode(ddd, dm(), pd(), u"Caps"));
    const std::vector<SourcePaper> papers = PapersOf(source);
    const auto count = static_cast<LONG>(papers.size());

    // A null buffer asks for the count alone; the calls below pass buffers and must return the
    // same count.
    EXPECT_EQ(Ask(printer, DC_PAPERS, nullptr, ddd), count);
    std::vector<WORD> forms(papers.size());
    // Each paper takes two LONGs, width then length, so paper i sits at 2i and 2i + 1. Names are
    // records of fixed length, paper i starting at i * kCapPaperNameChars.
    std::vector<LONG> sizes(papers.size() * 2);
    std::vector<WCHAR> names(papers.size() * kCapPaperNameChars);
    ASSERT_EQ(Ask(printer, DC_PAPERS, forms.data(), ddd), count);
    ASSERT_EQ(Ask(printer, DC_PAPERSIZE, sizes.data(), ddd), count);
    ASSERT_EQ(Ask(printer, DC_PAPERNAMES, names.data(), ddd), count);
    // The extremes are gathered from the expected sizes, zeros of user papers included. With one
    // paper of 2100 by 2970 and one user paper the minimum is 0 by 0 and the maximum 2100 by 2970.
    LONG minW = 0x7FFF, minL = 0x7FFF, maxW = 0, maxL = 0;
    for (size_t i = 0; i < papers.size(); ++i) {
      const SourcePaper& p = papers[i];
      // User papers take their size from a form of their name; the forms database has none.
      const LONG w = p.user ? 0 : p.width, l = p.user ? 0 : p.length;
      EXPECT_EQ(sizes[2 * i], w) << p.name;
      EXPECT_EQ(sizes[2 * i + 1], l) << p.name;
      // A user paper has form number 0; its name is left uncompared, as the source name is not
      // claimed to be what the driver answers.
      if (p.user) {
        EXPECT_EQ(forms[i], 0) << p.name;
      } else {
        EXPECT_EQ(std::u16string(&names[i * kCapPaperNameChars]), Wide(p.name));
        EXPECT_NE(forms[i], 0) << p.name;
      }
      minW = std::min(minW, w), minL = std::min(minL, l), maxW = std::max(maxW, w), maxL = std::max(maxL, l);
    }
    // Both extents come packed in one LONG, length in the high word and width in the low: 2970 *
    // 65536 + 2100 = 194644020.
    EXPECT_EQ(Ask(printer, DC_MINEXTENT, nullptr, ddd), minL * 65536 + minW);
    EXPECT_EQ(Ask(printer, DC_MAXEXTENT, nullptr, ddd), maxL * 65536 + maxW);

    // Bins are the default source's choices (all offered at the defaults); resolutions the print
    // qualities' values split into their two halves.
    const std::vector<SourceChoice> sources = ChoicesOf(source, 0x000D);
    const auto binCount = static_cast<LONG>(sources.size());
    std::vector<WORD> bins(sources.size());
    std::vector<WCHAR> binNames(sources.size() * kCapBinNameChars);
    ASSERT_EQ(Ask(printer, DC_BINS, bins.data(), ddd), binCount);
    ASSERT_EQ(Ask(printer, DC_BINNAMES, binNames.data(), ddd), binCount);
    for (size_t i = 0; i < sources.size(); ++i) {
      EXPECT_EQ(bins[i], static_cast<WORD>(sources[i].value)) << sources[i].name;
      EXPECT_EQ(std::u16string(&binNames[i * kCapBinNameChars]), Wide(sources[i].name));
    }
    const std::vector<SourceChoice> qualities = ChoicesOf(source, 0x000E);
    std::vector<LONG> pairs(qualities.size() * 2);
    ASSERT_EQ(Ask(printer, DC_ENUMRESOLUTIONS, pairs.data(), ddd), static_cast<LONG>(qualities.size()));
    for (size_t i = 0; i < qualities.size(); ++i) {
      // The low half comes first in the pair, so a value of 0x02580258 would be answered as 600
      // and 600.
      EXPECT_EQ(pairs[2 * i], static_cast<LONG>(qualities[i].value & 0xFFFF)) << qualities[i].name;
      EXPECT_EQ(pairs[2 * i + 1], static_cast<LONG>(qualities[i].value >> 16)) << qualities[i].name;
    }

    EXPECT_EQ(Ask(printer, DC_COPIES, nullptr, ddd), source["printer_info"]["max_copies"].as<LONG>());
    EXPECT_EQ(Ask(printer, DC_DUPLEX, nullptr, ddd), 0);
    EXPECT_EQ(Ask(printer, DC_VERSION, nullptr, ddd), 0x0401);
    EXPECT_EQ(Ask(printer, DC_DRIVER, nullptr, ddd), 0x2174);
    // The public part of 220 bytes and the 1320 extra bytes add up to the 1540 of the short
    // devmode.
    EXPECT_EQ(Ask(printer, DC_SIZE, nullptr, ddd), 220);
    EXPECT_EQ(Ask(printer, DC_EXTRA, nullptr, ddd), 1320);
    EXPECT_EQ(Ask(printer, DC_FIELDS, nullptr, ddd), static_cast<LONG>(reinterpret_cast<DEVMODEW*>(dm())->dmFields));
    EXPECT_EQ(Ask(printer, DC_TRUETYPE, nullptr, ddd), 6);
    EXPECT_EQ(Ask(printer, DC_ORIENTATION, nullptr, ddd), 90);
    // Starts with a letter so that the terminator the call has to write can be seen; the count of
    // 0 alone would not show it.
    WCHAR deps[4] = {u'x'};
    EXPECT_EQ(Ask(printer, DC_FILEDEPENDENCIES, deps, ddd), 0);
    EXPECT_EQ(deps[0], u'\0');
    EXPECT_EQ(Ask(printer, 19, nullptr, ddd), -1);
  }
}

// Version, extra size, copies and fields have fixed answers that need no model, 999 copies being
// the fallback for the model's own maximum. Papers and duplex cannot be answered without a device
// description and give -1, which differs from the 0 that duplex gives for an opened model.
TEST_F(DevcapsTest, AnswersWithoutDeviceDescriptionOrDevmode) {
  EXPECT_EQ(DeviceCapabilitiesCom(nullptr, DC_COPIES, nullptr, 0, nullptr, nullptr, nullptr), 999);
  EXPECT_EQ(DeviceCapabilitiesCom(nullptr, DC_FIELDS, nullptr, 0, nullptr, nullptr, nullptr), 0x1FF13);
  EXPECT_EQ(DeviceCapabilitiesCom(nullptr, DC_VERSION, nullptr, 0, nullptr, nullptr, nullptr), 0x0401);
  EXPECT_EQ(DeviceCapabilitiesCom(nullptr, DC_EXTRA, nullptr, 0, nullptr, nullptr, nullptr), 1320);
  EXPECT_EQ(DeviceCapabilitiesCom(nullptr, DC_PAPERS, nullptr, 0, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(DeviceCapabilitiesCom(nullptr, DC_DUPLEX, nullptr, 0, nullptr, nullptr, nullptr), -1);
}

TEST_F(DevcapsTest, BinsThatTheRulesDisableAreNeitherCountedNorNamed) {
  // Tray 3 is a choice of the input-tray item too; without its feeder that item's rule hides it.
  YAML::Node source = constraint_test::ColorSource();
  // A YAML::Node refers to shared data, so assigning through the loop's copy changes the source
  // that Open then receives.
  for (YAML::Node choice : source["document_option_items"]) {
    if (choice["ref_category"].as<int>() == 5 && choice["ref_id"].as<int>() == 4) {
      // The name has 33 characters, 9 more than a bin name record holds.
      choice["name"] = "A bypass tray name longer than 24";
    }
  }
  HANDLE printer = AddPrinter(u"Bins", kvt::test::kColorModel);
  ASSERT_NE(Open(source), nullptr);
  // Takes the feeder away, so the rule of the input-tray item hides the third tray before the bins
  // are asked for.
  Set(0x1003, 0);

  std::vector<WORD> bins(8);
  std::vector<WCHAR> names(8 * kCapBinNameChars);
  ASSERT_EQ(Ask(printer, DC_BINS, bins.data(), handle_), 4);
  ASSERT_EQ(Ask(printer, DC_BINNAMES, names.data(), handle_), 4);
  // The value 3 is missing, and the bins after it move up instead of leaving a gap; the names must
  // shift in the same way, so the renamed bin is record 3.
  EXPECT_THAT(std::vector<WORD>(bins.begin(), bins.begin() + 4), ElementsAre(7, 1, 2, 4));
  EXPECT_EQ(std::u16string(&names[kCapBinNameChars], 6), u"Tray 1");
  // A name that fills its 24 characters carries no NUL.
  EXPECT_EQ(std::u16string(&names[3 * kCapBinNameChars], kCapBinNameChars), u"A bypass tray name longe");
  // With the feeder back the hidden bin counts again, which shows that the 4 came from the rule
  // and not from the model's list.
  Set(0x1003, 1);
  EXPECT_EQ(Ask(printer, DC_BINS, nullptr, handle_), 5);
}

}  // namespace
