// The numbered per-user lists: writing shortens and deletes, reading stops at the first value that
// is missing or cannot be trusted, and a write that fails says so.
#include <gtest/gtest.h>

#include "fax/helpers/fax_reg_list.h"
#include "platform/win/registry.h"
#include "support/sandbox_fixture.h"

#include <string>
#include <vector>

namespace {

// Writes numbered lists of texts and sender records to the registry and reads them back. Read and
// Write go through the list functions, while Raw goes round them to plant a value that the writer
// would not produce. The damage tests therefore write a good list first, spoil its second value
// and count what is still read. Values are numbered from 1 after the stem, so the suffix 2 means
// the second entry.
constexpr char16_t kKey[] = u"Software\\Test\\Forms";
constexpr char16_t kStem[] = u"KVT_FAX_FORMPATH";

class FaxRegListTest : public kvt::test::SandboxTest {
 protected:
  // The buffers point into store, which must keep its size until the texts are copied. Only as
  // many buffers as the returned count are used; 129 characters leave room for 128 and the
  // terminator.
  static std::vector<std::u16string> Read(DWORD chars = 129) {
    std::vector<std::vector<WCHAR>> store(kFaxRegListMax, std::vector<WCHAR>(chars));
    LPWSTR buffers[kFaxRegListMax];
    for (int i = 0; i < kFaxRegListMax; ++i) buffers[i] = store[i].data();
    const int read = uiFax_RegReadString(kKey, kStem, buffers, chars, kFaxRegListMax);
    std::vector<std::u16string> texts;
    for (int i = 0; i < read; ++i) texts.emplace_back(buffers[i]);
    return texts;
  }
  static BOOL Write(const std::vector<std::u16string>& texts) {
    std::vector<LPCWSTR> list;
    for (const auto& text : texts) list.push_back(text.c_str());
    return uiFax_RegWriteString(kKey, kStem, list.data(), static_cast<int>(list.size()));
  }
  // Stores exactly the given bytes, so the data may lack a terminator or have another type. A
  // failed ASSERT leaves only this helper, not the calling test.
  static void Raw(const std::u16string& name, DWORD type, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes), 0);
    RegCloseKey(key);
  }
};

TEST_F(FaxRegListTest, WritingFewerValuesDeletesTheRest) {
  EXPECT_EQ(Read().size(), 0u) << "no key yet";
  ASSERT_TRUE(Write({u"a", u"b", u"c", u"d", u"e"}));
  ASSERT_TRUE(Write({u"x", u"y", u"z"}));
  // Values 4 and 5 left over from the first write would make this x, y, z, d, e.
  EXPECT_EQ(Read(), (std::vector<std::u16string>{u"x", u"y", u"z"}));
  const std::string dump = kvt::test::DumpRegistry(HKEY_CURRENT_USER);
  EXPECT_EQ(dump.find("KVT_FAX_FORMPATH4"), std::string::npos);
  ASSERT_TRUE(Write({}));
  EXPECT_EQ(Read().size(), 0u);
  EXPECT_FALSE(Write(std::vector<std::u16string>(11, u"p"))) << "the lists hold ten";
}

TEST_F(FaxRegListTest, AnUntrustworthyValueEndsTheList) {
  const DWORD number = 7;
  const char16_t unended[3] = {u'a', u'b', u'c'};
  // With its terminator this is 130 characters, one more than Read's buffers hold.
  const std::u16string tooLong(129, u'x');
  struct Row {
    const char* what;
    DWORD type;
    const void* data;
    DWORD bytes;
  };
  const Row rows[] = {
      {"wrong type", REG_DWORD, &number, sizeof number},
      {"not ended", REG_SZ, unended, sizeof unended},
      {"longer than the buffer", REG_SZ, tooLong.c_str(), static_cast<DWORD>((tooLong.size() + 1) * 2)},
  };
  for (const Row& row : rows) {
    // Each row needs a whole list again, because the previous one spoiled the second value.
    ASSERT_TRUE(Write({u"first", u"second", u"third"}));
    Raw(u"KVT_FAX_FORMPATH2", row.type, row.data, row.bytes);
    // The third value is still good but is not reached: reading stops at the bad one instead of
    // skipping it.
    EXPECT_EQ(Read(), std::vector<std::u16string>{u"first"}) << row.what;
  }
}

TEST_F(FaxRegListTest, SenderRecordsMustBeWholeWithEndedTexts) {
  FaxSenderInfo senders[2] = {};
  std::char_traits<char16_t>::copy(senders[0].registrationName, u"Office", 7);
  std::char_traits<char16_t>::copy(senders[1].registrationName, u"Home", 5);
  constexpr char16_t kSenders[] = u"Software\\Test\\Senders";
  ASSERT_TRUE(uiFax_RegWriteStruct(kSenders, u"KVT_FAX_SENDER", senders, 2));
  FaxSenderInfo read[kFaxRegListMax] = {};
  EXPECT_EQ(uiFax_RegReadStruct(kSenders, u"KVT_FAX_SENDER", read, kFaxRegListMax), 2);
  EXPECT_EQ(std::u16string(read[1].registrationName), u"Home");

  FaxSenderInfo unended = senders[1];
  // The record keeps its full size, so only a check of the text field itself can refuse it.
  std::fill(std::begin(unended.telephone), std::end(unended.telephone), u'9');
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSenders, 0, KEY_ALL_ACCESS, &key), 0);
  ASSERT_EQ(RegSetValueExW(key, u"KVT_FAX_SENDER2", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&unended),
                           sizeof unended), 0);
  EXPECT_EQ(uiFax_RegReadStruct(kSenders, u"KVT_FAX_SENDER", read, kFaxRegListMax), 1) << "a text runs past its field";
  ASSERT_EQ(RegSetValueExW(key, u"KVT_FAX_SENDER2", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&senders[1]), 700), 0);
  // Only the count tells here, since the array may still hold Home from the first read.
  EXPECT_EQ(uiFax_RegReadStruct(kSenders, u"KVT_FAX_SENDER", read, kFaxRegListMax), 1) << "short record";
  RegCloseKey(key);
}

TEST_F(FaxRegListTest, AWriteToAKeyWithoutTheRightFails) {
  ASSERT_TRUE(Write({u"kept"}));
  // The rights are lowered only after the first write, which needs them; reading still works, so
  // the old value can be checked.
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_CURRENT_USER, kKey, KEY_READ));
  EXPECT_FALSE(Write({u"new"}));
  EXPECT_EQ(Read(), std::vector<std::u16string>{u"kept"});
}

}  // namespace
