#pragma once

#include "database/include/entity.h"
#include "database/include/object_iterator.h"
#include "database/include/sequence_end.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/foundation/scale.h"

class KxDbAttribute;
class KxDbImpBlockReference;

/// Places a block into a space or into another block, and may own attributes.
class KxDbBlockReference : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbBlockReference, KxDbImpBlockReference);

    KxDbBlockReference();
    /// A null id is fatal.
    KxDbBlockReference(const KxGePoint3d& position, KxDbObjectId block);

    KxDbObjectId blockTableRecord() const;
    /// Answers eNullObjectId, or eWrongDatabase for a block of another database.
    Ozra::ErrorStatus setBlockTableRecord(KxDbObjectId block);

    /// In world coordinates. It is kept relative to the normal, so set the normal first.
    KxGePoint3d position() const;
    Ozra::ErrorStatus setPosition(const KxGePoint3d& position);
    KxGeScale3d scaleFactors() const;
    Ozra::ErrorStatus setScaleFactors(const KxGeScale3d& factors);
    /// About the normal, in radians.
    double rotation() const;
    Ozra::ErrorStatus setRotation(double angle);
    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry for a vector too short to give a direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);

    /// From the coordinates of the block, less its base point, to those around the reference.
    KxGeMatrix3d blockTransform() const;
    /// Answers eInvalidInput for a matrix that shears.
    Ozra::ErrorStatus setBlockTransform(const KxGeMatrix3d& xform);

    /// Answers eNoDatabase outside a database. The caller closes the attribute.
    Ozra::ErrorStatus appendAttribute(KxDbAttribute* attribute);
    Ozra::ErrorStatus appendAttribute(KxDbObjectId& id, KxDbAttribute* attribute);
    Ozra::ErrorStatus openAttribute(KxDbAttribute*& attribute, KxDbObjectId id, KxDb::OpenMode mode,
                                    bool openErased = false) const;
    /// Answers eNullObjectId for a reference that has never had an attribute.
    Ozra::ErrorStatus openSequenceEnd(KxDbSequenceEnd*& sequenceEnd, KxDb::OpenMode mode);
    /// The caller deletes the iterator.
    KxDbObjectIterator* attributeIterator() const;
    /// Whether `attributeIterator` would stand on an attribute: false exactly where it would be
    /// done at once. Erased attributes do not count, as the iterator passes over them.
    bool hasAttributes() const;

protected:
    explicit KxDbBlockReference(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};
