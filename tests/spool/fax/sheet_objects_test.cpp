// The send sheet's device objects: their exact bytes and sizes, the room each writer checks, and the
// form name taken from a path.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "winnt4.0/spool/fax/send_sheet.h"
#include "winnt4.0/spool/fax/sheet_objects.h"

namespace {

// Runs the send sheet's object writers on buffers of known size and compares their bytes, returned
// sizes and refusals, then checks the form name and the sheet arithmetic. BigFloat builds the
// expected form of a float, its 32 bits with the high byte first, so 1.0f gives 3F 80 00 00 on any
// host byte order. A writer that fits returns the number of bytes it wrote; one that does not
// returns -1 and leaves the buffer's position alone.
std::vector<BYTE> BigFloat(float value) {
  DWORD bits = 0;
  std::memcpy(&bits, &value, 4);
  return {static_cast<BYTE>(bits >> 24), static_cast<BYTE>(bits >> 16), static_cast<BYTE>(bits >> 8),
          static_cast<BYTE>(bits)};
}

TEST(SheetObjects, TheUsersFormIsOneOverlayOfItsNameAndTheIdentity) {
  std::vector<BYTE> bytes(64, 0xEE);
  CfaxBuffer b{bytes.data(), bytes.size()};
  // 35 bytes: 2 for the letters, 2 for the name length, 6 for the name, 6 x 4 for the matrix and 1
  // closing zero.
  ASSERT_EQ(_cfax_formoverlayF(&b, "Cover1", 6), 35);
  std::vector<BYTE> expected = {'E', 'g', 0, 6, 'C', 'o', 'v', 'e', 'r', '1'};
  for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
    const std::vector<BYTE> f = BigFloat(v);
    expected.insert(expected.end(), f.begin(), f.end());
  }
  expected.push_back(0);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 35), expected);
  // The fill byte just after the object is still there, so nothing was written past the returned
  // size.
  EXPECT_EQ(bytes[35], 0xEE);
}

TEST(SheetObjects, EachWriterWritesItsSizeOrNothingWhenTheRoomIsShort) {
  const float matrix[6] = {1, 0, 0, -1, 0, 0};
  const float advances[3] = {10, 20, 30};
  struct Case {
    const char* what;
    size_t size;
    // A plain function pointer, which only lambdas without captures convert to; the matrix and the
    // advances are therefore passed to each writer, whether it uses them or not.
    INT (*write)(CfaxBuffer*, const float*, const float*);
  };
  const Case cases[] = {
      {"AR", 2, [](CfaxBuffer* b, const float*, const float*) { return _cfax_InitClip(b); }},
      {"AK", 3, [](CfaxBuffer* b, const float*, const float*) { return _cfax_SetDrawMode(b, 2); }},
      {"AL", 7, [](CfaxBuffer* b, const float*, const float*) { return _cfax_SendRopMode(b, 1, 13); }},
      {"AM", 7, [](CfaxBuffer* b, const float*, const float*) { return _cfax_SetSolidColor(b); }},
      {"DA", kCfaxFontIdSize, [](CfaxBuffer* b, const float*, const float*) { return _cfax_SetFontID(b, 0x0103); }},
      {"Db", kCfaxMatrixSize, [](CfaxBuffer* b, const float* m, const float*) { return _cfax_SetMatrix(b, m); }},
      {"Dd of 3 characters", CfaxStringSize(3),
       [](CfaxBuffer* b, const float*, const float* a) { return _cfax_SetFontStringB(b, 1, 2, a, 3, "abc", 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> bytes(c.size);
    CfaxBuffer fits{bytes.data(), bytes.size()};
    EXPECT_EQ(c.write(&fits, matrix, advances), static_cast<INT>(c.size));
    // One byte short is the tightest refusal. The position staying at 0 shows that the room is
    // checked before the object is started, so no partial object is left in the output.
    CfaxBuffer tight{bytes.data(), bytes.size() - 1};
    EXPECT_EQ(c.write(&tight, matrix, advances), -1);
    EXPECT_EQ(tight.at, 0u) << "nothing written";
  }
  EXPECT_EQ(CfaxStringSize(3), 30u);
  // The four terms are the sizes of AR, AK, AL and AM from the table above, 19 bytes together.
  EXPECT_EQ(kCfaxOpeningSize, 2u + 3u + 7u + 7u);
}

TEST(SheetObjects, TheFormNameIsTheFileNameWithoutFolderAndExtension) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\forms\\Cover1.zfd", u"Cover1"}, {u"Cover1", u"Cover1"}, {u"D:/a/b.c.zfd", u"b.c"},
      {u"C:\\forms\\", u""},                {u"", u""}};
  // Both kinds of slash end the folder part and only the last dot starts the extension, so b.c.zfd
  // keeps its inner dot. A path that ends in a slash gives an empty name.
  for (const auto& [path, name] : cases) EXPECT_EQ(_cfax_GetFormname(path), name);
}

TEST(SheetObjects, SheetArithmeticFollowsTheJobsResolution) {
  std::vector<BYTE> overlay;
  ASSERT_EQ(cfax_getFaxForm("Cover1", &overlay), 0);
  // The size function has to agree with what the writer produces, or room reserved by it would not
  // fit the overlay.
  EXPECT_EQ(overlay.size(), cfax_FaxFormSize(6));
  EXPECT_EQ(overlay.size(), 35u);
  float matrix[6] = {};
  _cfax_GetMatrix(12, 600, 300, matrix);
  // 12 x 600 / 720 = 10 across and 12 x 300 / 720 = 5 down, the latter negated; the unequal
  // resolutions show up a swap of the two.
  EXPECT_FLOAT_EQ(matrix[0], 12 * 600 * 0.0013888889f);
  EXPECT_FLOAT_EQ(matrix[3], -(12 * 300 * 0.0013888889f));
  EXPECT_EQ(matrix[1] + matrix[2] + matrix[4] + matrix[5], 0.0f);
  // A width of 500 in a 12-point line at 600 dpi: 500 x 12 x 0.001 x 600 x 0.013888889 x 0.1.
  EXPECT_NEAR(_cfax_GetAvgWidth(500, 12, 600), 5.0f, 1e-4);
  // Null arguments give the error result -1.
  EXPECT_EQ(faxctrl_GetCoverSheetInfo(nullptr, nullptr), -1);
  EXPECT_EQ(faxctrl_GetLineKitInfo(nullptr, nullptr), -1);
}

}  // namespace
