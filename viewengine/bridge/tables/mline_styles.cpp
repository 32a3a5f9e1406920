/*
 * Handles multiline styles that each own a heap array of elements, with the least and greatest
 * offset kept beside it, and the tables of such styles. Elements enter through
 * mlineStyleElementAppend, which keeps the two offsets in step; the other adding functions lead
 * there. A copy gets its own elements in mlineStyleCopy and gives them up in mlineStyleRelease,
 * and the tables and the allocated styles of the dwg13 functions rest on that pair. Filling a
 * style anew frees nothing, so one that holds elements must be released first.
 */
#include "viewengine/bridge/tables/mline_styles.h"

#include "viewengine/bridge/tables/owned_arrays.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/tables/table_operations.h"

using namespace tarvos;

namespace {

constexpr const char* kInvalidName = "INVALID";
/// A style without elements has this as its least offset, and the negative as its greatest.
constexpr double kNoOffset = 8888.88;

// The style is const but its elements are not, because it holds just a pointer to them;
// dwg13MlineStyleSetProps writes through this span. The count must not be negative, as the cast
// would make it huge.
std::span<MlineElement> elementsOf(const MlineStyle& style) {
    return {style.elements, static_cast<size_t>(style.elementCount)};
}

}  // namespace

void mlineStyleInit(MlineStyle* style) {
    // mlineStyleIsValid looks for this name, so the style counts as invalid until it gets another.
    mlineStyleInitWith(style, nullptr, kInvalidName, 0, 0, 0, 0, 0);
}

void mlineStyleInitWith(MlineStyle* style, DwgRecord* owner, const char* name, int showMiters,
                        int startCaps, int endCaps, double startAngle, double endAngle) {
    *style = {};
    style->owner = owner;
    setText(style->name, orEmpty(name));
    style->showMiters = static_cast<uint16_t>(showMiters);
    // Caps are narrowed to 8 bits, so a value of 256 would be stored as 0.
    style->startCaps = static_cast<uint8_t>(startCaps);
    style->endCaps = static_cast<uint8_t>(endCaps);
    style->startAngle = startAngle;
    style->endAngle = endAngle;
    style->minOffset = kNoOffset;
    style->maxOffset = -kNoOffset;
}

void mlineStyleSetFill(MlineStyle* style, int colour) {
    style->isFilled = 1;
    style->fillColour = static_cast<int16_t>(colour);
}

// Takes everything from the source, the owner included, where ltype13Copy keeps the target's. When
// memory runs out the target stays as it was. Its element pointer must be valid or null, since it
// is freed.
int mlineStyleCopy(MlineStyle* copy, const MlineStyle* source) {
    MlineStyle fresh = *source;
    if (!unshareItems(fresh.elements, fresh.elementCount)) return DWG_ERR_MEMORY;
    mlineStyleFreeElements(copy);
    *copy = fresh;
    return DWG_OK;
}

int mlineStyleElementAppend(MlineStyle* style, const MlineElement* element) {
    // Read before the append, in case `element` points into the array that grows.
    const double offset = element->offset;
    if (!appendItem(style->elements, style->elementCount, *element)) return DWG_ERR_MEMORY;
    // The first element replaces the starting values outright. Comparing with them would go wrong
    // for a first offset of 9000, where the least would stay 8888.88. Offsets 0.5 and then -0.5
    // give -0.5 and 0.5.
    const bool isFirst = style->elementCount == 1;
    style->minOffset = isFirst ? offset : std::min(style->minOffset, offset);
    style->maxOffset = isFirst ? offset : std::max(style->maxOffset, offset);
    return DWG_OK;
}

int mlineStyleElementAdd(MlineStyle* style, const MlineElement* element) {
    return mlineStyleElementAppend(style, element);
}

int mlineStyleElementAddValues(MlineStyle* style, double offset, int colour, int linetype) {
    const MlineElement element{offset, static_cast<int16_t>(colour), linetype};
    return mlineStyleElementAppend(style, &element);
}

// A style without elements gives a blank element, and an index outside the style gives element 0.
MlineElement mlineStyleElementAt(const MlineStyle* style, int index) {
    if (style->elementCount <= 0) return {};
    return style->elements[index >= 0 && index < style->elementCount ? index : 0];
}

// Leaves the least and greatest offset as they were; the next append finds itself first and
// replaces them.
void mlineStyleFreeElements(MlineStyle* style) {
    globalMemFree(std::exchange(style->elements, nullptr));
    style->elementCount = 0;
}

void mlineStyleRelease(MlineStyle* style) {
    mlineStyleFreeElements(style);
}

// Judges by the name alone, in any case of letters. A style without elements is valid if it is
// named otherwise.
bool mlineStyleIsValid(const MlineStyle* style) {
    return !platform::equalNoCase(textOf(style->name), kInvalidName);
}

void mlineTableInit(MlineStyleTable* table, DwgRecord* owner) {
    // Frees the old styles first, so the table must be a constructed one.
    mlineTableFree(table);
    table->owner = owner;
}

void mlineTableInitFields(MlineStyleTable* table, DwgRecord* owner) {
    mlineTableInit(table, owner);
}

int mlineTableAppend(MlineStyleTable* table, const MlineStyle* style) {
    // Cleared because mlineStyleCopy frees the target's elements. Once appended, the entry owns
    // what the copy held, so just a failure releases it.
    MlineStyle copy{};
    if (mlineStyleCopy(&copy, style) == DWG_OK && table->entries.append(copy) >= 0) return DWG_OK;
    mlineStyleRelease(&copy);
    return DWG_ERR_MEMORY;
}

int mlineTableFind(const MlineStyleTable* table, const char* name) {
    return table->entries.find(orEmpty(name));
}

// An index outside the table is a failure here, and `name` is left unwritten.
int mlineTableGetName(const MlineStyleTable* table, int index, char* name) {
    if (!table || !table->entries.has(index)) return DWG_FAILED;
    copyText(name, DWG13_TEXT_SIZE, table->entries.nameAt(index));
    return DWG_OK;
}

// An index outside the table does not stand for 0, as it does for linetypes: index 9 of five
// styles gives an "INVALID" one with DWG_OK. A caller can tell by mlineStyleIsValid.
int mlineTableCopyAt(const MlineStyleTable* table, int index, MlineStyle* copy) {
    if (table && table->entries.has(index)) return mlineStyleCopy(copy, &table->entries[index]);
    mlineStyleRelease(copy);
    mlineStyleInit(copy);
    return DWG_OK;
}

void mlineTableFree(MlineStyleTable* table) {
    // Clearing the entries would not free their elements, so each style is released first.
    for (MlineStyle& style : table->entries) mlineStyleRelease(&style);
    table->entries = {};
}

void mlineTableRelease(MlineStyleTable* table) {
    mlineTableFree(table);
}

int dwg13MlineStyleCount(const DwgRecord* dwg) {
    return dwg->mlineStyles ? dwg->mlineStyles->entries.size() : 0;
}

// Without a table the answer is a failure and `index` is not written, so look at the status before
// using it.
int dwg13MlineStyleFind(const DwgRecord* dwg, const char* name, int* index) {
    return dwg->mlineStyles ? findRecord(dwg->mlineStyles->entries, name, index) : DWG_FAILED;
}

// The style is not initialised here, and mlineTableCopyAt frees the elements it finds in it, so
// this counts on allocateArray giving cleared memory.
int dwg13MlineStyleGet(DwgRecord* dwg, int index, MlineStyle** style) {
    *style = allocateArray<MlineStyle>(1);
    if (!*style) return DWG_ERR_MEMORY;
    // Any index outside the table becomes 0. With no styles at all, 0 is outside too, and the
    // caller gets an "INVALID" style and DWG_OK.
    const bool isInTable = index >= 0 && index < dwg13MlineStyleCount(dwg);
    const int status = mlineTableCopyAt(dwg->mlineStyles, isInTable ? index : 0, *style);
    // Leaves the caller a null pointer and nothing to free after a failure.
    if (status != DWG_OK) dwg13MlineStyleDelete(style);
    return status;
}

int dwg13MlineStyleGetName(const DwgRecord*, MlineStyle** style, char* name) {
    if (!name || !style || !*style) return DWG_FAILED;
    copyText(name, DWG13_TEXT_SIZE, textOf((*style)->name));
    return DWG_OK;
}

int dwg13MlineStyleSetProps(MlineStyle** style, int colour, int linetype) {
    // A style without a fill keeps its fill colour, since mlineStyleSetFill would also switch the
    // fill on.
    if ((*style)->isFilled && colour != DWG_KEEP) mlineStyleSetFill(*style, colour);
    for (MlineElement& element : elementsOf(**style)) {
        if (colour != DWG_KEEP) element.colour = static_cast<int16_t>(colour);
        if (linetype != DWG_KEEP) element.linetype = linetype;
    }
    return DWG_OK;
}

// The style has no owner, and the fill colour is stored even when isFilled is 0. The caller ends
// it with dwg13MlineStyleDelete.
int dwg13MlineStyleNew(MlineStyle** style, const char* name, int showMiters, int startCaps,
                       int endCaps, double startAngle, double endAngle, int isFilled,
                       int fillColour) {
    *style = allocateArray<MlineStyle>(1);
    if (!*style) return DWG_ERR_MEMORY;
    mlineStyleInitWith(*style, nullptr, name, showMiters, startCaps, endCaps, startAngle, endAngle);
    (*style)->isFilled = static_cast<uint16_t>(isFilled);
    (*style)->fillColour = static_cast<int16_t>(fillColour);
    return DWG_OK;
}

int dwg13MlineStyleDelete(MlineStyle** style) {
    // The elements go first, as the pointer to them is lost with the style.
    if (*style) mlineStyleRelease(*style);
    globalMemFree(std::exchange(*style, nullptr));
    return DWG_OK;
}

int dwg13MlineStyleElementAdd(MlineStyle** style, const MlineElement* element) {
    return mlineStyleElementAdd(*style, element);
}

// Measures the elements themselves and not the kept offsets: 0.5, 0 and -0.5 give a width of 1,
// and a single element gives 0.
int dwg13MlineStyleWidth(MlineStyle** style, double* width) {
    *width = 0;
    // The range below must not be empty, because minmax has no defined result for one.
    if ((*style)->elementCount <= 0) return DWG_OK;
    const auto range = std::ranges::minmax(elementsOf(**style), {}, &MlineElement::offset);
    *width = range.max.offset - range.min.offset;
    return DWG_OK;
}
