/*
 * Files dimension variables to drawing and DXF files, and checks arrowhead names before they are
 * stored. Macros expand the field lists into a table and into the filing code, and reader and
 * writer share those templates, so both keep one order. Some filers also get arrowhead block ids
 * between the two shared halves. DXF output follows its own list of groups and finds the fields
 * through the table.
 */
#include "database/annotation/dim_style_data.h"

#include <algorithm>
#include <array>

#include "database/annotation/arrow_blocks.h"
#include "database/core/database_impl.h"
#include "database/include/block_table.h"
#include "database/include/dxf_filer.h"
#include "database/include/opened.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/header/field_transfer.h"

namespace {

// Each list entry becomes a table row with its name, group and member pointer. The order of the
// lists matters, since the drawing file code expands the integers and reals from them too.
#define KXDB_FIELD(field, setter, name, group, ...) {name, group, &KxDbDimVars::field},
#define KXDB_TEXT_FIELD(field, getter, setter, name, group, kind) \
    {name, group, &KxDbDimVars::field},
// clang-format off
constexpr KxDbDimVarField kFields[] = {
    KXDB_DIM_INTEGERS(KXDB_FIELD)
    KXDB_DIM_REALS(KXDB_FIELD)
    KXDB_DIM_TEXTS(KXDB_TEXT_FIELD)
    KXDB_DIM_COLORS(KXDB_FIELD)
};
// clang-format on
#undef KXDB_FIELD
#undef KXDB_TEXT_FIELD

// Every group here except 340 must belong to a field in `kFields`, because dxfOutFields
// dereferences the result of the lookup directly.
constexpr int kGroupsInDxfOrder[] = {
    3,   4,   5,   6,   7,   40,  41,  42,  43,  44,  45,  46,  47,  48,  140, 141, 142, 143, 144,
    145, 146, 147, 71,  72,  73,  74,  75,  76,  77,  78,  170, 171, 172, 173, 174, 175, 176, 177,
    178, 270, 271, 272, 273, 274, 340, 275, 280, 281, 282, 283, 284, 285, 286, 287, 288};

constexpr std::array kArrowBlocks = {&KxDbDimVars::dimblk, &KxDbDimVars::dimblk1,
                                     &KxDbDimVars::dimblk2};

template <class Transfer, class Integer>
void fileInteger(Transfer& transfer, Integer& value) {
    // The width picks the encoding: 4 bytes go as a flag, 1 byte as a byte, and the remaining
    // size, 2 bytes, as a plain value.
    if constexpr (sizeof(Integer) == sizeof(int32_t)) {
        transfer.flag(value);
    } else if constexpr (sizeof(Integer) == sizeof(int8_t)) {
        transfer.byte(value);
    } else {
        transfer.values(value);
    }
}

template <class Transfer, class Data>
void fileUpToArrowBlocks(Transfer& transfer, Data& data) {
#define KXDB_INTEGER(field, ...) fileInteger(transfer, data.field);
#define KXDB_REAL(field, ...) transfer.values(data.field);
    // The text style goes between the integers and the reals; moving it would shift all that
    // follows in the stream.
    KXDB_DIM_INTEGERS(KXDB_INTEGER)
    transfer.hardPointer(data.dimtxsty);
    KXDB_DIM_REALS(KXDB_REAL)
#undef KXDB_INTEGER
#undef KXDB_REAL
    transfer.values(data.dimpost, data.dimapost);
}

template <class Transfer, class Data>
Ozra::ErrorStatus fileFromArrowBlocks(Transfer& transfer, Data& data) {
    transfer.values(data.dimblk, data.dimblk1, data.dimblk2);
    return transfer.values(data.dimclrd, data.dimclre, data.dimclrt);
}

// For these two filers dwgOutFields writes the ids and dwgInFields reads them, so both ask here.
// Purge is added for writing alone.
bool readsArrowBlockIds(const KxDbDwgFiler& filer) {
    const KxDb::FilerType type = filer.filerType();
    return type == KxDb::kFilerIdTranslate || type == KxDb::kFilerWblockClone;
}

/// A name is no reference, so the filers that follow references get the blocks' ids as well.
void writeArrowBlockIds(KxDbDwgFiler& filer, const KxDbDimVars& own, KxDbDatabase* database,
                        const KxDbObjectId* styleId) {
    const KxDbDimVars* names = &own;
    KxDbOpened<KxDbBlockTable> blocks;
    if (database) {
        const KxDbImpHeader& header = database->imp()->header();
        // For the current style, the names come from the header's variables in force instead of
        // `own`.
        if (styleId && *styleId && *styleId == header.dimstyle()) names = &header.dimVarsInForce();
        blocks.open(header.blockTableId(), KxDb::kForRead);
    }
    for (const auto field : kArrowBlocks) {
        const std::string& name = names->*field;
        KxDbObjectId id;
        // An empty name, a missing table or an unknown block still writes a null id, because the
        // reader takes one id for each of the three fields.
        if (blocks && !name.empty() && blocks->getAt(name.c_str(), id) != Ozra::eOk) id.setNull();
        filer.writeHardPointer(id);
    }
}

template <class Value>
void writeGroup(KxDbDxfFiler& filer, int group, const Value& value) {
    filer.write(group, value);
}

void writeGroup(KxDbDxfFiler& filer, int group, const KxCmColor& color) {
    filer.write(group, int32_t{color.colorIndex()});
}

}  // namespace

std::span<const KxDbDimVarField> kxdbDimVarFields() {
    return kFields;
}

const KxDbDimVarField* kxdbDimVarFieldOfGroup(int group) {
    const auto* found = std::ranges::find(kFields, group, &KxDbDimVarField::group);
    return found == std::end(kFields) ? nullptr : found;
}

Ozra::ErrorStatus KxDbDimStyleData::setDimblk(const char* name) {
    return setArrowBlock(&KxDbDimVars::dimblk, name);
}

Ozra::ErrorStatus KxDbDimStyleData::setDimblk1(const char* name) {
    return setArrowBlock(&KxDbDimVars::dimblk1, name);
}

Ozra::ErrorStatus KxDbDimStyleData::setDimblk2(const char* name) {
    return setArrowBlock(&KxDbDimVars::dimblk2, name);
}

Ozra::ErrorStatus KxDbDimStyleData::setArrowBlock(std::string KxDbDimVars::*field,
                                                  const char* name) {
    // The name already stored is accepted without checks. Null skips this test and clears the
    // field further down.
    if (name && this->*field == name) return Ozra::eOk;

    const std::string block = kxdbNormalArrowName(name);
    const bool usable =
        validSymbolName(block.c_str(), false) && kxdbEnsureArrowBlock(block.c_str());
    if (!block.empty() && !usable) return Ozra::eInvalidInput;

    // The cut comes after the checks: of a 300-character name that passes, the first 256
    // characters are kept.
    this->*field = block.substr(0, kMaxArrowBlockLength);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbDimStyleData::dwgInFields(KxDbDwgFiler* filer) {
    KxDbFieldReader reader(*filer);
    fileUpToArrowBlocks(reader, *this);
    if (readsArrowBlockIds(*filer)) {
        // The ids are read and dropped, as the fields are filled from the names that follow.
        // Without this, those names would be read from the wrong place.
        for (size_t i = 0; i < kArrowBlocks.size(); ++i) filer->next<KxDbHardPointerId>();
    }
    return fileFromArrowBlocks(reader, *this);
}

Ozra::ErrorStatus KxDbDimStyleData::dwgOutFields(KxDbDwgFiler* filer, KxDbDatabase* database,
                                                 const KxDbObjectId* styleId) const {
    KxDbFieldWriter writer(*filer);
    fileUpToArrowBlocks(writer, *this);
    if (readsArrowBlockIds(*filer) || filer->filerType() == KxDb::kFilerPurge) {
        writeArrowBlockIds(*filer, *this, database, styleId);
    }
    return fileFromArrowBlocks(writer, *this);
}

Ozra::ErrorStatus KxDbDimStyleData::dxfOutFields(KxDbDxfFiler* filer) const {
    for (const int group : kGroupsInDxfOrder) {
        if (group == kDimTextStyleGroup) {
            filer->writeObjectId(group, dimtxsty);
            continue;
        }
        std::visit([&](auto member) { writeGroup(*filer, group, this->*member); },
                   kxdbDimVarFieldOfGroup(group)->member);
    }
    return filer->filerStatus();
}
