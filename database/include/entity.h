#pragma once

#include "database/include/extents.h"
#include "database/include/object.h"

class KxCmColor;
class KxDbFullSubentPath;
class KxDbImpEntity;
class KxGeMatrix3d;
class KxGePlane;
class KxGiViewportDraw;
class KxGiWorldDraw;

/// The base of all objects that can be drawn. An entity belongs to a block table record, or to a
/// complex entity; doSubents asks a complex entity to pass a property on to its parts.
class KxDbEntity : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbEntity, KxDbImpEntity);

    KxDbEntity();

    KxDbObjectId blockId() const;

    KxCmColor color() const;
    /// KxDb::kColorNotSet until it is set, or the entity is added to a database.
    uint16_t colorIndex() const;
    virtual Ozra::ErrorStatus setColor(const KxCmColor& color, bool doSubents = true);
    virtual Ozra::ErrorStatus setColorIndex(uint16_t index, bool doSubents = true);

    /// A copy for the caller to free with delString; "0" when the layer is missing.
    char* layer() const;
    KxDbObjectId layerId() const;
    virtual Ozra::ErrorStatus setLayer(KxDbObjectId layerId, bool doSubents = true);
    virtual Ozra::ErrorStatus setLayer(const char* name, bool doSubents = true);

    /// A copy for the caller to free with delString; "BYLAYER" when the linetype is missing.
    char* linetype() const;
    KxDbObjectId linetypeId() const;
    virtual Ozra::ErrorStatus setLinetype(KxDbObjectId linetypeId, bool doSubents = true);
    virtual Ozra::ErrorStatus setLinetype(const char* name, bool doSubents = true);

    double linetypeScale() const;
    virtual Ozra::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);

    KxDb::Visibility visibility() const;
    virtual Ozra::ErrorStatus setVisibility(KxDb::Visibility visibility, bool doSubents = true);

    Ozra::ErrorStatus setPropertiesFrom(const KxDbEntity* source, bool doSubents = true);
    /// Fills the properties that are not set yet with the database's current ones.
    void setDatabaseDefaults();
    void setDatabaseDefaults(KxDbDatabase* database);
    virtual void subSetDatabaseDefaults(KxDbDatabase* database);

    virtual void getEcs(KxGeMatrix3d& ecs) const;
    virtual Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const;
    virtual Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform);
    virtual Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                                 KxDbEntity*& copy) const;
    /// Appends new entities, which belong to the caller.
    virtual Ozra::ErrorStatus explode(KxDbVoidPtrArray& entities) const;

    virtual bool worldDraw(KxGiWorldDraw* draw);
    virtual void viewportDraw(KxGiViewportDraw* draw);
    virtual void saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType);
    /// Tells the entity reactors of changed graphics now, rather than at the close.
    Ozra::ErrorStatus draw();
    void recordGraphicsModified(bool modified = true);

    virtual Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                                       const KxGePoint3d& pickPoint,
                                                       const KxGeMatrix3d& viewXform, int& numPaths,
                                                       KxDbFullSubentPath*& paths,
                                                       int numInserts = 0,
                                                       KxDbObjectId* insertStack = nullptr) const;
    virtual Ozra::ErrorStatus getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                                       KxDbIntArray& markers) const;
    virtual KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const;

    // The editing operations below answer eNotSupported for every class of this library.
    virtual Ozra::ErrorStatus highlight(const KxDbFullSubentPath& path) const;
    virtual Ozra::ErrorStatus unhighlight(const KxDbFullSubentPath& path) const;
    virtual Ozra::ErrorStatus getOsnapPoints(KxDb::OsnapMode mode, int marker,
                                             const KxGePoint3d& pickPoint,
                                             const KxGePoint3d& lastPoint,
                                             const KxGeMatrix3d& viewXform,
                                             KxGePoint3dArray& snapPoints,
                                             KxDbIntArray& geomIds) const;
    virtual Ozra::ErrorStatus getGripPoints(KxGePoint3dArray& gripPoints, KxDbIntArray& osnapModes,
                                            KxDbIntArray& geomIds) const;
    virtual Ozra::ErrorStatus moveGripPointsAt(const KxDbIntArray& indices,
                                               const KxGeVector3d& offset);
    virtual Ozra::ErrorStatus getStretchPoints(KxGePoint3dArray& stretchPoints) const;
    virtual Ozra::ErrorStatus moveStretchPointsAt(const KxDbIntArray& indices,
                                                  const KxGeVector3d& offset);
    virtual Ozra::ErrorStatus intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                            KxGePoint3dArray& points, int thisMarker = 0,
                                            int otherMarker = 0) const;
    virtual Ozra::ErrorStatus intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                            const KxGePlane& plane, KxGePoint3dArray& points,
                                            int thisMarker = 0, int otherMarker = 0) const;
    Ozra::ErrorStatus boundingBoxIntersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                               KxGePoint3dArray& points, int thisMarker,
                                               int otherMarker) const;
    Ozra::ErrorStatus boundingBoxIntersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                               const KxGePlane& plane, KxGePoint3dArray& points,
                                               int thisMarker, int otherMarker) const;
    virtual void list() const {}

protected:
    explicit KxDbEntity(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};
