// Field tables of the 21 record categories, in file order.
#include "core/ddd/ddd_schema.h"

#include <iterator>

namespace {

// The initializers follow the member order of DddFieldDef: name, kind, element, minFormat, flags,
// offset. A new member there means changing all five macros. The offset is taken from rec, so a
// table must be paired in kCategories with the same record type its rows name.
#define F(rec, member, name, kind) {name, DddField::kind, 0, 0, 0, offsetof(rec, member)}
#define FV(rec, member, name, kind, fmt) {name, DddField::kind, 0, fmt, 0, offsetof(rec, member)}
#define FULL(rec, member, name, kind) {name, DddField::kind, 0, 0, DDD_FIELD_FULL_ONLY, offsetof(rec, member)}
#define L(rec, member, name, elem) {name, DddField::List, elem, 0, 0, offsetof(rec, member)}
#define LFULL(rec, member, name, elem) {name, DddField::List, elem, 0, DDD_FIELD_FULL_ONLY, offsetof(rec, member)}

// Row order is the order of the bytes in the file, so moving or inserting a row shifts where the
// rows after it are read. The order of members in DddOptionData does not matter, because each row
// carries its own offset.
const DddFieldDef kOption[] = {
    F(DddOptionData, name, "name", Text),
    F(DddOptionData, selectMethod, "select_method", U8),
    F(DddOptionData, defaultIndex, "default_index", U16),
    F(DddOptionData, sizeRef, "size", U16),
    L(DddOptionData, selectItems, "select_items", DDD_KIND_ID),
    L(DddOptionData, constraints7, "conflicts", DDD_KIND_ID),
    L(DddOptionData, constraints8, "requirements", DDD_KIND_ID),
    F(DddOptionData, iconId, "icon", U16),
    FV(DddOptionData, secondText, "second_text", Text, DDD_FMT_SECOND_TEXT),
};

// DddTrayData also has lower and upper, which get no row: they are resolved from sizeRef and are
// not stored in the record.
const DddFieldDef kTray[] = {
    F(DddTrayData, name, "name", Text),
    F(DddTrayData, sizeRef, "size", U16),
    F(DddTrayData, kvtArgument, "kvt_argument", U16),
    L(DddTrayData, papers, "papers", DDD_KIND_ID),
    L(DddTrayData, feeds, "feeds", DDD_KIND_ID),
    FV(DddTrayData, duplex, "duplex", U8, DDD_FMT_DUPLEX),
    FV(DddTrayData, secondText, "second_text", Text, DDD_FMT_SECOND_TEXT),
};

// The rule is one inline ITEM, while conditions and solutions are counted lists. Their element
// kinds differ because a condition holds a join byte besides its item.
const DddFieldDef kConstraints[] = {
    F(DddConstraintsData, rule, "rule", Item),
    F(DddConstraintsData, action, "action", U16),
    F(DddConstraintsData, message, "message", Text),
    L(DddConstraintsData, conditions, "conditions", DDD_KIND_CONDITION),
    L(DddConstraintsData, solutions, "solutions", DDD_KIND_ITEM),
};

const DddFieldDef kImCondition[] = {
    L(DddImConditionData, conditions, "conditions", DDD_KIND_CONDITION),
    F(DddImConditionData, image, "image", ImStruct),
};

// The three size fields and duplexSizeRef are references; the points resolved from them, and
// hasDuplexSize, have no row. A file older than DDD_FMT_DUPLEX and DDD_FMT_PAPER_FLAG supplies
// just the first seven fields.
const DddFieldDef kDddSchemaPaper[] = {
    F(DddPaperData, name, "name", Text),
    F(DddPaperData, kept8, "kept_u8", U8),
    F(DddPaperData, paperSizeRef, "paper_size", U16),
    F(DddPaperData, imageableSizeRef, "imageable_size", U16),
    F(DddPaperData, marginRef, "margins", U16),
    F(DddPaperData, portraitArgument, "portrait_argument", U16),
    F(DddPaperData, kept16, "kept_u16", U16),
    FV(DddPaperData, duplex, "duplex", U8, DDD_FMT_DUPLEX),
    FV(DddPaperData, duplexSizeRef, "duplex_size", U16, DDD_FMT_DUPLEX),
    FV(DddPaperData, additionalFlag, "additional_flag", U16, DDD_FMT_PAPER_FLAG),
};

// The SkipBlock row names h only because a row needs some offset; its bytes are passed over, and
// nothing may be stored there or the record header would be overwritten. The row still has to
// stay, since kfm begins after that block.
const DddFieldDef kFont[] = {
    F(DddFontData, name, "name", Text),
    F(DddFontData, secondName, "second_name", Text),
    F(DddFontData, substitutes, "substitutes", TextArray),
    F(DddFontData, secondList, "second_list", TextArray),
    F(DddFontData, h, "skipped", SkipBlock),
    FULL(DddFontData, kfm, "kfm", Kfm),
    F(DddFontData, additionalFlag, "additional_flag", U16),
    FV(DddFontData, values, "values", TypedValues, DDD_FMT_SECOND_TEXT),
};

// As in kFont, the SkipBlock row borrows the offset of h as a filler and keeps the position right
// for the picture behind it.
const DddFieldDef kImage[] = {
    F(DddImageData, imageKind, "image_kind", U8),
    F(DddImageData, value1, "value_1", U16),
    F(DddImageData, value2, "value_2", U16),
    F(DddImageData, h, "skipped", SkipBlock),
    FULL(DddImageData, picture, "bitmap", Picture),
};

// The full-only fields lie in the middle of the record. When they are not wanted their bytes must
// still be stepped over, or value and iconId would be read from the wrong place.
const DddFieldDef kOptionItem[] = {
    F(DddOptionItemData, name, "name", Text),
    F(DddOptionItemData, refCategory, "ref_category", U16),
    F(DddOptionItemData, refId, "ref_id", U16),
    FULL(DddOptionItemData, sizeRef, "size", U16),
    LFULL(DddOptionItemData, constraints7, "conflicts", DDD_KIND_ID),
    LFULL(DddOptionItemData, constraints8, "requirements", DDD_KIND_ID),
    F(DddOptionItemData, value, "value", Value),
    F(DddOptionItemData, iconId, "icon", U16),
};

const DddFieldDef kZolt[] = {
    F(DddZoltData, ddmid, "item", U16),
    L(DddZoltData, conditions, "conditions", DDD_KIND_CONDITION),
    F(DddZoltData, command, "command", Text),
    F(DddZoltData, argument, "argument", Text),
    FV(DddZoltData, additionalFlag, "additional_flag", U16, DDD_FMT_PAPER_FLAG),
};

// The length of data is a u16 in the file, so one record carries at most 65535 bytes.
const DddFieldDef kKvt[] = {
    L(DddKvtData, conditions, "conditions", DDD_KIND_CONDITION),
    F(DddKvtData, first, "first", U8),
    F(DddKvtData, second, "second", U8),
    F(DddKvtData, data, "data", Bytes),
};

const DddFieldDef kSize[] = {
    F(DddSizeData, lower, "lower", Point),
    F(DddSizeData, upper, "upper", Point),
};

// The raw member is a pointer to a separate DddIconRawData with its own header, not a block held
// inside the icon record.
const DddFieldDef kIcon[] = {
    F(DddIconData, raw, "data", IconBytes),
};

// Unlike in kTray and kDddSchemaPaper, duplex has no minimum format here, because kCategories
// already limits the whole category to DDD_FMT_DUPLEX and later.
const DddFieldDef kPaperType[] = {
    F(DddPaperTypeData, name, "name", Text),
    F(DddPaperTypeData, duplex, "duplex", U8),
    FV(DddPaperTypeData, secondText, "second_text", Text, DDD_FMT_SECOND_TEXT),
};

// elementSize must come before elements, whose length is count times that size: 3 elements of size
// 2 take 6 bytes. The count member has no row because it is part of the GroupElements form.
const DddFieldDef kGrouped[] = {
    F(DddGroupedValues, kept, "kept_u16", U16),
    F(DddGroupedValues, elementType, "element_type", U8),
    F(DddGroupedValues, elementSize, "element_size", U16),
    F(DddGroupedValues, elements, "elements", GroupElements),
};

const DddFieldDef kFavorite[] = {
    F(DddFavoriteData, name, "name", Text),
    L(DddFavoriteData, entries, "entries", DDD_KIND_FAVORITE_ENTRY),
};

const DddFieldDef kAdcQuery[] = {
    F(DddAdcQueryData, targetKind, "target_kind", U16),
    F(DddAdcQueryData, targetItem, "target_item", U16),
    F(DddAdcQueryData, valueType, "value_type", U8),
    F(DddAdcQueryData, valueSize, "value_size", U16),
    F(DddAdcQueryData, queryKind, "query_kind", U8),
    F(DddAdcQueryData, additionalFlag, "additional_flag", U16),
    F(DddAdcQueryData, kept, "kept_u16", U16),
    L(DddAdcQueryData, keys, "keys", DDD_KIND_TEXT),
    L(DddAdcQueryData, valueMap, "value_map", DDD_KIND_TYPED_VALUE),
};

const DddFieldDef kTrayIndex[] = {
    L(DddTrayIndexData, conditions, "conditions", DDD_KIND_CONDITION),
    L(DddTrayIndexData, trays, "trays", DDD_KIND_INDEXED_TRAY),
};

#undef F
#undef FV
#undef FULL
#undef L
#undef LFULL

// std::size accepts only a real array, so the field count follows the table when rows are added,
// and passing a plain pointer does not compile.
#define CAT(cat, name, fmt, rec, fields) \
  {cat, name, fmt, sizeof(rec), fields, static_cast<WORD>(std::size(fields))}

// dddCategoryDef indexes this array by category - 3, so the rows must stay in ascending order
// without a gap or a duplicate. A new category goes at the end, together with a higher upper limit
// in that function. Paired categories such as 3 and 4 share a record type and a field table and
// differ only in number and name.
const DddCategoryDef kCategories[] = {
    CAT(3, "device_options", 0, DddOptionData, kOption),
    CAT(4, "document_items", 0, DddOptionData, kOption),
    CAT(5, "input_trays", 0, DddTrayData, kTray),
    CAT(6, "output_trays", 0, DddTrayData, kTray),
    CAT(7, "conflicts", 0, DddConstraintsData, kConstraints),
    CAT(8, "requirements", 0, DddConstraintsData, kConstraints),
    CAT(9, "picture_parts", 0, DddImConditionData, kImCondition),
    CAT(10, "papers", 0, DddPaperData, kDddSchemaPaper),
    CAT(11, "fonts", 0, DddFontData, kFont),
    CAT(12, "images", 0, DddImageData, kImage),
    CAT(13, "device_option_items", 0, DddOptionItemData, kOptionItem),
    CAT(14, "document_option_items", 0, DddOptionItemData, kOptionItem),
    CAT(15, "zolt_commands", 0, DddZoltData, kZolt),
    CAT(16, "kvt_arguments", 0, DddKvtData, kKvt),
    CAT(17, "sizes", 0, DddSizeData, kSize),
    CAT(18, "icons", 0, DddIconData, kIcon),
    CAT(19, "paper_types", DDD_FMT_DUPLEX, DddPaperTypeData, kPaperType),
    CAT(20, "grouped_values", 0, DddGroupedValues, kGrouped),
    CAT(21, "favorites", 0, DddFavoriteData, kFavorite),
    CAT(22, "adc_queries", 0, DddAdcQueryData, kAdcQuery),
    CAT(23, "tray_indexes", 0, DddTrayIndexData, kTrayIndex),
};

#undef CAT

}  // namespace

const DddCategoryDef* dddCategoryDef(WORD category) {
  if (category < 3 || category > 23) return nullptr;
  // Category 3 is element 0; category 10, for example, gives element 7, "papers".
  return &kCategories[category - 3];
}
