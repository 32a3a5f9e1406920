/*
 * Reads and writes a block reference in DWG and DXF form. The DWG fields come in one fixed order
 * that reader and writer share, with the attributes after them when there are any. The DXF work
 * runs through dxfInInsertFields and dxfOutInsertFields, which take a class name and an array of
 * columns and rows, so that a derived class with an array can share them. DXF values gather in
 * locals and reach the entity only once the required groups have been seen.
 */
#include "database/core/angles.h"
#include "database/core/peek.h"
#include "database/entities/block_reference_impl.h"
#include "database/include/database.h"
#include "database/runtime/real_repair.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/table_kinds_impl.h"

namespace {

constexpr char kSubclass[] = "KxDbBlockReference";

constexpr int kScaleX = KxDb::kDxfReal + 1;
constexpr int kScaleY = KxDb::kDxfReal + 2;
constexpr int kScaleZ = KxDb::kDxfReal + 3;
constexpr int kColumnSpacing = KxDb::kDxfReal + 4;
constexpr int kRowSpacing = KxDb::kDxfReal + 5;
constexpr int kColumns = KxDb::kDxfInt16;
constexpr int kRows = KxDb::kDxfInt16 + 1;

// The result tells whether the group belonged here. dxfInInsertFields offers a group to this
// overload first and to the array overload next, so the two must not claim the same code. A code
// that never turns up leaves the default in place.
bool takeGroup(const resbuf& group, KxDbInsertPlacement& placement) {
    switch (group.code) {
        case KxDb::kDxfPoint:
            placement.position = group.point3d();
            return true;
        case kScaleX:
            placement.scale.sx = group.value.real;
            return true;
        case kScaleY:
            placement.scale.sy = group.value.real;
            return true;
        case kScaleZ:
            placement.scale.sz = group.value.real;
            return true;
        case KxDb::kDxfAngle:
            placement.rotation = kxdbNormalizeAngle(group.value.real);
            return true;
        case KxDb::kDxfNormal:
            placement.normal = KxDbExtrusion::unitOrZAxis(group.vector3d());
            return true;
        default:
            return false;
    }
}

bool takeGroup(const resbuf& group, KxDbInsertArray& array) {
    switch (group.code) {
        // Counts are kept unsigned, so a 16-bit value with its top bit set comes back as a large
        // count: 40000 is held in the group as -25536, and the cast makes it 40000 again.
        case kColumns:
            array.columns = static_cast<uint16_t>(group.value.int16);
            return true;
        case kRows:
            array.rows = static_cast<uint16_t>(group.value.int16);
            return true;
        case kColumnSpacing:
            array.columnSpacing = group.value.real;
            return true;
        case kRowSpacing:
            array.rowSpacing = group.value.real;
            return true;
        default:
            return false;
    }
}

}  // namespace

Ozra::ErrorStatus KxDbImpBlockReference::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    filer->read(placement.position, placement.scale, placement.rotation, placement.normal);
    kxdbRepairReal(placement.scale.sz);
    filer->readHardPointer(m_blockId);
    // The flag decides what is read next, so the filer is checked before anything is done with it.
    if (filer->read(attributesFollow) != Ozra::eOk) return filer->filerStatus();

    if (attributesFollow) {
        dwgInSubEntities(filer);
    } else {
        // The object may have held attributes before this read. Its list and end marker are
        // emptied so that they agree with the flag.
        m_attributes.clear();
        if (endMarkerId()) setEndMarker({});
    }
    // Only a read from a file enters the reference in its block's list; other filers leave the
    // list alone. The block id must have been read by then.
    if (filer->isOk() && filer->filerType() == KxDb::kFilerFile) updateXrefRefList(m_blockId, true);
    return filer->filerStatus();
}

// The order of the fields must stay that of dwgInFields, since nothing in the data names them.
Ozra::ErrorStatus KxDbImpBlockReference::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    filer->write(placement.position, placement.scale, placement.rotation, placement.normal);
    filer->writeHardPointer(m_blockId);
    filer->write(attributesFollow);
    return attributesFollow ? dwgOutSubEntities(filer) : filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpBlockReference::dxfInFields(KxDbDxfFiler* filer) {
    // Column and row groups are still accepted for a plain reference, but their values end here.
    KxDbInsertArray ignored;
    return dxfInInsertFields(filer, kSubclass, ignored);
}

Ozra::ErrorStatus KxDbImpBlockReference::dxfOutFields(KxDbDxfFiler* filer) const {
    return dxfOutInsertFields(filer, kSubclass, {});
}

KxDbObjectId KxDbImpBlockReference::findBlock(const KxDbDxfFiler& filer, const char* name) const {
    return blockNamed(workingDatabase(filer), name);
}

KxDbObjectId KxDbImpBlockReference::blockNamed(const KxDbDatabase* drawing, const char* name) {
    KxDbObjectId id;
    const auto* blocks = drawing ? kxdbPeek<KxDbBlockTable>(drawing->blockTableId()) : nullptr;
    // A missing drawing, a missing block table and an unknown name all give a null id.
    return blocks && blocks->imp()->getIdByRecentName(name, id) == Ozra::eOk ? id : KxDbObjectId();
}

void KxDbImpBlockReference::storeDxfFields(KxDbObjectId blockId,
                                           const KxDbInsertPlacement& newPlacement) {
    recordModified();
    m_blockId = blockId;
    placement = newPlacement;
    // With the flag off, entitySpace() returns null, so the reference shows no attributes.
    attributesFollow = false;
}

Ozra::ErrorStatus KxDbImpBlockReference::dxfInInsertFields(KxDbDxfFiler* filer,
                                                           const char* className,
                                                           KxDbInsertArray& array) {
    recordModified();
    KxDbObjectId blockId;
    KxDbInsertPlacement newPlacement;
    KxDbInsertArray newArray;
    // Starts from the present flag, so a file without the group leaves it as it was.
    bool hasAttributes = attributesFollow;

    // The base class reads its own groups before the walk over this class's groups begins, and its
    // status goes into the walk.
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), className);
    while (groups.next()) {
        if (groups->code == KxDb::kDxfName) {
            blockId = findBlock(*filer, groups->text());
            // A name that matches no block is reported like a missing name group, and the members
            // keep their old values.
            if (!blockId)
                return filer->setError(Ozra::eMissingDxfCode, "\nMissing DXF group code: %d",
                                       KxDb::kDxfName);
        } else if (groups->code == KxDb::kDxfEntitiesFollow) {
            hasAttributes = groups->value.int16 != 0;
        } else if (!takeGroup(*groups, newPlacement) && !takeGroup(*groups, newArray)) {
            // Reached only when neither the placement nor the array knows the code.
            return groups.reject(Ozra::eInvalidResBuf);
        }
    }
    // A name and an insertion point are required. Without them the method leaves before the stores
    // below.
    if (!groups.isComplete({KxDb::kDxfName, KxDb::kDxfPoint})) return groups.status();

    m_blockId = blockId;
    placement = newPlacement;
    array = newArray;
    attributesFollow = hasAttributes;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpBlockReference::dxfOutInsertFields(KxDbDxfFiler* filer,
                                                            const char* className,
                                                            const KxDbInsertArray& array) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, className);
    if (attributesFollow) filer->write(KxDb::kDxfEntitiesFollow, 1);

    // The file holds the block's name, not its id, so the block must be opened here. If that
    // fails, the groups above have already been written.
    const KxDbOpened<KxDbBlockTableRecord> block(m_blockId, KxDb::kForRead);
    if (!block) return block.status();
    filer->write(KxDb::kDxfName, block->imp()->name());
    filer->write(KxDb::kDxfPoint, placement.position);
    filer->writeOptional(kScaleX, placement.scale.sx, 1.0);
    filer->writeOptional(kScaleY, placement.scale.sy, 1.0);
    filer->writeOptional(kScaleZ, placement.scale.sz, 1.0);
    filer->writeOptional(KxDb::kDxfAngle, placement.rotation, 0.0);
    // Widening to 32 bits keeps a count such as 40000 positive on its way out. Zero is the default
    // here, as in KxDbInsertArray.
    filer->writeOptional(kColumns, int32_t{array.columns}, 0);
    filer->writeOptional(kRows, int32_t{array.rows}, 0);
    filer->writeOptional(kColumnSpacing, array.columnSpacing, 0.0);
    filer->writeOptional(kRowSpacing, array.rowSpacing, 0.0);
    filer->writeOptional(KxDb::kDxfNormal, placement.normal, KxGeVector3d::kZAxis);
    return filer->filerStatus();
}
