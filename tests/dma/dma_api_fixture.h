// A caller of the DMA_* family as an outside program sets one up: a long-form devmode, printer
// data, a fax destination block and the four saved-entry lists, all in its own memory.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/stamps/stamp_info.h"
#include "core/usersettings/paper_margin.h"
#include "core/zolt/fax_records.h"
#include "platform/win/codepage.h"
#include "support/sandbox_fixture.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/kvtdma.h"

#include <cstring>
#include <string>
#include <vector>

namespace kvt::test {

class DmaApiTest : public SandboxTest {
 protected:
  static constexpr DWORD kSlots = 3;

  void SetUp() override {
    SandboxTest::SetUp();
    std::memset(&info, 0, sizeof info);
    info.devmode = devmode.data();
    info.printerData = printerData.data();
    info.faxAddressInfo = fax.data();
    Attach(&info.faxAddressList, faxStates, faxEntries, DMA_FAXADDRESSDATA_SIZE);
    Attach(&info.paperMarginList, marginStates, marginEntries, DMA_PAPERMARGININFO_SIZE);
    Attach(&info.stampList, stampStates, stampEntries, DMA_STAMPINFO_SIZE);
    Attach(&info.faxSenderList, senderStates, senderEntries, DMA_FAXSENDERINFO_SIZE);
  }

  static void Attach(DmaEntryList* list, std::vector<BYTE>& states, std::vector<BYTE>& entries, DWORD size) {
    states.assign(kSlots, 0);
    entries.assign(kSlots * size, 0);
    *list = DmaEntryList{kSlots, size, states.data(), entries.data()};
  }

  // Every byte the caller owns, to show that a refused call changed none of it.
  std::vector<BYTE> Snapshot() const {
    std::vector<BYTE> all;
    for (const std::vector<BYTE>* part : {&devmode, &printerData, &fax, &faxStates, &faxEntries, &marginStates,
                                          &marginEntries, &stampStates, &stampEntries, &senderStates, &senderEntries}) {
      all.insert(all.end(), part->begin(), part->end());
    }
    return all;
  }

  // Items by DDMID, straight through the core.
  void SetItem(DWORD id, DWORD type, DWORD size, DWORD value) {
    ASSERT_EQ(dma_SetValue(id, devmode.data(), printerData.data(), type, size, &value), 0) << std::hex << id;
  }
  void SetItemText(DWORD id, const std::u16string& text) {
    const char16_t* p = text.c_str();
    ASSERT_EQ(dma_SetValue(id, devmode.data(), printerData.data(), 6, static_cast<DWORD>(2 * (text.size() + 1)), &p),
              0);
  }
  // The UTF-16 text of a string item.
  std::u16string ItemText(DWORD id) {
    DWORD type = 0, size = 0, offset = 0, area = 0;
    dma_GetValue(id, devmode.data(), printerData.data(), &type, &size, &offset, &area);
    const BYTE* base = area == 0 ? devmode.data() : area == 1 ? devmode.data() + kDevmodeShortSize : printerData.data();
    return std::u16string(reinterpret_cast<const char16_t*>(base + offset));
  }
  DWORD ItemValue(DWORD id) {
    DWORD type = 0, size = 0, value = 0;
    dma_GetValue(id, devmode.data(), printerData.data(), &type, &size, &value, nullptr);
    return value;
  }

  BYTE* Entry(std::vector<BYTE>& entries, DWORD size, DWORD index) { return entries.data() + index * size; }

  std::vector<BYTE> devmode = std::vector<BYTE>(kDevmodeLongSize);
  std::vector<BYTE> printerData = std::vector<BYTE>(kPrinterDataSize);
  std::vector<BYTE> fax = std::vector<BYTE>(FaxAddressInfoSize(kSlots));
  std::vector<BYTE> faxStates, faxEntries, marginStates, marginEntries, stampStates, stampEntries, senderStates,
      senderEntries;
  DmaAccessInfo info;
};

// Shift-JIS bytes of the katakana "テスト" and of the kanji "日本".
inline const std::string kSjisTest = "\x83\x65\x83\x58\x83\x67";
inline const std::u16string kWideTest = u"\u30C6\u30B9\u30C8";
inline const std::string kSjisNihon = "\x93\xFA\x96\x7B";

}  // namespace kvt::test
