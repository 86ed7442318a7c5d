// kvtspool driven through the spooler-driver host: the hand-over of stream buffers, device bytes
// independent of how the stream is cut, failed writes and failed commands.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>

#include "platform/spool/spl_host.h"
#include "platform/win/win32.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_test_printer.h"

namespace kvt::test {
namespace {

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One page with state objects the cache must thin out, a path, a dash style and a string.
KvtStream PageStream() {
  std::vector<uint8_t> dashes{6};
  PutU16(dashes, 0x0010);
  dashes.push_back(3);
  PutU32(dashes, 8);
  for (uint16_t dash : {0x0101, 0x0202, 0x0303}) PutU16(dashes, dash);
  std::vector<uint8_t> text;
  PutF32(text, 1.5f);
  PutF32(text, 2.0f);
  text.push_back(1);
  PutF32(text, 0.0f);
  PutU16(text, 1);  // a byte length of 1 carries no whole character
  PutU32(text, 19);
  text.push_back(0x41);
  KvtStream stream;
  stream.OpenJob()
      .Command(0xFF, 0xED, StartPagePayload(210.04f, 297.0f))
      .Command('A', 'D', {0x02, 0x01})
      .Command('A', 'D', {0x02, 0x01})
      .Command('A', 'M', {1, 3, 4, 10, 20, 30, 0})
      .Command('A', 'M', {1, 1, 4, 10, 20, 30, 0})
      .Command('B', 'P', LineToPayload(2))
      .Command('A', 'H', dashes)
      .Command('D', 'c', text)
      .Command(0xFF, 0xEB)
      .Command(0xFF, 0xEA)
      .CloseJob();
  return stream;
}

std::vector<uint8_t> PageDeviceBytes() {
  return Concat({{'E', 'c', 2, 1, 3}, BigF32(2100 * 0.1f), BigF32(2970 * 0.1f),
                 {'A', 'D', 0x01, 0x02},
                 {'A', 'M', 2, 4, 10, 20, 30},
                 {'A', 'M', 1, 4, 10, 20, 30},
                 {'B', 'P', 0, 2, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF},
                 {'A', 'H', 6, 0x00, 0x10, 3, 1, 1, 2, 2, 3, 3},
                 {'D', 'c'}, BigF32(1.5f), BigF32(2.0f), {1}, BigF32(0.0f), {0, 1},
                 {'F', 'B', 'E', 'D'}});
}

using SplHostJobTest = SplHostTest;

// The status the driver gave the spooler's job (JOB_STATUS_ERROR: its output did not all go out).
DWORD JobStatus(DWORD jobId) {
  for (const spool::JobRecord& job : spool::Jobs())
    if (job.id == jobId) return job.status;
  return 0;
}

TEST_F(SplHostJobTest, SameDeviceBytesHoweverTheStreamIsCut) {
  const auto stream = PageStream().bytes();
  for (size_t piece : {size_t{0}, size_t{4096}, size_t{7}, size_t{1}}) {
    SCOPED_TRACE(piece);
    const auto outcome = Print(stream, piece);
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(outcome.output, PageDeviceBytes());
  }
}

// Fields that go out only by the object's kind byte: a line style without a dash list is its kind
// alone, and a kind-3 fill carries a field the other kinds drop.
TEST_F(SplHostJobTest, FieldsGoOutByTheKindByteOfTheirObject) {
  const std::vector<uint8_t> fillHead{0x02, 0x01, 0x04, 0x03};
  const auto fill = [&](uint8_t kind) {
    return Concat({fillHead, {kind, 0x06, 0x05, 0x08, 0x07, 0x0A, 0x09, 19, 0, 0, 0, 2, 0, 0, 0, 0xAA, 0xBB}});
  };
  struct Case {
    uint8_t code[2];
    std::vector<uint8_t> payload;
    std::vector<uint8_t> device;
  };
  const Case cases[] = {
      {{'A', 'H'}, {1, 0x10, 0x00, 3, 0, 0, 0, 0}, {'A', 'H', 1}},
      {{'D', 'E'}, fill(3), {'D', 'E', 1, 2, 3, 4, 3, 5, 6, 7, 8, 9, 0x0A, 0xAA, 0xBB}},
      {{'D', 'E'}, fill(1), {'D', 'E', 1, 2, 3, 4, 1, 5, 6, 9, 0x0A, 0xAA, 0xBB}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    KvtStream stream;
    stream.OpenJob()
        .Command(0xFF, 0xED, StartPagePayload(210.04f, 297.0f))
        .Command(c.code[0], c.code[1], c.payload)
        .Command(0xFF, 0xEB)
        .Command(0xFF, 0xEA)
        .CloseJob();
    const auto outcome = Print(stream.bytes());
    ASSERT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(outcome.output, Concat({{'E', 'c', 2, 1, 3}, BigF32(2100 * 0.1f), BigF32(2970 * 0.1f), c.device,
                                      {'F', 'B', 'E', 'D'}}));
  }
}

// Writes smaller and larger than the spooler's buffers, and writes that split commands, bring the
// same bytes to the device.
TEST_F(SplHostJobTest, SameDeviceBytesHoweverABigStreamIsCut) {
  KvtStream stream;
  stream.OpenJob().Command(0xFF, 0xED, StartPagePayload(210.04f, 297.0f));
  for (int i = 0; i < 20; ++i) stream.Command('B', 'P', LineToPayload(1000 + i));
  const auto bytes = stream.Command(0xFF, 0xEB).Command(0xFF, 0xEA).CloseJob().bytes();
  ASSERT_GT(bytes.size(), 64u * 1024);
  const auto whole = Print(bytes, 0);
  ASSERT_TRUE(whole.allWritesOk);
  for (size_t piece : {size_t{64 * 1024}, size_t{4096}, size_t{1000}, size_t{7}}) {
    SCOPED_TRACE(piece);
    const auto outcome = Print(bytes, piece);
    EXPECT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(outcome.output, whole.output);
  }
}

TEST_F(SplHostJobTest, HandlesThatAreNotJobsAndEmptyWritesAreAnsweredAtOnce) {
  const auto& driver = host_->Driver();
  DWORD written = 99;
  uint8_t byte = 0;
  EXPECT_FALSE(driver.writePrinter(nullptr, &byte, 1, &written));
  uint32_t notAJob[64] = {0x12345678};
  EXPECT_FALSE(driver.writePrinter(notAJob, &byte, 1, &written));

  HANDLE job = host_->StartJob(kSplPrinter, u"empty");
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(driver.writePrinter(job, &byte, 0, &written));
  EXPECT_EQ(written, 0u);
  host_->FinishJob(job, false);
}

// The spooler's own order for a raw job: start, writes, end, close; DrvSplEndDoc answers nothing, so
// a failure must be heard from the write that brought it (wherever the failing command lies in the
// buffer), every call after it answers FALSE at once, and the job is not left as printed.
TEST_F(SplHostJobTest, AFailedCommandFailsTheWriteThatBroughtItAndTheJob) {
  const auto& driver = host_->Driver();
  auto more = KvtStream().Command('F', 'C').bytes();
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
  };
  const Case cases[] = {
      {"unknown code before more commands", KvtStream().OpenJob().Command('Z', 'Z').Command('F', 'C').bytes()},
      {"bad payload as the buffer's last command", KvtStream().OpenJob().Command('A', 'D', {1, 2, 3}).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE job = host_->StartJob(kSplPrinter, u"failed command");
    ASSERT_NE(job, nullptr);
    const DWORD jobId = host_->CurrentJobId();
    DWORD written = 1;
    EXPECT_FALSE(driver.writePrinter(job, const_cast<uint8_t*>(c.stream.data()), static_cast<DWORD>(c.stream.size()),
                                     &written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(driver.writePrinter(job, more.data(), static_cast<DWORD>(more.size()), &written));
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(driver.writePrinter(job, more.data(), 0, &written));
    EXPECT_FALSE(driver.startPage(job));
    EXPECT_FALSE(driver.endPage(job));
    host_->FinishJob(job, false);
    EXPECT_EQ(JobStatus(jobId) & JOB_STATUS_ERROR, JOB_STATUS_ERROR);
  }
}

// A stream that stops inside a command or inside its job fails nothing while it is written; the end
// of data shows it, and the spooler hears it from the job's status.
TEST_F(SplHostJobTest, AStreamThatEndsInsideItsJobIsReportedFailedAtClose) {
  const auto page = KvtStream().OpenJob().Command(0xFF, 0xED, StartPagePayload(0, 0));
  auto inCommand = page;
  inCommand.Bytes({'A', 'D', 2, 0, 0, 0, 1});
  for (const auto& stream : {page.bytes(), inCommand.bytes()}) {
    const auto outcome = Print(stream, 0);
    EXPECT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(JobStatus(outcome.jobId) & JOB_STATUS_ERROR, JOB_STATUS_ERROR);
  }
  const auto sound = Print(PageStream().bytes(), 0);
  EXPECT_TRUE(sound.allWritesOk);
  EXPECT_EQ(JobStatus(sound.jobId), 0u);
}

// A damaged command followed by FC, which would reach the device at once if the parser went on.
struct DamagedCase {
  const char* name;
  std::vector<uint8_t> command;
};

std::vector<DamagedCase> DamagedCases() {
  auto header = [](uint8_t a, uint8_t b, uint32_t length, std::vector<uint8_t> payload) {
    return KvtStream().Raw(a, b, length, payload).bytes();
  };
  std::vector<uint8_t> lineTo = LineToPayload(3);
  std::vector<uint8_t> offsetOutside = lineTo;
  offsetOutside[2] = 40;  // the points' offset points past the payload
  std::vector<uint8_t> countTooBig = lineTo;
  countTooBig[0] = 4;  // four points announced, three sent
  std::vector<uint8_t> string{0, 0, 0, 0, 1, 0, 0};
  PutU16(string, 0xFFFF);  // character bytes far beyond the payload
  PutU32(string, 13);
  std::vector<uint8_t> mask(19, 0);
  mask[11] = 16;  // 16 x 16 mask rows, none sent
  mask[13] = 16;
  mask[15] = 19;
  // Line-to deltas: u16 points, u32 delta bytes, u32 offset 10, then x and y of each point coded.
  auto lineToV = [](uint16_t points, std::vector<uint8_t> coded) {
    std::vector<uint8_t> payload;
    PutU16(payload, points);
    PutU32(payload, static_cast<uint32_t>(coded.size()));
    PutU32(payload, 10);
    payload.insert(payload.end(), coded.begin(), coded.end());
    return payload;
  };
  const std::vector<uint8_t> fewerDeltas = lineToV(2, {0x01, 0x41, 0x02});
  const std::vector<uint8_t> codingPastItsBytes = lineToV(1, {0x01, 0x81});
  const std::vector<uint8_t> fourByteDelta = lineToV(1, {0x81, 0x80, 0x80, 0x01, 0x00});
  std::vector<uint8_t> counted;
  PutU32(counted, 10);  // says 10 bytes, carries 2
  counted.insert(counted.end(), {1, 2});
  return {
      {"unknown code", header('Q', 'q', 0, {})},
      {"devmode one byte short", header(0xFF, 0xFC, 5347, std::vector<uint8_t>(5347))},
      {"document name too long", header(0xFF, 0xFB, 524, std::vector<uint8_t>(524))},
      {"payload on a command without one", header(0xFF, 0xEB, 2, {0, 0})},
      {"sheet-paper record one byte long", header(0xFF, 0xE0, 33, std::vector<uint8_t>(33))},
      {"fax record one byte short", header(0xFF, 0xDF, 75, std::vector<uint8_t>(75))},
      {"line width of three bytes", header('A', 'D', 3, {1, 2, 3})},
      {"points offset outside the payload", header('B', 'P', static_cast<uint32_t>(offsetOutside.size()), offsetOutside)},
      {"point count beyond the payload", header('B', 'P', static_cast<uint32_t>(countTooBig.size()), countTooBig)},
      {"string length beyond the payload", header('D', 'C', static_cast<uint32_t>(string.size()), string)},
      {"mask rows missing", header('A', 'O', 19, mask)},
      {"deltas short of the point count", header('B', '0', static_cast<uint32_t>(fewerDeltas.size()), fewerDeltas)},
      {"delta coding past its bytes",
       header('B', '0', static_cast<uint32_t>(codingPastItsBytes.size()), codingPastItsBytes)},
      {"delta of four bytes", header('B', '0', static_cast<uint32_t>(fourByteDelta.size()), fourByteDelta)},
      {"counted block with the wrong count", header(0xFF, 0xD1, 6, counted)},
      {"job headers shorter than their header", header(0xFF, 0xD7, 8, std::vector<uint8_t>(8))},
      {"truncated payload", header('C', 'G', 8, {1, 2, 3})},
      {"truncated header", {'A', 'D', 2, 0}},
  };
}

TEST_F(SplHostJobTest, DamagedStreamsFailTheJobCleanly) {
  for (const DamagedCase& damaged : DamagedCases()) {
    SCOPED_TRACE(damaged.name);
    auto stream = KvtStream().OpenJob().Command(0xFF, 0xED, StartPagePayload(0, 0)).Bytes(damaged.command);
    const bool truncated = std::string(damaged.name).find("truncated") != std::string::npos;
    if (!truncated) stream.Command('F', 'C').CloseJob();
    for (size_t piece : {size_t{0}, size_t{1}}) {
      const auto outcome = Print(stream.bytes(), piece);
      ASSERT_TRUE(outcome.started);
      if (!truncated) {
        EXPECT_FALSE(outcome.allWritesOk);
      }
      const std::vector<uint8_t> pageStart{'E', 'c', 2, 1, 3};
      EXPECT_EQ(outcome.output, pageStart) << "nothing after the damaged command reaches the device";
    }
  }
}

TEST_F(SplHostJobTest, APageSizeThatIsNoNumberOrTooLargeToRoundFailsTheJob) {
  float fuzzed;  // ea 00 ff f5: about -6.47e32, the page length of a stream the fuzzer made
  const uint8_t bytes[] = {0xea, 0x00, 0xff, 0xf5};
  std::memcpy(&fuzzed, bytes, 4);
  for (float length : {fuzzed, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(length);
    const auto stream = KvtStream().OpenJob().Command(0xFF, 0xED, StartPagePayload(210.0f, length)).Command('F', 'C');
    const auto outcome = Print(stream.bytes(), 0);
    ASSERT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.allWritesOk);
    EXPECT_TRUE(outcome.output.empty()) << "no page start with a garbage size reaches the device";
  }
}

TEST_F(SplHostJobTest, TimingTextsCarryTimeDocumentAndPrinter) {
  SetTickCount(5000);
  SYSTEMTIME clock{};
  clock.wYear = 2026;
  clock.wMonth = 12;
  clock.wDay = 17;
  clock.wHour = 9;
  clock.wMinute = 5;
  clock.wSecond = 7;
  SetClock(clock);
  std::vector<uint8_t> name;
  for (char16_t c : std::u16string(u"Report") + u'\0') PutU16(name, c);
  auto timing = [](uint8_t point) { return std::vector<uint8_t>{point, 0, 0, 0, 0, 0}; };
  const auto stream = KvtStream()
                          .OpenJob()
                          .Command(0xFF, 0xFB, name)
                          .Command('E', 'P', timing(1))
                          .Command('E', 'P', timing(2))
                          .Command('E', 'P', timing(3))
                          .Command('E', 'P', timing(4))
                          .Command('E', 'P', timing(5))
                          .Command('E', 'P', timing(6))
                          .Command('E', 'P', timing(15))
                          .Command('E', 'P', timing(9))
                          .CloseJob()
                          .bytes();
  const auto outcome = Print(stream, 0);
  ASSERT_TRUE(outcome.allWritesOk);
  auto object = [](const std::string& text) {
    std::string bytes = "EP";
    bytes += static_cast<char>(text.size());
    return bytes + text;
  };
  // One text for each timing point: the job's start, the page and job ends, the versions (the model's
  // files and the system; a stream that sent no devmode has no language version to read), nothing,
  // and any other point's bare time.
  std::string expected;
  for (const char* text : {"\"[2026,12/17,09:05:07][Report][KVT Spool Test]\"", "\"[0ms]StartPage\"",
                           "\"[0ms]EndPage of Physical\"", "\"[0ms]EndPage of Logical\"", "\"[0ms]EndJob\"",
                           "[0ms][MFC4500.DDD:205041c:205041c][5:1:a28:2:Service Pack 3][ffffffff]", "", "\"[0ms]\""}) {
    expected += object(text);
  }
  EXPECT_EQ(std::string(outcome.output.begin(), outcome.output.end()), expected);
}

// A timing text is cut to 255 bytes: a document name one character longer than the one that fills
// the start text exactly loses the closing quote.
TEST_F(SplHostJobTest, TimingTextsAreCutAt255Bytes) {
  SYSTEMTIME clock{};
  clock.wYear = 2026;
  clock.wMonth = 12;
  clock.wDay = 17;
  SetClock(clock);
  const std::string frame = "\"[2026,12/17,00:00:00][][KVT Spool Test]\"";
  const size_t fits = 255 - frame.size();
  for (const size_t length : {fits, fits + 1}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> name;
    for (size_t i = 0; i <= length; ++i) PutU16(name, i < length ? u'n' : u'\0');
    const auto stream = KvtStream()
                            .OpenJob()
                            .Command(0xFF, 0xFB, name)
                            .Command('E', 'P', {1, 0, 0, 0, 0, 0})
                            .CloseJob()
                            .bytes();
    const auto outcome = Print(stream, 0);
    ASSERT_TRUE(outcome.allWritesOk);
    const std::string text = ("\"[2026,12/17,00:00:00][" + std::string(length, 'n') + "][KVT Spool Test]\"").substr(0, 255);
    EXPECT_EQ(std::string(outcome.output.begin(), outcome.output.end()), "EP" + std::string(1, '\xff') + text);
  }
}

TEST_F(SplHostJobTest, OutputSpooledToATemporaryFileStaysOffThePrinterAndTheFileGoesAtTheEnd) {
  const auto stream = KvtStream()
                          .OpenJob()
                          .Command('F', 'C')
                          .Command(0xFF, 0xD3)
                          .Command('E', 'F')
                          .Command(0xFF, 0xD2)
                          .Command('F', 'C')
                          .CloseJob()
                          .bytes();
  const auto outcome = Print(stream, 0);
  ASSERT_TRUE(outcome.allWritesOk);
  EXPECT_EQ(std::string(outcome.output.begin(), outcome.output.end()), "FCFC");
  WCHAR temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  WIN32_FIND_DATAW found{};
  std::u16string folder = temp;
  if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
  ASSERT_NE(GetFileAttributesW((folder + u"\\QVKVT").c_str()), INVALID_FILE_ATTRIBUTES) << "the spool file was made";
  HANDLE search = FindFirstFileW((folder + u"\\QVKVT\\QVP*.tmp").c_str(), &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "the spool file is deleted when the job ends";
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// A 2 x 2 indexed image with a mask: 58 fixed bytes, 2 mask bytes, a 2-entry palette, 4 pixels.
std::vector<uint8_t> IndexedImage(uint8_t bitsPerIndex, uint32_t maskLength) {
  std::vector<uint8_t> p;
  for (uint16_t v : {10, 20, 1, 0, 0, 1, 0, 0, 2, 2}) PutU16(p, v);  // x, y, matrix, width, height
  p.push_back(2);
  p.push_back(0);
  PutU32(p, maskLength);
  p.push_back(2);
  p.push_back(11);
  p.push_back(bitsPerIndex);
  PutU16(p, 2);
  PutU16(p, 6);
  PutU32(p, 60);
  p.push_back(1);
  p.push_back(8);
  p.push_back(1);
  PutU32(p, 4);
  PutU32(p, 58);
  PutU32(p, 66);
  PutU16(p, 1);
  PutU32(p, 0);
  p.insert(p.end(), {0xC0, 0x40});
  p.insert(p.end(), {1, 2, 3, 4, 5, 6});
  p.insert(p.end(), {0, 1, 1, 0});
  return p;
}

TEST_F(SplHostJobTest, AnImageCarriesItsMaskPaletteAndPixels) {
  const auto stream = KvtStream().OpenJob().Command('C', 'Q', IndexedImage(8, 2)).CloseJob().bytes();
  const auto outcome = Print(stream, 5);
  ASSERT_TRUE(outcome.allWritesOk);
  const std::vector<uint8_t> expected{'C', 'Q', 0, 10, 0, 20, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 2,
                                      2, 0, 0, 0, 0, 2,  // mask: marker, byte, length
                                      2, 11, 8, 0, 2, 0, 6, 1, 2, 3, 4, 5, 6,  // image: space, palette
                                      1, 8, 1, 0, 0, 0, 4,  // bits, method, data length
                                      0xC0, 0x40, 0, 1, 1, 0};
  EXPECT_EQ(outcome.output, expected);
}

TEST_F(SplHostJobTest, ImagesThatDoNotAddUpFailTheJob) {
  auto moved = [](size_t field, uint32_t offset) {
    std::vector<uint8_t> image = IndexedImage(8, 2);
    for (size_t i = 0; i < 4; ++i) image[field + i] = static_cast<uint8_t>(offset >> (8 * i));
    return image;
  };
  for (const auto& [name, image] : {std::pair{"4 bits per index", IndexedImage(4, 2)},
                                    std::pair{"mask length not rows x stride", IndexedImage(8, 3)},
                                    std::pair{"palette offset outside the payload", moved(33, 5000)},
                                    std::pair{"pixel offset outside the payload", moved(48, 5000)},
                                    std::pair{"pixels said to start inside the palette", moved(48, 62)}}) {
    SCOPED_TRACE(name);
    const auto stream = KvtStream().OpenJob().Command('C', 'Q', image).Command('F', 'C').CloseJob().bytes();
    const auto outcome = Print(stream, 0);
    EXPECT_FALSE(outcome.allWritesOk);
    EXPECT_TRUE(outcome.output.empty());
  }
}

TEST_F(SplHostJobTest, AFormOverlayNamesItsFileInAnsiAndTruncatesItsOffsets) {
  const std::u16string file = u"FORM1.zfd";
  std::vector<uint8_t> overlay;
  PutU16(overlay, static_cast<uint16_t>(file.size()));
  for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) PutF32(overlay, v);
  overlay.push_back(2);
  overlay.push_back(0x51);
  PutF32(overlay, 12.7f);
  PutF32(overlay, -3.9f);
  for (char16_t c : file) PutU16(overlay, c);
  const auto outcome = Print(KvtStream().OpenJob().Command('E', 'g', overlay).CloseJob().bytes(), 0);
  ASSERT_TRUE(outcome.allWritesOk);
  std::vector<uint8_t> expected{'E', 'g', 0, 9, 'F', 'O', 'R', 'M', '1', '.', 'z', 'f', 'd'};
  for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
    const auto big = BigF32(v);
    expected.insert(expected.end(), big.begin(), big.end());
  }
  expected.insert(expected.end(), {2, 0x51, 0, 0, 0, 12, 0xFF, 0xFF, 0xFF, 0xFD});
  EXPECT_EQ(outcome.output, expected);
}

TEST_F(SplHostJobTest, ALargeObjectReachesThePrinterInPiecesOfAMillionBytes) {
  // A glyph registration: its block passes through unread (the bytes do not mark a bitmap glyph).
  constexpr uint32_t kGlyphBytes = 2'500'000;
  std::vector<uint8_t> glyph;
  PutU16(glyph, 1);
  PutU32(glyph, kGlyphBytes);
  PutU32(glyph, 10);
  glyph.resize(10 + kGlyphBytes, 0x01);
  const auto stream = KvtStream().OpenJob().Command(0xFF, 0xED, StartPagePayload(0, 0)).Command('D', 'L', glyph)
                          .CloseJob().bytes();
  const auto outcome = Print(stream, 4096);
  ASSERT_TRUE(outcome.allWritesOk);
  // The page start and the object's code and count wait in the spool buffer and go first; the
  // object's data then bypasses the buffer.
  const std::vector<DWORD> expected{9, 1'000'000, 1'000'000, 500'000};
  EXPECT_EQ(outcome.writeSizes, expected);
  EXPECT_EQ(outcome.output.size(), 9u + kGlyphBytes);
}

TEST_F(SplHostJobTest, ImageLinkMarksHoldObjectsBackButNeverReachTheDevice) {
  const auto stream = KvtStream()
                          .OpenJob()
                          .Command(0xFF, 0xED, StartPagePayload(0, 0))
                          .Command(0xFF, 0xFA)
                          .Command('B', 'B', {1, 0, 2, 0})
                          .Command(0xFF, 0xF9)
                          .Command('B', 'C')
                          .CloseJob()
                          .bytes();
  const auto outcome = Print(stream, 0);
  ASSERT_TRUE(outcome.allWritesOk);
  const std::vector<uint8_t> expected{'E', 'c', 2, 1, 3, 'B', 'B', 0, 1, 0, 2, 'B', 'C'};
  EXPECT_EQ(outcome.output, expected);
}

}  // namespace
}  // namespace kvt::test
