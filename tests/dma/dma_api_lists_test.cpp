/*
 * Runs the calls that move records between the current items and the caller's saved-entry lists,
 * chosen by a kind number: 2 for stamps, 3 for fax senders, 4 for paper margins, 5 for fax
 * destinations. Several tests set items through the core, apply them into a list slot, overwrite
 * the items, then make the entry current and check that the saved values return. The lists are
 * built afresh for each test, but inside a test the steps depend on what earlier ones left in the
 * slots. Refusals are checked by return code, and in places by comparing snapshots of the caller's
 * memory.
 */
#include "dma_api_fixture.h"

#include <gtest/gtest.h>

namespace kvt::test {
namespace {

class DmaApiListsTest : public DmaApiTest {
 protected:
  // The name and the color vary so that a test can tell a saved stamp from the current items; the
  // other values are fixed and come back as szText, dwFlags and wPosition of the entry.
  void SetStampItems(const std::u16string& name, DWORD color) {
    SetItemText(0x0129, name);
    SetItemText(0x012B, u"DRAFT COPY");
    SetItem(0x012D, 5, 4, 0x33FF);
    SetItem(0x012C, 3, 2, color);
    SetItem(0x0507, 1, 4, 1);
    SetItem(0x012E, 3, 2, 2);
    SetItem(0x012F, 3, 2, 0x0202);
  }
  // Takes the margins in the order top, bottom, right, left, which is not the numeric order of
  // their item ids. The casts keep the bit pattern of a signed margin.
  void SetMarginItems(WORD orientation, LONG top, LONG bottom, LONG right, LONG left) {
    SetItem(0x0007, 2, 2, orientation);
    SetItem(0x0723, 4, 4, static_cast<DWORD>(top));
    SetItem(0x0724, 4, 4, static_cast<DWORD>(bottom));
    SetItem(0x0722, 4, 4, static_cast<DWORD>(right));
    SetItem(0x0721, 4, 4, static_cast<DWORD>(left));
  }
  // Views the bytes inside marginEntries, so a later apply into the same slot shows through a
  // reference already taken.
  const PaperMarginValue& Margin(DWORD index) {
    return *reinterpret_cast<const PaperMarginValue*>(Entry(marginEntries, DMA_PAPERMARGININFO_SIZE, index));
  }
};

// The count protocol is run for four kinds with known first and last ids, then for kind 1, whose
// list is checked entry by entry against DMA_GetValue.
TEST_F(DmaApiListsTest, RecordSizesAndEnumerationByKind) {
  // The index is the kind. Kinds 0, 1 and 7 have no record and give 0.
  const int32_t sizes[] = {0, 0, 308, 706, 20, 742, 1442, 0};
  for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(DMA_QueryStructSize(kind), sizes[kind]) << kind;

  struct Case {
    int32_t kind;
    uint32_t count;
    DmaIdEntry first;
    DmaIdEntry last;
  } cases[] = {{2, 9, {0x0129, DMA_ITEM_STRING}, {0x0130, DMA_ITEM_FONT}},
               {3, 5, {0x021B, DMA_ITEM_STRING}, {0x021F, DMA_ITEM_STRING}},
               {4, 4, {0x0223, 0}, {0x0221, 0}},
               {5, 14, {0x0202, 0}, {0x021A, DMA_ITEM_STRING}}};
  for (const Case& c : cases) {
    uint32_t count = 0;
    // A null buffer asks for the count, which arrives together with the size error.
    EXPECT_EQ(DMA_EnumDMAID_ByTargetInfo(&info, c.kind, &count, nullptr), DMA_ERR_BUFFER_SIZE);
    ASSERT_EQ(count, c.count) << c.kind;
    std::vector<DmaIdEntry> entries(count);
    // One entry too few must be refused and must put the needed count back, because the next call
    // passes the same variable. For kind 2 it goes from 9 to 8 and must be at least 9 again.
    count -= 1;
    EXPECT_EQ(DMA_EnumDMAID_ByTargetInfo(&info, c.kind, &count, entries.data()), DMA_ERR_BUFFER_SIZE);
    EXPECT_EQ(DMA_EnumDMAID_ByTargetInfo(&info, c.kind, &count, entries.data()), DMA_OK);
    EXPECT_EQ(entries.front().dmaId, c.first.dmaId);
    EXPECT_EQ(entries.front().flags, c.first.flags);
    EXPECT_EQ(entries.back().dmaId, c.last.dmaId);
    EXPECT_EQ(entries.back().flags, c.last.flags);
  }
  // Kind 1: every item that has a DmaID, each of which names its item again.
  uint32_t count = 0;
  EXPECT_EQ(DMA_EnumDMAID_ByTargetInfo(&info, 1, &count, nullptr), DMA_ERR_BUFFER_SIZE);
  std::vector<DmaIdEntry> all(count);
  ASSERT_EQ(DMA_EnumDMAID_ByTargetInfo(&info, 1, &count, all.data()), DMA_OK);
  // A lower bound, so adding items to the table does not break the test.
  EXPECT_GT(count, 500u);
  // The flags must predict how a numeric read ends: a string or font entry is refused with its own
  // code, and an entry with neither flag reads as a number.
  for (const DmaIdEntry& entry : all) {
    uint32_t value = 0;
    const int32_t got = DMA_GetValue(&info, entry.dmaId, &value);
    EXPECT_EQ(got, entry.flags & DMA_ITEM_STRING ? DMA_ERR_IS_STRING : entry.flags & DMA_ITEM_FONT ? DMA_ERR_IS_FONT
                                                                                                  : DMA_OK)
        << std::hex << entry.dmaId;
  }
  // Kind 6 has a record size of 1442 but no enumeration.
  EXPECT_EQ(DMA_EnumDMAID_ByTargetInfo(&info, 6, &count, all.data()), DMA_ERR_KIND);
}

TEST_F(DmaApiListsTest, StampsAreAppliedFoundMadeCurrentAndDeletedByName) {
  SetStampItems(u"Current", 3);
  // The last slot of three is index 2. The name argument wins over the name item, so the entry is
  // called "Mine" although the item says "Current".
  EXPECT_EQ(DMA_ApplyData(&info, 2, DMA_APPLY_LAST_SLOT, "Mine"), DMA_OK);
  EXPECT_EQ(stampStates[2], DMA_ENTRY_IN_USE);
  // Points into the list's own memory, so the same pointer shows the result of the second apply
  // further down.
  const auto* stamp = reinterpret_cast<const StampInfo*>(Entry(stampEntries, 308, 2));
  EXPECT_EQ(std::u16string(stamp->szName), u"Mine");
  EXPECT_EQ(std::u16string(stamp->szText), u"DRAFT COPY");
  EXPECT_EQ(stamp->dwColor, 3u);
  EXPECT_EQ(stamp->dwFlags, 1u);  // a flag field is a whole word
  EXPECT_EQ(stamp->wPosition, 0x0202);
  char name[8] = {};
  // "Mine" needs four bytes and a NUL. A size of 4 is refused and becomes 5, which the next call
  // then uses.
  uint32_t size = 4;
  EXPECT_EQ(DMA_GetNameFromInfo(stamp, 2, &size, name), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(DMA_GetNameFromInfo(stamp, 2, &size, name), DMA_OK);
  EXPECT_EQ(std::string(name), "Mine");

  // Gives the items values that differ from the saved ones, so the name, color 3 and flag 1 read
  // after the access can have come from the entry alone.
  SetStampItems(u"Other", 9);
  SetItem(0x0507, 1, 4, 0);
  EXPECT_EQ(DMA_AccessibleData(&info, 2, "Mine"), DMA_OK);
  EXPECT_EQ(ItemText(0x0129), u"Mine");
  EXPECT_EQ(ItemValue(0x012C), 3u);
  EXPECT_EQ(ItemValue(0x0507), 1u);
  EXPECT_EQ(DMA_AccessibleData(&info, 2, "Nobody"), DMA_ERR_NO_ENTRY);

  // Mode 0 rewrites the entry of that name from the devmode.
  SetItem(0x012C, 3, 2, 7);
  // The color moves from 3 to 7 in the same slot, seen through the pointer taken earlier.
  EXPECT_EQ(DMA_ApplyData(&info, 2, DMA_APPLY_EXISTING, "Mine"), DMA_OK);
  EXPECT_EQ(stamp->dwColor, 7u);
  EXPECT_EQ(DMA_ApplyData(&info, 2, DMA_APPLY_EXISTING, "Nobody"), DMA_ERR_NO_ENTRY);

  EXPECT_EQ(DMA_DeleteData(&info, 2, "Mine"), DMA_OK);
  // The slot is marked deleted, not unused, and a marked slot no longer answers to its name.
  EXPECT_EQ(stampStates[2], DMA_ENTRY_DELETED);
  EXPECT_EQ(DMA_AccessibleData(&info, 2, "Mine"), DMA_ERR_NO_ENTRY);
  EXPECT_EQ(DMA_DeleteData(&info, 2, "Nobody"), DMA_ERR_NO_ENTRY);
}

TEST_F(DmaApiListsTest, UnendedTextsAreCutWithinTheirFields) {
  // An entry whose text fills its field without a NUL reaches the devmode cut and ended.
  auto* stamp = reinterpret_cast<StampInfo*>(Entry(stampEntries, 308, 0));
  // Ten bytes are four UTF-16 characters and their NUL, so the name is properly ended and only the
  // text is not.
  std::memcpy(stamp->szName, u"Full", 10);
  for (char16_t& c : stamp->szText) c = u'T';
  stampStates[0] = DMA_ENTRY_IN_USE;
  EXPECT_EQ(DMA_AccessibleData(&info, 2, "Full"), DMA_OK);
  EXPECT_EQ(ItemText(0x012B), std::u16string(64, u'T'));
  // And the other way: an item that fills its field comes into the entry ended.
  for (int i = 0; i < 65; ++i) std::memcpy(&devmode[448 + 2 * i], u"U", 2);
  // The item was filled through the raw devmode bytes because SetItemText would have added a NUL.
  // Its 65 characters take bytes 448 to 577, so no end is left inside the field.
  EXPECT_EQ(DMA_ApplyData(&info, 2, DMA_APPLY_EXISTING, "Full"), DMA_OK);
  // The length is given explicitly so that this check does not itself depend on the NUL tested
  // next.
  EXPECT_EQ(std::u16string(stamp->szText, 64), std::u16string(64, u'U'));
  EXPECT_EQ(stamp->szText[64], u'\0');
}

TEST_F(DmaApiListsTest, SenderNamesAreComparedAsBytesInTheActiveCodePage) {
  // The name bytes below mean the intended characters only in code page 932, so the test stops if
  // it cannot be set.
  ASSERT_TRUE(SetAnsiCodePage(932));
  SetItemText(0x071C, u"Sender");
  SetItemText(0x071F, u"0312345678");
  // The four bytes 93 FA 96 7B become the two UTF-16 characters U+65E5 U+672C in the entry.
  EXPECT_EQ(DMA_ApplyData(&info, 3, DMA_APPLY_LAST_SLOT, kSjisNihon.c_str()), DMA_OK);
  const auto* sender = reinterpret_cast<const FaxSenderInfo*>(Entry(senderEntries, 706, 2));
  EXPECT_EQ(std::u16string(sender->registrationName), u"\u65E5\u672C");
  EXPECT_EQ(std::u16string(sender->faxNumber), u"0312345678");
  // Emptied so that the number read after the access must come from the saved entry.
  SetItemText(0x071F, u"");
  EXPECT_EQ(DMA_AccessibleData(&info, 3, kSjisNihon.c_str()), DMA_OK);
  // The test never sets this item itself; the access fills it with the entry's registration name.
  EXPECT_EQ(ItemText(0x071B), u"\u65E5\u672C");
  EXPECT_EQ(ItemText(0x071F), u"0312345678");
  // A name that does not fit the 41 characters of the field is refused before the entry changes.
  EXPECT_EQ(DMA_ApplyData(&info, 3, DMA_APPLY_EXISTING, kSjisNihon.c_str()), DMA_OK);
  // Taken while the last slot holds a valid sender, so a refused apply that had begun to overwrite
  // it would show.
  const std::vector<BYTE> before = Snapshot();
  // Forty-one characters and a NUL need 42 places, one more than the field has.
  EXPECT_EQ(DMA_ApplyData(&info, 3, DMA_APPLY_LAST_SLOT, std::string(41, 'n').c_str()), DMA_ERR_FAILED);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(DmaApiListsTest, PaperMarginsAreStoredInStorageOrderForTheOrientation) {
  // Portrait exchanges margins 3 and 4, landscape the two pairs; the devmode order is top, bottom,
  // right, left.
  SetMarginItems(1, 10, 20, 30, 40);
  SetItem(0x0008, 2, 2, 9);
  // Five digits are allowed, but 99999 is above the largest paper number, 65535.
  EXPECT_EQ(DMA_ApplyData(&info, 4, DMA_APPLY_LAST_SLOT, "99999"), DMA_ERR_FAILED);
  EXPECT_EQ(DMA_ApplyData(&info, 4, DMA_APPLY_LAST_SLOT, "150"), DMA_OK);
  // Only the low 16 bits are compared with the paper number.
  EXPECT_EQ(Margin(2).paperId & 0xFFFF, 150u);
  // The items (10, 20, 30, 40) are stored as (10, 20, 40, 30): in portrait the first two stay and
  // the last two change places.
  EXPECT_EQ(Margin(2).margins[0], 10);
  EXPECT_EQ(Margin(2).margins[1], 20);
  EXPECT_EQ(Margin(2).margins[2], 40);
  EXPECT_EQ(Margin(2).margins[3], 30);
  char name[8] = {};
  uint32_t size = sizeof name;
  EXPECT_EQ(DMA_GetNameFromInfo(&Margin(2), 4, &size, name), DMA_OK);
  EXPECT_EQ(std::string(name), "150");

  // Landscape with zero margins, so the nonzero values read next must come from the entry.
  // Exchanging the pairs of (10, 20, 40, 30) gives (40, 30, 10, 20) as top, bottom, right, left.
  SetMarginItems(2, 0, 0, 0, 0);
  EXPECT_EQ(DMA_AccessibleData(&info, 4, "150"), DMA_OK);
  EXPECT_EQ(ItemValue(0x0723), 40u);  // storage (10, 20, 40, 30) seen in landscape order
  EXPECT_EQ(ItemValue(0x0724), 30u);
  EXPECT_EQ(ItemValue(0x0722), 10u);
  EXPECT_EQ(ItemValue(0x0721), 20u);
  EXPECT_EQ(ItemValue(0x0008), 9u);  // the paper stays
  // An unknown paper has its own error code, different from the one for an unknown stamp name.
  EXPECT_EQ(DMA_AccessibleData(&info, 4, "151"), DMA_ERR_NO_PAPER_MARGIN);

  // In turn: below the range, above it, no digits, six digits, empty, and a digit string with a
  // trailing letter.
  for (const char* bad : {"0", "65536", "abc", "123456", "", "15x"}) {
    EXPECT_EQ(DMA_ApplyData(&info, 4, DMA_APPLY_LAST_SLOT, bad), DMA_ERR_FAILED) << bad;
  }
  SetItem(0x0007, 2, 2, 3);  // an orientation without a margin order
  // Paper 150 was found in landscape above, so here the orientation decides the failure.
  EXPECT_EQ(DMA_AccessibleData(&info, 4, "150"), DMA_ERR_FAILED);
  SetItem(0x0007, 2, 2, 1);
  // The kept sides of the same limits: five digits, 1 and 65535.
  for (const auto& [good, number] : {std::pair{"65535", 65535u}, std::pair{"00001", 1u}, std::pair{"1", 1u}}) {
    // Each pass overwrites the same last slot. "00001" shows that leading zeros count toward the
    // five digits but not toward the value.
    EXPECT_EQ(DMA_ApplyData(&info, 4, DMA_APPLY_LAST_SLOT, good), DMA_OK) << good;
    EXPECT_EQ(Margin(2).paperId & 0xFFFF, number) << good;
  }
}

TEST_F(DmaApiListsTest, FaxDestinationsAreAddressedByPosition) {
  SetItem(0x0702, 3, 2, 2);
  SetItemText(0x0703, u"0123456789");
  SetItemText(0x0705, u"Recipient");
  SetItemText(0x0715, u"pass");
  // The last-slot mode needs no position, so the name may be empty for this kind.
  EXPECT_EQ(DMA_ApplyData(&info, 5, DMA_APPLY_LAST_SLOT, ""), DMA_OK);
  EXPECT_EQ(faxStates[2], DMA_ENTRY_IN_USE);
  // Applying a destination also writes the tag at the start of the fax block: seven UTF-16
  // characters and a NUL, 16 bytes.
  EXPECT_EQ(std::memcmp(fax.data(), u"TLVX001", 16), 0);
  const auto* address = reinterpret_cast<const FaxAddressData*>(Entry(faxEntries, 742, 2));
  EXPECT_EQ(address->numberKind, 2);
  EXPECT_EQ(std::u16string(address->number), u"0123456789");
  EXPECT_EQ(std::u16string(address->boxPassword), u"pass");

  SetItemText(0x0703, u"");
  // Positions count from 1, so "3" is the slot at index 2 that was filled above.
  EXPECT_EQ(DMA_AccessibleData(&info, 5, "3"), DMA_OK);
  EXPECT_EQ(ItemText(0x0703), u"0123456789");
  EXPECT_EQ(DMA_AccessibleData(&info, 5, "2"), DMA_ERR_NO_FAX_ADDRESS);  // an unused slot
  SetItemText(0x0705, u"Changed");
  EXPECT_EQ(DMA_ApplyData(&info, 5, DMA_APPLY_EXISTING, "3"), DMA_OK);
  EXPECT_EQ(std::u16string(address->name), u"Changed");
  // The destination exists, yet this kind is refused: DMA_DeleteData does not serve fax
  // destinations.
  EXPECT_EQ(DMA_DeleteData(&info, 5, "3"), DMA_ERR_KIND);
}

TEST_F(DmaApiListsTest, FaxCountStaysWithinTheListAndWhatCanBeSaved) {
  uint32_t count = 0;
  // The block is still zeroed, and without its tag no count is read from it.
  EXPECT_EQ(DMA_GetFaxAddressNum(fax.data(), &count), DMA_ERR_FAILED);  // no tag yet
  // The third argument chooses the mode: 0 sets the count, 1 adds to it. Setting 2 and adding 1
  // gives 3.
  EXPECT_EQ(DMA_SetFaxAddressNum(&info, 2, 0), DMA_OK);
  EXPECT_EQ(ItemValue(0x017C), 2u);
  EXPECT_EQ(DMA_SetFaxAddressNum(&info, 1, 1), DMA_OK);
  EXPECT_EQ(ItemValue(0x017C), 3u);
  std::memcpy(fax.data(), u"TLVX001", 16);
  // The reader receives only the fax block, so the count must have been stored there as well as in
  // item 0x017C.
  EXPECT_EQ(DMA_GetFaxAddressNum(fax.data(), &count), DMA_OK);
  EXPECT_EQ(count, 3u);

  const std::vector<BYTE> before = Snapshot();
  // The current count is 3, so adding -4 would give -1.
  EXPECT_EQ(DMA_SetFaxAddressNum(&info, -4, 1), DMA_ERR_FAILED);
  EXPECT_EQ(DMA_SetFaxAddressNum(&info, 4, 0), DMA_ERR_FAILED);  // more than the list holds
  // Adding 1 to 3 gives 4, above the three slots of the list.
  EXPECT_EQ(DMA_SetFaxAddressNum(&info, 1, 1), DMA_ERR_FAILED);
  // With the list limit raised out of the way, the second limit shows: 87 is refused and 86
  // accepted.
  info.faxAddressList.count = 100;  // the count alone is read here
  EXPECT_EQ(DMA_SetFaxAddressNum(&info, 87, 0), DMA_ERR_FAILED);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(DMA_SetFaxAddressNum(&info, 86, 0), DMA_OK);
  SetItem(0x017C, 3, 2, 0);
  // From a count of 0, adding -1 falls below zero and is refused.
  EXPECT_EQ(DMA_SetFaxAddressNum(&info, -1, 1), DMA_ERR_FAILED);
}

TEST_F(DmaApiListsTest, ListsAreCheckedBeforeTheyAreRead) {
  // A stamp called "Mine" really exists, so the case with the wrong stamp entry size cannot fail
  // merely because the name is unknown.
  std::memcpy(Entry(stampEntries, 308, 0), u"Mine", 10);
  stampStates[0] = DMA_ENTRY_IN_USE;
  const std::vector<BYTE> before = Snapshot();
  // Each case spoils its own copy of the record; this one restores the pointers, sizes and counts
  // before the next.
  const DmaAccessInfo sound = info;
  // The lambdas capture nothing, so they convert to plain function pointers and receive the record
  // as an argument. Each case changes one thing or nothing, which keeps the expected code tied to
  // a single cause.
  struct Case {
    const char* what;
    void (*breakIt)(DmaAccessInfo*);
    int32_t (*call)(const DmaAccessInfo*);
    int32_t expected;
  } cases[] = {
      {"stamp entry size", [](DmaAccessInfo* i) { i->stampList.entrySize = 307; },
       [](const DmaAccessInfo* i) { return DMA_AccessibleData(i, 2, "Mine"); }, DMA_ERR_FAILED},
      {"sender entry size", [](DmaAccessInfo* i) { i->faxSenderList.entrySize = 742; },
       [](const DmaAccessInfo* i) { return DMA_ApplyData(i, 3, 1, "x"); }, DMA_ERR_FAILED},
      {"margin states missing", [](DmaAccessInfo* i) { i->paperMarginList.states = nullptr; },
       [](const DmaAccessInfo* i) { return DMA_DeleteData(i, 4, "1"); }, DMA_ERR_FAILED},
      {"fax entries missing", [](DmaAccessInfo* i) { i->faxAddressList.entries = nullptr; },
       [](const DmaAccessInfo* i) { return DMA_AccessibleData(i, 5, "1"); }, DMA_ERR_FAILED},
      // A position outside the list names no destination, whether made current or applied.
      {"position above the count", [](DmaAccessInfo*) {},
       [](const DmaAccessInfo* i) { return DMA_AccessibleData(i, 5, "4"); }, DMA_ERR_NO_FAX_ADDRESS},
      {"position 0", [](DmaAccessInfo*) {}, [](const DmaAccessInfo* i) { return DMA_AccessibleData(i, 5, "0"); },
       DMA_ERR_NO_FAX_ADDRESS},
      {"apply at position 0", [](DmaAccessInfo*) {}, [](const DmaAccessInfo* i) { return DMA_ApplyData(i, 5, 0, "0"); },
       DMA_ERR_NO_FAX_ADDRESS},
      {"apply above the count", [](DmaAccessInfo*) {},
       [](const DmaAccessInfo* i) { return DMA_ApplyData(i, 5, 0, "4"); }, DMA_ERR_NO_FAX_ADDRESS},
      {"no fax block", [](DmaAccessInfo* i) { i->faxAddressInfo = nullptr; },
       [](const DmaAccessInfo* i) { return DMA_ApplyData(i, 5, 1, "1"); }, DMA_ERR_FAILED},
      {"no name", [](DmaAccessInfo*) {}, [](const DmaAccessInfo* i) { return DMA_DeleteData(i, 2, nullptr); },
       DMA_ERR_FAILED},
      {"empty list, last slot", [](DmaAccessInfo* i) { i->stampList.count = 0; },
       [](const DmaAccessInfo* i) { return DMA_ApplyData(i, 2, 1, "x"); }, DMA_ERR_FAILED},
      {"mode 2", [](DmaAccessInfo*) {}, [](const DmaAccessInfo* i) { return DMA_ApplyData(i, 2, 2, "Mine"); },
       DMA_ERR_APPLY_MODE},
      {"kind 1 apply", [](DmaAccessInfo*) {}, [](const DmaAccessInfo* i) { return DMA_ApplyData(i, 1, 0, "x"); },
       DMA_ERR_KIND},
      {"kind 6 access", [](DmaAccessInfo*) {}, [](const DmaAccessInfo* i) { return DMA_AccessibleData(i, 6, "1"); },
       DMA_ERR_KIND},
      {"kind 7 delete", [](DmaAccessInfo*) {}, [](const DmaAccessInfo* i) { return DMA_DeleteData(i, 7, "x"); },
       DMA_ERR_KIND},
      {"no record", [](DmaAccessInfo*) {}, [](const DmaAccessInfo*) { return DMA_AccessibleData(nullptr, 2, "x"); },
       DMA_ERR_FAILED},
      {"no record, enumeration", [](DmaAccessInfo*) {},
       [](const DmaAccessInfo*) {
         // The count pointer is valid, so the null record is the sole reason for refusal.
         uint32_t count = 0;
         return DMA_EnumDMAID_ByTargetInfo(nullptr, 2, &count, nullptr);
       },
       DMA_ERR_FAILED},
      {"no count", [](DmaAccessInfo*) {},
       [](const DmaAccessInfo* i) { return DMA_EnumDMAID_ByTargetInfo(i, 2, nullptr, nullptr); }, DMA_ERR_FAILED},
      {"name of kind 5", [](DmaAccessInfo*) {},
       [](const DmaAccessInfo* i) {
         // Buffer and size are both usable here, which leaves the kind as the thing refused.
         uint32_t size = 8;
         char name[8];
         return DMA_GetNameFromInfo(i->faxAddressList.entries, 5, &size, name);
       },
       DMA_ERR_KIND},
      {"name without an entry", [](DmaAccessInfo*) {},
       [](const DmaAccessInfo*) {
         uint32_t size = 8;
         char name[8];
         return DMA_GetNameFromInfo(nullptr, 2, &size, name);
       },
       DMA_ERR_FAILED},
      {"fax count without a block", [](DmaAccessInfo*) {},
       [](const DmaAccessInfo*) {
         uint32_t count = 0;
         return DMA_GetFaxAddressNum(nullptr, &count);
       },
       DMA_ERR_FAILED},
  };
  // The snapshot covers the buffers and not the record itself, so the change made by breakIt does
  // not count as a difference.
  for (const Case& c : cases) {
    info = sound;
    c.breakIt(&info);
    EXPECT_EQ(c.call(&info), c.expected) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
}

}  // namespace
}  // namespace kvt::test
