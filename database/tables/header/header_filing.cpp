// The header section of a release 13 or 14 drawing.

#include <array>

#include "database/core/filers/bit_stream_filer.h"
#include "database/core/filing_support.h"
#include "database/runtime/block_cipher.h"
#include "database/runtime/real_repair.h"
#include "database/tables/header/field_transfer.h"
#include "database/tables/header/header.h"

namespace {

constexpr std::array<uint8_t, KxDbBitStreamFiler::kSentinelSize> kSentinel = {
    0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};

using CheckBlock = std::array<uint16_t, kCipherBlockSize / 2>;

constexpr KxDbFormatVersion kFirstWithCheckBlock{20, 6};
/// The first word takes the sum of the body.
constexpr CheckBlock kCheckWords = {0, 0x7242, 0x7369, 0x6163};

template <class Transfer, class Space>
Ozra::ErrorStatus fileSpace(Transfer& transfer, Space& space) {
    transfer.values(space.insbase, space.extmin, space.extmax, space.limmin, space.limmax,
                    space.elevation, space.ucsorg, space.ucsxdir, space.ucsydir);
    return transfer.hardPointer(space.ucsname);
}

template <class Transfer, class Values>
void fileNumbers(Transfer& transfer, Values& values) {
    const auto fileFlag = [&](auto& flag) {
        transfer.flag(flag);
        if (&flag == &values.dimsho || &flag == &values.worldview) transfer.unusedFlag();
    };
#define KXDB_FLAG(field, ...) fileFlag(values.field);
#define KXDB_VALUE(field, ...) transfer.values(values.field);
    KXDB_HEADER_FLAGS(KXDB_FLAG)
    KXDB_HEADER_SHORTS(KXDB_VALUE)
    transfer.values(values.textqlty);
    KXDB_HEADER_REALS(KXDB_VALUE)
#undef KXDB_FLAG
#undef KXDB_VALUE
}

/// Reads the body back as 16-bit values, as far as they lie within it.
uint16_t sumOfBody(KxDbBitStreamFiler& body) {
    const int64_t end = body.tell();
    body.seek(0, KxDb::kSeekStart);

    uint16_t sum = 0;
    for (uint16_t word = 0; body.tell() < end && body.readUInt16(&word) == Ozra::eOk;) {
        if (body.tell() <= end) sum += word;
    }
    // The last read may have run over the end.
    body.resetFilerStatus();
    body.seek(end, KxDb::kSeekStart);
    return sum;
}

void writeCheckBlock(KxDbBitStreamFiler& body) {
    CheckBlock block = kCheckWords;
    block[0] = sumOfBody(body);
    kxdbStampEncipher(reinterpret_cast<uint8_t*>(block.data()));
    for (const uint16_t word : block) body.writeUInt16(word);
}

}  // namespace

Ozra::ErrorStatus KxDbSpaceVars::dwgInFields(KxDbDwgFiler* filer) {
    KxDbFieldReader reader(*filer);
    const Ozra::ErrorStatus status = fileSpace(reader, *this);
    kxdbRepairPoint3d(insbase);
    return status == Ozra::eUnknownHandle ? Ozra::eOk : status;
}

Ozra::ErrorStatus KxDbSpaceVars::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbFieldWriter writer(*filer);
    return fileSpace(writer, *this);
}

/// A failure sticks to the filer, so the last field's status tells of all.
template <class Transfer, class Header>
Ozra::ErrorStatus KxDbImpHeader::fileBody(Transfer& transfer, Header& header) {
    auto& values = header.m_values;
    auto& current = header.m_current;
    auto& tables = header.m_tables;
    auto& standard = header.m_standardRecords;

    transfer.values(values.leadingReal1, values.leadingReal2, values.leadingReal3,
                    values.leadingReal4, values.leadingText1, values.leadingText2,
                    values.leadingText3, values.leadingText4, values.leadingDate,
                    values.leadingColor);
    transfer.hardPointer(current.viewport);
    fileNumbers(transfer, values);
    transfer.values(values.menu, values.tdcreate, values.tdupdate, values.tdindwg,
                    values.tdusrtimer, values.cecolor, header.m_handseed);
    for (auto* id : {&current.layer, &current.textStyle, &current.linetype, &current.dimStyle,
                     &current.mlineStyle}) {
        transfer.hardPointer(*id);
    }

    Ozra::ErrorStatus status = transfer.part(values.paper);
    if (status == Ozra::eOk) status = transfer.part(values.model);
    if (status == Ozra::eOk) status = transfer.part(header.m_dimVars);
    if (status != Ozra::eOk) return status;

    for (auto* id :
         {&tables.block, &tables.layer, &tables.textStyle, &tables.linetype, &tables.view,
          &tables.ucs, &tables.viewport, &tables.regApp, &tables.dimStyle, &tables.vx}) {
        transfer.hardOwner(*id);
    }
    transfer.hardPointer(header.m_groupDictionary);
    transfer.hardPointer(header.m_mlineStyleDictionary);
    transfer.hardOwner(header.m_namedObjectsDictionary);
    for (auto* id : {&standard.paperSpace, &standard.modelSpace, &standard.byLayerLinetype,
                     &standard.byBlockLinetype}) {
        transfer.hardPointer(*id);
    }
    return transfer.hardPointer(standard.continuousLinetype);
}

Ozra::ErrorStatus KxDbImpHeader::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbBitStreamFiler body(m_database);
    body.controller().setCodePage(filer->controller().codePage());
    body.collectReferences();

    KxDbFieldWriter writer(body);
    Ozra::ErrorStatus status = fileBody(writer, *this);
    if (status != Ozra::eOk) return status;

    if (kxdbFormatVersion(*filer) >= kFirstWithCheckBlock) writeCheckBlock(body);
    status = body.passReferences(filer, filer->filerType() != KxDb::kFilerFile);
    return status == Ozra::eOk ? body.writeSection(filer, kSentinel) : status;
}

Ozra::ErrorStatus KxDbImpHeader::dwgInFields(KxDbDwgFiler* filer) {
    KxDbBitStreamFiler body(m_database);
    body.controller().setCodePage(filer->controller().codePage());
    if (const auto status = body.readSection(filer, kSentinel); status != Ozra::eOk) return status;

    // The check block, where there is one, ends the body; nothing verifies it.
    KxDbFieldReader reader(body);
    return fileBody(reader, *this);
}
