// Colour settings to conversions, and the parameter block with its ICC warning and colour library.
#include <gtest/gtest.h>

#include "icc_test_profiles.h"
#include "platform/user/msgbox.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/colorconv/color_param.h"

namespace {

// Covers two steps that build on each other: turning ColorSettings into a mask of requested
// conversions, and building a ColorParamBlock from such settings. The table test needs no files
// and only compares masks. The fixture tests install profiles or modules in the sandbox first,
// script the message box answers where a warning is expected, then create a block, inspect it and
// hand it to ColorConv_DisposeParam, which sets the caller's pointer to null.
TEST(ColorSettings, RequestedConversions) {
  struct Case {
    const char* what;
    void (*set)(ColorSettings&);
    WORD expected;
  };
  const Case cases[] = {
      {"nothing", [](ColorSettings&) {}, 0},
      {"per kind, text and images",
       [](ColorSettings& s) {
         s.adjustPerKind = 1;
         // Graphics is selected too, but its values keep their defaults, so kConvGraphicsLcc is
         // not expected: a kind needs both its bit here and a nonzero value.
         s.adjustedKinds = kKindText | kKindImages | kKindGraphics;
         s.text.lightness = 10;
         s.image.contrast = -5;
         s.grayText = 1;
       },
       kConvTextLcc | kConvTextGrayLcc | kConvImageLcc},
      {"per kind, monochrome has no gray LCC",
       [](ColorSettings& s) {
         s.colorMode = kColorModeMonochrome;
         s.adjustPerKind = 1;
         s.adjustedKinds = kKindGraphics;
         s.graphics.chroma = 3;
         // The gray flag is set, yet only the colour LCC is expected, because monochrome mode
         // drops the gray one.
         s.grayGraphics = 1;
       },
       kConvGraphicsLcc},
      {"per kind, kind not selected",
       [](ColorSettings& s) {
         s.adjustPerKind = 1;
         s.adjustedKinds = kKindText;
         s.graphics.chroma = 3;
       },
       0},
      {"all kinds",
       [](ColorSettings& s) {
         s.adjustedKinds = kKindGraphics;
         // With adjustPerKind off, the shared values in all count instead of the ones per kind,
         // and the result is the kConvAll pair even though only graphics is selected.
         s.all.lightness = 1;
         s.grayGraphics = 1;
       },
       kConvAllLcc | kConvAllGrayLcc},
      {"all kinds with zero values", [](ColorSettings& s) { s.adjustedKinds = kKindText; }, 0},
      {"white point and gamma",
       [](ColorSettings& s) {
         s.correction = 1;
         s.whitePointIndex = 2;
         s.gammaIndex = 4;
       },
       kConvWhitePointGamma},
      {"white point index beyond the table",
       [](ColorSettings& s) {
         s.correction = 1;
         // Index 2 in the case above is accepted; index 3 requests nothing although correction is
         // on.
         s.whitePointIndex = 3;
       },
       0},
      {"both profiles, the second the same as the first",
       [](ColorSettings& s) {
         s.correction = 2;
         s.useProfile1 = s.useProfile2 = 1;
         s.profile1 = u"a.icc";
         // profile2 has no name here; sameProfile alone is enough for the second profile's bit.
         s.sameProfile = 1;
       },
       kConvIccProfile1 | kConvIccProfile2},
      {"profile 2 without its name",
       [](ColorSettings& s) {
         s.correction = 2;
         s.useProfile2 = 1;
         // Neither bit results: profile 1 has a name but its use flag is off, and profile 2 has
         // the flag but no name.
         s.profile1 = u"a.icc";
       },
       0},
      {"colour library", [](ColorSettings& s) { s.libraryMode = 1; }, kConvColorLibrary},
  };
  for (const Case& c : cases) {
    ColorSettings s;
    c.set(s);
    EXPECT_EQ(_ColorConv_CheckConditionCreateParam(s), c.expected) << c.what;
  }
}

class ColorParamTest : public kvt::test::SandboxTest {
 protected:
  // Writes a generated monitor profile to the host and installs it in the sandbox's colour folder
  // under the given name. It returns void because ASSERT_TRUE can only be used in such functions.
  void InstallProfile(const std::u16string& name) {
    icctest::Profile p = icctest::MatrixMonitor(icctest::Curve::kGamma22);
    const std::vector<uint8_t> bytes = icctest::Bytes(p.h);
    const std::string host = root() + "/profile.icc";
    WriteHostFile(host, std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(kvt::test::InstallFile(host, u"C:\\WINDOWS\\system32\\spool\\drivers\\color\\" + name));
  }
  static ColorSettings BothProfiles(const std::u16string& one, const std::u16string& two) {
    ColorSettings s;
    s.correction = 2;
    s.useProfile1 = s.useProfile2 = 1;
    s.profile1 = one;
    s.profile2 = two;
    // The lightness for all kinds adds an LCC to the request, so that a test can tell a block that
    // lost its profiles from one that lost everything.
    s.adjustedKinds = kKindText;
    s.all.lightness = 20;
    return s;
  }
};

TEST_F(ColorParamTest, ProfilesResolveOnlyInsideTheColourFolder) {
  CstProfileRequest request = {};
  ASSERT_TRUE(ColorConv_ProfilePath(u"sRGB.icc", &request));
  EXPECT_STREQ(request.profilePath, "C:\\WINDOWS\\system32\\spool\\drivers\\color\\sRGB.icc");
  // These cover climbing out with parent steps, an absolute path, a forward slash, the parent
  // folder alone and an empty name. Each must be refused before a file is looked for, so none of
  // them needs to exist.
  for (const char16_t* bad : {u"..\\..\\secret.icc", u"C:\\x.icc", u"a/b.icc", u"..", u""}) {
    EXPECT_FALSE(ColorConv_ProfilePath(bad, &request));
  }
}

TEST_F(ColorParamTest, SameProfileIsSharedAndFreedOnce) {
  InstallProfile(u"monitor.icc");
  ColorSettings s = BothProfiles(u"monitor.icc", u"");
  s.sameProfile = 1;
  ColorParamBlock* block = nullptr;
  ASSERT_EQ(ColorConv_CreateParam(&block, s, nullptr, nullptr), kColorParamOk);
  ASSERT_NE(block->iccProfile1, nullptr);
  // Both fields hold one pointer, so disposal has to notice the sharing and free the profile a
  // single time.
  EXPECT_EQ(block->iccProfile2, block->iccProfile1);
  EXPECT_EQ(ColorConv_GetParamAddr(block, kParamIccProfile2), block->iccProfile1);
  // Zero means that no requested conversion is left unmet. A library that cannot be bound leaves
  // its bit in this same field, as the last test shows.
  EXPECT_EQ(block->requested, 0);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  ColorConv_DisposeParam(&block);
  EXPECT_EQ(block, nullptr);
}

TEST_F(ColorParamTest, FailedProfileOneWithOkSkipsBothProfilesButKeepsLcc) {
  InstallProfile(u"second.icc");
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  ColorParamBlock* block = nullptr;
  // second.icc is installed and could be loaded, but after OK on the warning for profile 1 neither
  // profile is used. One scripted answer is enough, since only one box appears.
  ASSERT_EQ(ColorConv_CreateParam(&block, BothProfiles(u"missing.icc", u"second.icc"), nullptr, nullptr), kColorParamOk);
  EXPECT_EQ(block->iccProfile1, nullptr);
  EXPECT_EQ(block->iccProfile2, nullptr);
  EXPECT_NE(block->textLcc, nullptr);
  // The values were given for all kinds together, so images share the text table instead of owning
  // a copy.
  EXPECT_EQ(block->imageLcc, block->textLcc);
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"警告");
  EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
  ColorConv_DisposeParam(&block);
}

TEST_F(ColorParamTest, CancelOnTheWarningFailsTheJobStart) {
  InstallProfile(u"first.icc");
  kvt::test::ScriptMessageBoxAnswers({IDCANCEL});
  ColorParamBlock* block = nullptr;
  // The first profile resolves, so the failure comes from the second name, whose parent step is
  // refused. Cancel then turns the warning into an error code, and the caller's pointer stays
  // null, leaving nothing to dispose.
  EXPECT_EQ(ColorConv_CreateParam(&block, BothProfiles(u"first.icc", u"..\\first.icc"), nullptr, nullptr),
            kColorParamProfile2Failed);
  EXPECT_EQ(block, nullptr);
}

TEST_F(ColorParamTest, ColourLibraryIsBoundFromTheDriverDirectory) {
  ASSERT_TRUE(kvt::test::InstallModule("ovrcolor"));
  ASSERT_TRUE(kvt::test::InstallModule("qvcmp"));
  ColorSettings s;
  s.libraryMode = 1;
  const ColorLibrarySource source{u"ovrcolor.dll", u"C:\\data\\ovr.dat"};
  ColorParamBlock* block = nullptr;
  ASSERT_EQ(ColorConv_CreateParam(&block, s, nullptr, &source), kColorParamOk);
  EXPECT_NE(ColorConv_GetParamAddr(block, kParamLibraryHandle), nullptr);
  for (int kind = kParamOvrLoad; kind <= kParamOvrConvert; ++kind) EXPECT_NE(ColorConv_GetParamAddr(block, kind), nullptr);
  // An id outside the known range gives null, not a neighbouring field.
  EXPECT_EQ(ColorConv_GetParamAddr(block, 12), nullptr);
  ColorConv_DisposeParam(&block);

  // A path instead of a bare name, or a library without the functions, switches the library off.
  for (const char16_t* name : {u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\ovrcolor.dll", u"qvcmp.dll"}) {
    const ColorLibrarySource other{name, u"C:\\data\\ovr.dat"};
    // Creation still succeeds when the library is rejected; the missing handle and the remaining
    // request bit are the only signs of it.
    ASSERT_EQ(ColorConv_CreateParam(&block, s, nullptr, &other), kColorParamOk);
    EXPECT_EQ(ColorConv_GetParamAddr(block, kParamLibraryHandle), nullptr);
    EXPECT_EQ(block->requested, kConvColorLibrary);
    ColorConv_DisposeParam(&block);
  }
}

}  // namespace
