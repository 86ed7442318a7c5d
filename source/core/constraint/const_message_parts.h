// The pieces the constraint message texts are made of, shared by the message builders.
#pragma once

#include "core/constraint/const_data.h"
#include "core/constraint/const_values.h"
#include "core/ui_services/ui_data.h"

#include <string>
#include <vector>

namespace cnst_text {

std::u16string LoadText(HINSTANCE module, UINT id);
// A new GlobalAlloc copy of text; null without memory.
LPWSTR GlobalText(const std::u16string& text);
// The display name of an item (value null) or of one of its values, first line only.
bool ItemName(HINSTANCE module, const ConstContext& ctx, DDMID id, const ConstItemValue* value, std::u16string* out,
              bool sizeString = false, const PaperSizeUnit* unit = nullptr);
// One setting line appended to out: the item's name and its value's (its current one when value is null).
bool SettingLine(HINSTANCE module, const ConstContext& ctx, DDMID id, const ConstScalar* value, std::u16string* out,
                 const PaperSizeUnit* unit = nullptr, bool sizeString = false);
// The conflicting settings of the matched rules, each item once: the holding conditions of the
// conflicts, then each unmet requirement's own item with its holding conditions.
bool ConflictLines(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test, const ConstData& data,
                   std::u16string* out, const PaperSizeUnit* unit = nullptr);
// The paper and tray items of the condition flags not yet listed, one line each.
bool local_MakePaperTrayConstString(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test, WORD flags,
                                    std::vector<DDMID>* listed, std::u16string* out,
                                    const PaperSizeUnit* unit = nullptr);
// The settings the matched rules' solutions change, with their new values.
bool SolutionLines(HINSTANCE module, const ConstContext& ctx, const ConstData& data, std::u16string* out,
                   const PaperSizeUnit* unit = nullptr);
// The current value of every item of a 0-ended list, never-listed items and duplicates left out.
bool ChangedLines(HINSTANCE module, const ConstContext& ctx, const WORD* changed, std::u16string* out,
                  const PaperSizeUnit* unit = nullptr);

// Calls each with every matched rule of a category (7, conflicts: array A; 8, requirements: array
// B) of data, in order; false when a rule cannot be read or each says so.
template <class F>
bool ForMatchedRules(const ConstContext& ctx, const ConstData& data, F each, WORD category = DDD_CAT_CONFLICT) {
  const ConstWordArray& rules = category == DDD_CAT_REQUIREMENT ? data.rules8.array : data.rules7.array;
  for (WORD i = 0; i < rules.count; ++i) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(TRUE, ctx.ddd->main, ctx.ddd->linked, category, rules.entries[i], &record) != DDD_OK) {
      return false;
    }
    const bool ok = each(*reinterpret_cast<DddConstraintsData*>(record));
    ddd_Free(&record);
    if (!ok) return false;
  }
  return true;
}

}  // namespace cnst_text
