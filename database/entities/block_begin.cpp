#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/entities/block_marker_impl.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/table_kinds_impl.h"

namespace {

constexpr char kClassName[] = "KxDbBlockBegin";
constexpr char kInvalidName[] = "Invalid Block Name:%s";
constexpr int16_t kLegacyType = 12;
constexpr int kErasedFlag = 0x80;
constexpr int kUnloadedFlag = 0x01;

enum Group { kPathName = 1, kSecondText = 3, kBasePoint = 10, kLoadFlags = 71 };

void dxfInFlags(KxDbDxfFiler* filer, KxDbImpBlockTableRecord& block, int flags) {
    if (flags & KxDbImpBlockTableRecord::kExternalReferenceFlag) {
        flags &= ~KxDbImpBlockTableRecord::kResolvedFlag;
    }
    block.assertWriteEnabled();
    block.setXrefFlags(flags);
    block.setBlockFlags(flags);
    if (flags & kErasedFlag) filer->setError(Ozra::eWasErased, "Block record was erased");
}

void dxfInFileGroup(KxDbDxfFiler* filer, KxDbBlockTableRecord& block, const resbuf& group) {
    switch (group.code) {
        case kBasePoint:
            block.setOrigin(group.point3d());
            break;
        case KxDb::kDxfFlags:
            dxfInFlags(filer, *block.imp(), group.value.int16);
            break;
        case kPathName:
            // Every block is written with this group, empty when it has no path: not even an
            // external reference needs one to be read.
            block.setPathName(group.text()[0] != '\0' ? group.text() : nullptr);
            break;
        case KxDb::kDxfName:
            if (kxdbUpperCaseName(group.text()) == block.imp()->storedName()) break;
            filer->setError("Extra blockName:%s for block %s", block.imp()->name().c_str(),
                            group.text());
            break;
        case kLoadFlags:
            // kxdbDxfFixXrefBlocks turns the null reference into the unloaded state.
            if (group.value.int16 & kUnloadedFlag) block.imp()->addBlockReferenceId({});
            break;
    }
}

/// A file names the block, which the block table of the drawing being read has listed before.
Ozra::ErrorStatus dxfInNamedBlock(KxDbDxfFiler* filer) {
    resbuf group;
    if (!filer->nextGroupIs(KxDb::kDxfName, group)) {
        if (filer->isOk()) filer->setError(Ozra::eMissingDxfCode, "Missing Block Name");
        return filer->filerStatus();
    }
    KxDbLegacyContext* read = filer->legacyContext();
    KxDbLegacyState* reader = read ? &kxdbLegacyStateOf(*read) : nullptr;
    const KxDbDatabase* drawing = reader ? reader->currentDrawing : nullptr;
    const auto* blocks = drawing ? kxdbPeek<KxDbBlockTable>(drawing->blockTableId()) : nullptr;
    if (!blocks) return Ozra::eNoDatabase;

    KxDbOpened<KxDbBlockTableRecord> block;
    block.openWith(
        [&](auto*& found) { return blocks->imp()->getAt(group.text(), KxDb::kForWrite, found); });
    if (block.status() == Ozra::eKeyNotFound) {
        filer->setError(Ozra::eInvalidBlockName, kInvalidName, group.text());
        return filer->filerStatus();
    }
    if (!block) return block.status();

    reader->pendingBlockId = block->objectId();
    while (filer->isOk() && filer->nextGroup(group)) dxfInFileGroup(filer, *block, group);
    return filer->filerStatus();
}

void dxfInOwnGroup(KxDbDxfFiler* filer, KxDbBlockTableRecord& block, const resbuf& group) {
    switch (group.code) {
        case kBasePoint:
            block.setOrigin(group.point3d());
            break;
        case KxDb::kDxfName:
            if (group.text() == block.imp()->name() || block.setName(group.text()) == Ozra::eOk)
                break;
            filer->setError(Ozra::eInvalidBlockName, kInvalidName, group.text());
            break;
        case kSecondText:
            if (group.value.text) {
                block.setPathName(group.text());
            } else {
                filer->setError(Ozra::eInvalidBlockName, "Invalid Path name for Block");
            }
            break;
    }
}

KxDbObjectId firstEntityOrEnd(const KxDbImpBlockTableRecord& block) {
    const KxDbObjectId first = block.entities().firstEntityId();
    return first ? first : block.endMarkerId();
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbBlockBegin, KxDbEntity, .create = kxrxNew<KxDbBlockBegin>, .dxfName = "BLOCK",
                  .appName = KxDb::kAppNone);

KxDbBlockBegin::KxDbBlockBegin() : KxDbEntity(KxDbServices::newImp<KxDbImpBlockBegin>()) {}

int16_t KxDbImpBlockBegin::legacyType() const {
    return kLegacyType;
}

KxDbBlockTableRecord* KxDbImpBlockBegin::blockRecord() const {
    if (ownerId()) return kxdbPeek<KxDbBlockTableRecord>(ownerId());
    if (!m_detached) m_detached = std::make_unique<KxDbBlockTableRecord>();
    return m_detached.get();
}

Ozra::ErrorStatus KxDbImpBlockBegin::setOwnerId(KxDbObjectId ownerId) {
    if (m_detached && ownerId) {
        const auto* block = kxdbPeek<KxDbBlockTableRecord>(ownerId);
        if (!block) return Ozra::eNotThatKindOfClass;

        KxDbOpened<> writer;
        if (!block->isWriteEnabled() && writer.open(ownerId, KxDb::kForWrite) != Ozra::eOk) {
            return writer.status();
        }
        block->imp()->copyXrefFrom(m_detached.get());
        m_detached.reset();
    }
    return KxDbImpBlockMarker::setOwnerId(ownerId);
}

Ozra::ErrorStatus KxDbImpBlockBegin::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpBlockMarker::dwgInFields(filer); status != Ozra::eOk)
        return status;
    if (filer->filerType() == KxDb::kFilerFile)
        filer->next<std::string>();  // the block has its name
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpBlockBegin::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpBlockMarker::dwgOutFields(filer); status != Ozra::eOk)
        return status;
    if (filer->filerType() == KxDb::kFilerFile) {
        const auto* block = kxdbPeek<KxDbBlockTableRecord>(ownerId());
        filer->write(block ? block->imp()->name().c_str() : "");
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpBlockBegin::dxfInFields(KxDbDxfFiler* filer) {
    Ozra::ErrorStatus status;
    if (!dxfInHead(filer, kClassName, status)) return status;
    return filer->includesDefaultValues() ? dxfInOwnBlock(filer) : dxfInNamedBlock(filer);
}

Ozra::ErrorStatus KxDbImpBlockBegin::dxfInOwnBlock(KxDbDxfFiler* filer) {
    KxDbBlockTableRecord* block = blockRecord();
    if (!block) return Ozra::eNotThatKindOfClass;
    KxDbOpened<> writer;
    if (!block->isWriteEnabled() && writer.open(ownerId(), KxDb::kForWrite) != Ozra::eOk) {
        return writer.status();
    }

    for (resbuf group; filer->isOk() && filer->nextGroup(group);)
        dxfInOwnGroup(filer, *block, group);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpBlockBegin::dxfOutFields(KxDbDxfFiler* filer) const {
    const KxDbBlockTableRecord* record = blockRecord();
    if (!record) return Ozra::eNotThatKindOfClass;
    if (const auto status = dxfOutHead(filer, kClassName); status != Ozra::eOk) return status;

    const KxDbImpBlockTableRecord& block = *record->imp();
    const bool isFileForm = !filer->includesDefaultValues();
    if (isFileForm) filer->write(KxDb::kDxfName, block.name());
    filer->write(KxDb::kDxfFlags,
                 block.blockFlags() | block.xrefFlags() | (block.isErased() ? kErasedFlag : 0));
    if (block.isUnloaded()) filer->write(kLoadFlags, kUnloadedFlag);
    filer->write(kBasePoint, block.origin);
    if (isFileForm) {
        filer->write(kSecondText, block.name());
        filer->write(kPathName, block.pathName.value_or(""));
    } else {
        filer->write(KxDb::kDxfHeadEntityName, firstEntityOrEnd(block));
        filer->write(KxDb::kDxfName, block.name());
        filer->write(kSecondText, block.pathName.value_or(""));
    }
    return filer->filerStatus();
}
