/*
 * Holds the lookup, checking and storing of the accounting texts, driven by the rules in
 * kQmrEdits. A caller finds the rule by control or item, passes the text to QmrTextPasses and then
 * to QmrStoreText. Storing does not repeat the check, so the order is up to the caller.
 */
#include "docevent/accounting_rules.h"

#include "core/ddd/ddd_access.h"
#include "core/devmode/ddm_access.h"
#include "core/scrambler/scrambler.h"
#include "core/util/resource_service.h"
#include "framework/char_class.h"
#include "framework/typed_text.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"

const QmrEdit* QmrEditOfControl(int edit) {
  for (const QmrEdit& e : kQmrEdits) {
    if (e.edit == edit) return &e;
  }
  return nullptr;
}

const QmrEdit* QmrEditOfItem(DWORD item) {
  for (const QmrEdit& e : kQmrEdits) {
    if (e.item == item) return &e;
  }
  return nullptr;
}

std::string QmrAnsi(const std::u16string& text) {
  // With -1 as the length the count includes the terminator, which pop_back removes: "AB" gives 3
  // bytes and a result of 2. An empty text gives 1 byte and an empty result.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), bytes, nullptr, nullptr);
  ansi.pop_back();
  return ansi;
}

void QmrItemLimits(CdddHandle* ddd, const QmrEdit& rule, LONG* least, LONG* most) {
  *least = 0;
  *most = rule.maxChars;
  if (ddd == nullptr) return;
  LONG* out[2] = {least, most};
  // Choice 1 goes to least and choice 2 to most. Each is read on its own, so a missing one keeps
  // its default of 0 or maxChars.
  for (WORD n = 1; n <= 2; ++n) {
    LPWSTR name = nullptr;
    void* value = nullptr;
    WORD type = 0;
    LONG number = 0;
    if (ddma_GetNameAndDEVMODE(ddd->main, ddd->linked, static_cast<WORD>(rule.item), n, &name, &value, &type) ==
            DDD_OK &&
        value != nullptr && cdddNumberFromBlock(value, type, &number)) {
      *out[n - 1] = number;
    }
    dddFreeBlock(name);
    dddFreeBlock(value);
  }
}

bool QmrTextPasses(CdddHandle* ddd, const QmrEdit& rule, const std::u16string& text) {
  if (text.size() > static_cast<size_t>(rule.maxChars)) return false;
  LONG least = 0, most = 0;
  QmrItemLimits(ddd, rule, &least, &most);
  HMODULE module = resource_get_hInstance();
  BYTE* allowed1 = local_GetCodeTable(module, rule.allowed1, UiCharClassKind::kAllowed1Byte);
  BYTE* allowed2 = local_GetCodeTable(module, rule.allowed2, UiCharClassKind::kAllowed2Byte);
  UiTextMarks marks{};
  uiLoadTextMarks(module, &marks);
  const std::string ansi = QmrAnsi(text);
  // The flag frees an empty text from the length limits only; the character check still runs.
  const bool emptyPasses = ansi.empty() && (rule.flags & UI_EDIT_EMPTY_ALLOWED) != 0;
  const auto bytes = static_cast<LONG>(ansi.size());
  // The one-byte table is required, so the text fails if it can't be loaded.
  const bool ok = allowed1 != nullptr &&
                  uiIsStr(text.c_str(), allowed1, allowed2, nullptr, nullptr, rule.flags, 0, marks) &&
                  (emptyPasses || (bytes >= least && bytes <= most));
  if (allowed1 != nullptr) GlobalFree(allowed1);
  if (allowed2 != nullptr) GlobalFree(allowed2);
  return ok;
}

bool QmrStoreText(BYTE* devmode, BYTE* printerData, const QmrEdit& rule, const std::u16string& text) {
  std::u16string stored = text;
  // An empty text is stored plain, as the dialog expects when it reads the item back. If encoding
  // fails nothing is stored, so the plain text never takes the place of an encoded one.
  if ((rule.flags & QMR_STORED_ENCODED) != 0 && !text.empty()) {
    LPWSTR encoded = nullptr;
    const bool made = qvlib_EncodeOrDecodeData(1, text.c_str(), &encoded) && encoded != nullptr;
    if (made) stored = encoded;
    if (encoded != nullptr) GlobalFree(encoded);
    if (!made) return false;
  }
  LPCWSTR value = stored.c_str();
  // The size is in bytes with the terminator, so "AB" counts 6, and the value is passed as the
  // address of the text pointer.
  return ddm_SetValue(rule.item, devmode, printerData, DdmTypeWStr,
                      static_cast<DWORD>((stored.size() + 1) * sizeof(WCHAR)), &value) == DdmOk;
}
