/*
 * Checks that atom names match whatever their case, that different names get different atoms, and
 * that null, empty and over-long names are refused. The tests delete none of their atoms, so each
 * uses names of its own.
 */
#include <gtest/gtest.h>

#include "platform/win/atom.h"
#include "platform/win/system.h"

#include <string>

namespace {

TEST(AtomTable, ANameKeepsItsAtomWhateverItsCase) {
  const ATOM added = AddAtomW(u"kvt atom test Sound");
  // Windows gives string atoms values from 0xC000 up; lower ones are integer atoms.
  ASSERT_GE(added, 0xC000);
  EXPECT_EQ(AddAtomW(u"kvt atom test sound"), added) << "a second addition raises the count only";
  EXPECT_EQ(FindAtomW(u"KVT ATOM TEST SOUND"), added);
  EXPECT_NE(AddAtomW(u"kvt atom test other"), added);
  EXPECT_EQ(FindAtomW(u"kvt atom test never added"), 0);
}

TEST(AtomTable, EmptyAndTooLongNamesHaveNoAtom) {
  const std::u16string longest(kAtomNameLargest, u'a'), tooLong(kAtomNameLargest + 1, u'b');
  EXPECT_NE(AddAtomW(longest.c_str()), 0);
  for (LPCWSTR name : {static_cast<LPCWSTR>(u""), static_cast<LPCWSTR>(nullptr), tooLong.c_str()}) {
    SetLastError(0);
    EXPECT_EQ(AddAtomW(name), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(FindAtomW(name), 0);
  }
}

}  // namespace
