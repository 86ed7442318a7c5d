// The kernel build's field handlers: no select-item operations, blank stamp, face and header face
// name defaults of their field sizes, copies checked against the model's maximum.
#include "core/fields/cdm_handlers.h"
#include "kernel_printer_fixture.h"

namespace kvt::test {
namespace {

using KernelFieldHandlersTest = KernelPrinterTest;

// A missing row is only a non-fatal failure here, so the zeroed row and the null tests keep the
// helper from calling through a null pointer. The 0xFFFF it returns instead matches none of the
// answers, 0 or 1, that the tests compare with.
WORD Call(CdddHandle* handle, DDMID id, WORD op, CdmOpRecord* record) {
  CdmHandlerRow row{};
  EXPECT_TRUE(cdmFindHandlerRow(id, &row)) << id;
  if (row.record == nullptr || row.record->callback == nullptr) return 0xFFFF;
  return row.record->callback(handle, op, id, record);
}

TEST_F(KernelFieldHandlersTest, SelectItemOperationsAnswerNothing) {
  for (DDMID id : {DDMID{0x012A}, DDMID{0x0131}, DDMID{0x0166}, DDMID{0x000C}}) {
    CdmSelectInfoParam info{};
    CdmSelectDataParam data{};
    CdmOpRecord op{};
    // Both parameter blocks are supplied, so an answer of 0 cannot be put down to a missing
    // pointer.
    op.selectInfo = &info;
    op.selectData = &data;
    EXPECT_EQ(Call(ddd_, id, kCdmOpSelectInfo, &op), 0) << id;
    EXPECT_EQ(Call(ddd_, id, kCdmOpSelectData, &op), 0) << id;
    CdmHandlerRow row{};
    ASSERT_TRUE(cdmFindHandlerRow(id, &row));
    EXPECT_EQ(row.record->operations & (kCdmOpSelectInfo | kCdmOpSelectData), 0) << id;
  }
}

TEST_F(KernelFieldHandlersTest, TextDefaults) {
  struct Case {
    DDMID id;
    size_t bytes;
  };
  // The sizes are in bytes: 66 is 33 UTF-16 units and 64 is 32.
  for (const Case& c : {Case{0x012A, 66}, Case{0x0131, 64}, Case{0x0166, 64}}) {
    CdmValue value{};
    ASSERT_EQ(cdmGetDefaultData(ddd_, c.id, u"Kernel printer", &value), 1) << c.id;
    ASSERT_EQ(value.type, DdmTypeWStr);
    const auto* text = reinterpret_cast<LPCWSTR>(value.value);
    EXPECT_EQ(GlobalSize(reinterpret_cast<void*>(value.value)), c.bytes);
    // The comparison spans the full block instead of stopping at the first NUL, so stray text
    // behind the terminator would fail it.
    EXPECT_EQ(std::u16string(text, c.bytes / 2), std::u16string(c.bytes / 2, u'\0'));
    cdmGetDefaultDataFree(&value);
  }
}

TEST_F(KernelFieldHandlersTest, CopiesDefaultAndRange) {
  const LONG maximum = cdddGetMaxCopies(ddd_);
  ASSERT_GT(maximum, 1);
  CdmOpRecord op{};
  ASSERT_EQ(Call(ddd_, 0x000C, kCdmOpDefault, &op), 1);
  EXPECT_EQ(op.result.value, 1u);
  struct Case {
    LONG copies;
    WORD check;
    WORD compare;
  };
  // The columns are the copy count, the kCdmOpCheck answer and the kCdmOpCheckCaps answer. The two
  // operations part only at maximum + 1, which the first refuses and the second still answers with
  // 1.
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {maximum, 1, 1}, {maximum + 1, 0, 1}, {-1, 0, 0}};
  for (const Case& c : cases) {
    op.value = &c.copies;
    EXPECT_EQ(Call(ddd_, 0x000C, kCdmOpCheck, &op), c.check) << c.copies;
    EXPECT_EQ(Call(ddd_, 0x000C, kCdmOpCheckCaps, &op), c.compare) << c.copies;
  }
}

}  // namespace
}  // namespace kvt::test
