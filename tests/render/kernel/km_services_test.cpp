// Kernel services of the data core: memory, code pages, string resources, the trace configuration,
// the growable array, units, the printer channel and the engine's modules.
#include <gtest/gtest.h>

#include <string>

#include "core/kernel/services/km_codepage.h"
#include "core/kernel/services/km_mapfile.h"
#include "core/kernel/services/km_memory.h"
#include "core/kernel/services/km_printer_io.h"
#include "core/kernel/services/km_resource.h"
#include "core/kernel/services/km_trace_config.h"
#include "core/kernel/services/km_units.h"
#include "core/kernel/services/km_variable_array.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/win32.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

// Runs the kernel service wrappers against an emulated engine that counts live allocations by tag,
// can make an allocation fail and records what is written to a printer. The fixture resets that
// engine before each test, so exact counts can be expected; the conversions that need no engine
// state use plain TEST. Several tests also check that a service gives its memory back, by
// comparing the counts at the end.
class KernelServicesTest : public SandboxTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, and the engine is reset on top of it, so the counts start
    // afterwards.
    SandboxTest::SetUp();
    engine::Reset();
  }
};

TEST_F(KernelServicesTest, PdevBlockListFreesEverythingWithTheList) {
  const size_t before = engine::LiveAllocations();
  HKMHEAP heap = HEAPCREATE();
  ASSERT_NE(heap, nullptr);
  void* a = _HEAPALLOC(heap, 10, 0);
  void* b = _HEAPALLOC(heap, 20, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The list itself is an allocation too: one for the list and two for the blocks.
  EXPECT_EQ(engine::LiveAllocationsWithTag(kTagPdevHeap), 3u);
  int outside = 0;
  HEAPFREE(heap, &outside);  // not a block of this list: ignored
  HEAPFREE(heap, a);
  EXPECT_EQ(engine::LiveAllocationsWithTag(kTagPdevHeap), 2u);
  // Block b was not freed on its own, so the count can only return to its old value if the list
  // frees what it still holds.
  HEAPDESTROY(heap);
  EXPECT_EQ(engine::LiveAllocations(), before);
}

TEST_F(KernelServicesTest, ZeroedAllocationsAndReallocation) {
  auto* block = static_cast<BYTE*>(NTKernel_MAlloc(8));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(engine::LiveAllocationsWithTag(kTagGeneral), 1u);
  // Marks the last byte of the old size, the first to be lost if too little were copied.
  block[7] = 9;
  // Makes the next allocation fail, and only that one: the same reallocation succeeds right
  // afterwards, using the old block.
  engine::FailAllocationAt(1);
  EXPECT_EQ(MEMREALLOC(block, 8, 16), nullptr) << "the old block is kept on failure";
  auto* grown = static_cast<BYTE*>(MEMREALLOC(block, 8, 16));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown[7], 9);
  // The bytes beyond the old size must be zero, like those of a new block.
  EXPECT_EQ(grown[15], 0);
  EngFreeMem(grown);
  // One free is enough for a count of 0, so the successful reallocation has already released the
  // old block.
  EXPECT_EQ(engine::LiveAllocationsWithTag(kTagGeneral), 0u);
}

TEST(KernelCodePages, LeadBytesByCodePage) {
  struct Case {
    UINT codePage;
    BYTE byte;
    BOOL lead;
  };
  // The rows sit on the edges of the lead byte ranges. Code page 932 has two, 0x81 to 0x9F and
  // 0xE0 to 0xFC, with single-byte characters between them; 1252 has none.
  const Case cases[] = {{932, 0x80, FALSE}, {932, 0x81, TRUE},  {932, 0x9F, TRUE},  {932, 0xA0, FALSE},
                        {932, 0xDF, FALSE}, {932, 0xE0, TRUE},  {932, 0xFC, TRUE},  {932, 0xFD, FALSE},
                        {936, 0x80, TRUE},  {949, 0x7F, FALSE}, {1252, 0x81, FALSE}};
  for (const Case& c : cases) EXPECT_EQ(MyIsDBCSLeadByteEx(c.codePage, c.byte), c.lead) << c.codePage << " " << int(c.byte);

  KmCharsetInfo info{};
  // The last argument tells how to read the first one: 128 is a character set here, and 1251 is a
  // code page below. The unknown selector 3 and the unknown character set 99 are both refused.
  ASSERT_TRUE(MyTranslateCharsetInfo(128, &info, kTciSrcCharset));
  EXPECT_EQ(info.codePage, 932u);
  ASSERT_TRUE(MyTranslateCharsetInfo(1251, &info, kTciSrcCodePage));
  EXPECT_EQ(info.charset, 204u);
  EXPECT_FALSE(MyTranslateCharsetInfo(1251, &info, 3));
  EXPECT_FALSE(MyTranslateCharsetInfo(99, &info, kTciSrcCharset));

  // Filled with ones so that the check can see where the copy stops writing.
  WCHAR out[6] = {1, 1, 1, 1, 1, 1};
  CopyStringW(out, u"abcdefgh", 4);
  EXPECT_EQ(std::u16string(out, 6), std::u16string(u"abc\0\x01\x01", 6)) << "capacity - 1 characters, then zeros";
  WCHAR wide[8];
  // The returned 4 leaves out the terminator, which the comparison below relies on.
  EXPECT_EQ(CopyStr2Unicode(wide, "Tray", 0), 4);
  EXPECT_EQ(std::u16string(wide), u"Tray");
}

TEST_F(KernelServicesTest, StringsOfTheResourceModule) {
  const std::u16string path = DriverDirectory() + u"\\kvtres.vrm";
  ASSERT_TRUE(InstallFile(KVT_BIN_DIR "/kvtres.vrm", path));
  HANDLE module = EngLoadModule(const_cast<LPWSTR>(path.c_str()));
  ASSERT_NE(module, nullptr);
  WCHAR text[80];
  EXPECT_EQ(km_LoadString(module, 2, text, 80), 50);
  EXPECT_EQ(std::u16string(text), u"The folder for registered forms cannot be created.");
  // The capacity includes the terminator: 5 leaves room for 4 characters, and 1 for an empty
  // string with a result of 0.
  EXPECT_EQ(km_LoadString(module, 2, text, 5), 4);
  EXPECT_EQ(std::u16string(text), u"The ");
  EXPECT_EQ(km_LoadString(module, 2, text, 1), 0);
  EXPECT_EQ(text[0], 0);
  // String resources are stored in blocks of 16. Number 65000 would be in block 65000 / 16 + 1 =
  // 4063, which this module does not have.
  EXPECT_EQ(km_LoadString(module, 65000, text, 80), 0) << "a missing block";
  EngFreeModule(module);
}

TEST_F(KernelServicesTest, ModulesThatAreNoImage) {
  const std::u16string path = u"c:\\data\\plain.bin";
  WriteHostFile(root() + "/plain.bin", "not a PE image");
  ASSERT_TRUE(InstallFile(root() + "/plain.bin", path));
  HANDLE module = nullptr;
  PVOID view = nullptr;
  ULONG size = 0;
  ASSERT_TRUE(MAPFILE(path.c_str(), &module, &view, &size));
  // The view has no terminator, so the string is built with the mapped size.
  EXPECT_EQ(std::string(static_cast<const char*>(view), size), "not a PE image");
  // Starts at 7 so that the 0 expected after the failed search must have been written by the call.
  ULONG resourceSize = 7;
  EXPECT_EQ(EngFindResource(module, 1, 6, &resourceSize), nullptr);
  EXPECT_EQ(resourceSize, 0u);
  EngFreeModule(module);
  EXPECT_FALSE(MAPFILE(u"c:\\data\\missing.bin", &module, &view, &size));
}

TEST(KernelTraceConfig, ValueMustEndTheText) {
  struct Case {
    const char* text;
    DWORD value;
  };
  // At most one line end may follow the number: \n and \r\n pass, a space does not. A prefix
  // without digits, a ninth digit or a letter beyond F also gives 0, the same result as a text
  // without the key.
  const Case cases[] = {{"LOG=0x3", 3},         {"[x]\nLOG=0x3\n", 3},   {"LOG=0x3\r\n", 3}, {"LOG=0x3 ", 0},
                        {"LOG=0x", 0},          {"LOG=0x123456789", 0}, {"LOG=0xG1", 0},   {"LOG=0x80000001", 0x80000001},
                        {"nothing here", 0}};
  for (const Case& c : cases) EXPECT_EQ(KmParseTraceConfig(c.text), c.value) << c.text;
  // The explicit length of 15 takes in both settings and the NUL between them; a plain literal
  // would end at the NUL before the parser saw it.
  EXPECT_EQ(KmParseTraceConfig(std::string_view("LOG=0x1\0LOG=0x2", 15)), 1u) << "the text ends at its first NUL";
}

TEST_F(KernelServicesTest, GrowableArray) {
  variableArray array;
  // The zero is refused, and the same array can then be created properly.
  EXPECT_EQ(variableArray_create(&array, 4, 0), -1);
  ASSERT_EQ(variableArray_create(&array, 4, 2), 0);
  const DWORD item = 0x11223344;
  ASSERT_EQ(variableArray_setItem(&array, 1, &item), 0);
  // Valid indexes are 0 and 1 here, so 2 is the first one outside.
  EXPECT_EQ(variableArray_setFillData(&array, 2, 0xFF), -1) << "index equal to the count";
  ASSERT_EQ(variableArray_expand(&array), 0);
  EXPECT_EQ(variableArray_getArrayNum(&array), 4);
  DWORD read = 0;
  // Growing from 2 to 4 entries must keep the stored item and leave the new entries at zero.
  ASSERT_EQ(variableArray_getItem(&array, 1, &read), 0);
  EXPECT_EQ(read, item);
  ASSERT_EQ(variableArray_getItem(&array, 3, &read), 0);
  EXPECT_EQ(read, 0u);
  variableArray_dispose(&array);
  EXPECT_EQ(variableArray_getArrayNum(&array), 0);
  EXPECT_EQ(engine::LiveAllocationsWithTag(kTagGeneral), 0u);
}

TEST(KernelUnits, PostScriptReals) {
  // 25400 microns are one inch, or 72 points, and 72 * 256 = 18432: these reals have 8 fraction
  // bits. At 600 dots per inch that is 600 pixels.
  EXPECT_EQ(MicronToPSReal(25400), 18432);
  EXPECT_EQ(PSRealToMicron(18432), 25400);
  EXPECT_EQ(PSRealToPixel(18432, 600), 600);
  // 18431 * 600 / 18432 is about 599.97, which rounding would turn into 600.
  EXPECT_EQ(PSRealToPixel(18431, 600), 599) << "truncated";
}

TEST_F(KernelServicesTest, PrinterChannel) {
  HANDLE printer = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x77));
  HANDLE channel = drvio_printer_open(printer);
  // A value other than 0, so the empty write below must set it to 0 itself.
  DWORD written = 9;
  EXPECT_FALSE(drvio_printer_write(nullptr, "x", 1, &written));
  // Null data is accepted for a length of 0 and refused for a length of 3.
  EXPECT_TRUE(drvio_printer_write(channel, nullptr, 0, &written));
  EXPECT_EQ(written, 0u);
  EXPECT_FALSE(drvio_printer_write(channel, nullptr, 3, &written));
  ASSERT_TRUE(drvio_printer_write(channel, "abc", 3, &written));
  EXPECT_EQ(written, 3u);
  // Exactly one "abc" shows that the refused and empty writes sent nothing.
  EXPECT_EQ(engine::RecordedOutput(printer).bytes, (std::vector<BYTE>{'a', 'b', 'c'}));
  EXPECT_TRUE(drvio_printer_close(channel));
  EXPECT_FALSE(drvio_printer_close(nullptr));
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

TEST_F(KernelServicesTest, DeviceFilesAndPrinterDataThroughTheEngine) {
  spool::PrinterSetup setup;
  setup.name = u"Ormix MF";
  setup.dataFile = u"MFC4500.DDD";
  ASSERT_TRUE(spool::InstallPrinter(setup));
  HANDLE printer = nullptr;
  // Changing printer data needs administer rights, which opening without defaults would not ask
  // for.
  PRINTER_DEFAULTSW rights{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Ormix MF"), &printer, &rights));
  BYTE value[4] = {1, 2, 3, 4};
  ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"PrinterDataSize"), REG_BINARY, value, 4), 0u);

  HDEV device = reinterpret_cast<HDEV>(static_cast<uintptr_t>(0xDE71));
  EXPECT_EQ(EngGetPrinterDataFileName(device), nullptr) << "a device without printer";
  // Binding comes before the two name queries: their results are turned into strings, and a null
  // pointer there would be undefined behaviour.
  engine::BindDevice(device, printer);
  const std::u16string dataFile = EngGetPrinterDataFileName(device);
  const std::u16string driver = EngGetDriverName(device);
  EXPECT_TRUE(dataFile.ends_with(u"\\MFC4500.DDD")) << std::string(dataFile.begin(), dataFile.end());
  EXPECT_TRUE(driver.ends_with(u"\\kvtrender.dll"));

  BYTE read[8] = {};
  DWORD type = 0;
  DWORD needed = 0;
  // Two bytes are too few for the 4-byte value, but needed still reports the full size, so a
  // caller can ask again with a large enough buffer.
  EXPECT_EQ(EngGetPrinterData(printer, const_cast<LPWSTR>(u"PrinterDataSize"), &type, read, 2, &needed),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, 4u);
  ASSERT_EQ(EngGetPrinterData(printer, const_cast<LPWSTR>(u"PrinterDataSize"), &type, read, 8, &needed), 0u);
  EXPECT_EQ(read[3], 4);
  // The device lets go of the printer before the handle is closed, so it is not left bound to a
  // closed one.
  engine::BindDevice(device, nullptr);
  ClosePrinter(printer);
}

}  // namespace
}  // namespace kvt::test
