/*
 * Tests the parts the constraint engine is built from, without a model or a devmode. They are the
 * word array that starts inside its record and grows onto the heap, the copying and clearing of
 * whole records, the choice between two actions, the typed comparison of values and the fixed-size
 * list of changed ids.
 */
#include "core/constraint/const_data.h"
#include "core/constraint/const_engine.h"

#include <gtest/gtest.h>

namespace {

TEST(ConstWordArray, NinthValueMovesToAHeapBlockOfThirteenAndDuplicatesChangeNothing) {
  ConstData* data = const_AllocConstData();
  ASSERT_NE(data, nullptr);
  for (WORD v = 1; v <= 8; ++v) ASSERT_EQ(cnstUtil_Add(data->rules7, v), kConstOk);
  EXPECT_EQ(data->rules7.array.entries, data->rules7.inline_);
  ASSERT_EQ(cnstUtil_Add(data->rules7, 9), kConstOk);
  EXPECT_NE(data->rules7.array.entries, data->rules7.inline_);
  EXPECT_EQ(data->rules7.array.capacity, 13);
  // Adding a value that is already present reports success, yet the count stays at 9.
  ASSERT_EQ(cnstUtil_Add(data->rules7, 4), kConstOk);
  EXPECT_EQ(data->rules7.array.count, 9);

  ConstData* copy = const_AllocConstData();
  ASSERT_EQ(cnstUtil_CopyConstInfo(copy, data), kConstOk);
  // The copy needs a heap block of its own, because both records are cleared and freed separately.
  EXPECT_NE(copy->rules7.array.entries, data->rules7.array.entries);
  EXPECT_EQ(copy->rules7.array.entries[8], 9);
  cnstUtil_ClearConstInfo(data);
  EXPECT_EQ(data->rules7.array.count, 0);
  EXPECT_EQ(data->rules7.array.entries, data->rules7.inline_);
  const_FreeConstData(copy);
  const_FreeConstData(data);
}

TEST(ConstAction, StrongerKindReplacesTheKeptOneOnlyByPriority) {
  struct Case {
    SHORT first, second, kept;
  } cases[] = {{3, 1, 1}, {1, 3, 1}, {10, 12, 12}, {12, 10, 12}, {4, 9, 9}, {2, 99, 2}, {0, 4, 4}, {6, 6, 6}};
  // The number of a kind is not its rank: 1 wins over 3, but 12 wins over 10, in either order. The
  // unknown kind 99 does not displace 2.
  for (const Case& c : cases) {
    ConstData data{};
    cnstUtil_UpdateAction(&data, c.first);
    cnstUtil_UpdateAction(&data, c.second);
    EXPECT_EQ(data.action, c.kept) << c.first << " then " << c.second;
  }
  ConstData unknownKept{};
  unknownKept.action = 99;  // a kind outside the table counts as priority 0
  cnstUtil_UpdateAction(&unknownKept, 0);
  EXPECT_EQ(unknownKept.action, 0);
}

TEST(ConstCompare, OperatorsAndTypes) {
  auto num = [](WORD type, LONGLONG n) { return ConstScalar{type, n, nullptr}; };
  const ConstScalar a16 = num(DdmTypeI16, -2), b16 = num(DdmTypeI16, 5);
  struct Case {
    BYTE op;
    ConstScalar first, second;
    WORD expected;
  } cases[] = {
      {1, a16, a16, kCompareTrue},        {1, a16, b16, kCompareFalse},        {2, a16, b16, kCompareTrue},
      {3, b16, a16, kCompareTrue},        {4, a16, a16, kCompareTrue},         {5, a16, b16, kCompareTrue},
      {6, b16, a16, kCompareFalse},       {7, a16, a16, kCompareTrue},         {12, a16, b16, kCompareFalse},
      {9, a16, a16, kCompareUnsupportedOperator}, {13, a16, a16, kCompareUnsupportedOperator},
      {1, a16, num(DdmTypeU16, 65534), kCompareTypeMismatch},
      {3, num(DdmTypeFlag, 1), num(DdmTypeFlag, 0), kCompareUnsupportedOperator},
      {2, num(DdmTypeFlag, 1), num(DdmTypeFlag, 0), kCompareTrue},
      {1, ConstScalar{DdmTypeWStr, 0, u"A"}, ConstScalar{DdmTypeWStr, 0, u"A"}, kCompareTrue},
      {1, ConstScalar{DdmTypeWStr, 0, u"A"}, ConstScalar{DdmTypeWStr, 0, nullptr}, kCompareNullValue},
      {1, num(DdmTypeLogFont, 0), num(DdmTypeLogFont, 0), kCompareUnsupportedType},
  };
  // The types must agree before any values are compared: -2 as I16 and 65534 as U16 share their
  // bytes but give a type mismatch, not equality. Flags can be tested with operator 2 but not with
  // operator 3, and a null string has a result of its own.
  for (const Case& c : cases) {
    EXPECT_EQ(cnstUtil_CompareDevmodeValue(c.op, c.first, c.second), c.expected) << int(c.op);
  }
  // Signed against unsigned reading of the same bytes.
  const BYTE bytes[2] = {0xFE, 0xFF};
  // The low byte comes first, so the bytes form 0xFFFE, which is -2 when signed and 65534 when
  // unsigned.
  ConstScalar s{}, u{};
  ASSERT_TRUE(cnstUtil_ScalarFromBytes(DdmTypeI16, bytes, 2, &s));
  ASSERT_TRUE(cnstUtil_ScalarFromBytes(DdmTypeU16, bytes, 2, &u));
  EXPECT_EQ(s.number, -2);
  EXPECT_EQ(u.number, 65534);
}

TEST(ConstChangedId, AppendsOnceAndKeepsRoomForTheTerminator) {
  WORD list[4] = {};
  cnstUtil_AddChangedID(7, list, 4);
  cnstUtil_AddChangedID(7, list, 4);
  cnstUtil_AddChangedID(8, list, 4);
  cnstUtil_AddChangedID(9, list, 4);
  // Four slots hold three ids and the closing 0, so the 10 is dropped without any error.
  cnstUtil_AddChangedID(10, list, 4);
  EXPECT_EQ(list[0], 7);
  EXPECT_EQ(list[1], 8);
  EXPECT_EQ(list[2], 9);
  EXPECT_EQ(list[3], 0);
}

}  // namespace
