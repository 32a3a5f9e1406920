#pragma once

#include "database/core/entity_impl.h"
#include "database/entities/entity_filing.h"
#include "database/include/subent_path.h"
#include "database/solids/modeler/modeler_data.h"

/// The application name of this folder's classes.
inline constexpr char kModelerAppName[] = "\"Tessary\"";

/// An entity whose shape is one object that it owns: a body of the modeler, or a native curve.
class KxDbImpModelerGeometry : public KxDbImpEntity {
public:
    explicit KxDbImpModelerGeometry(bool usesModeler);
    ~KxDbImpModelerGeometry() override;

    bool usesModeler() const { return m_usesModeler; }
    bool isNull() const { return !m_shape.body; }
    void* body() const { return m_shape.body; }
    /// Null when there is none, or it cannot be copied.
    void* copyOfBody() const;
    /// Deletes the body that there was.
    virtual Ozra::ErrorStatus setBody(void* body);
    /// The same, for geometry of either kind.
    void setGeometry(void* geometry, bool usesModeler);
    uint32_t numChanges() const { return m_changeCount; }

    virtual Ozra::ErrorStatus getArea(double& area) const;
    /// 0 after a failure.
    virtual double perimeter() const;

    KxDbSubentId internalSubentId(void* kernelEntity) const;
    void* internalSubentPtr(const KxDbSubentId& id) const;
    Ozra::ErrorStatus updateMarker(int marker) const;
    Ozra::ErrorStatus subentIdOfMarker(int marker, KxDbSubentId& id) const;
    Ozra::ErrorStatus setSubentColor(const KxDbSubentId& id, int color);
    Ozra::ErrorStatus getSubentColor(const KxDbSubentId& id, int& color) const;
    Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                               const KxGePoint3d& pickPoint,
                                               const KxGeMatrix3d& viewXform, int& numPaths,
                                               KxDbFullSubentPath*& paths, int numInserts,
                                               KxDbObjectId* insertStack) const override;
    Ozra::ErrorStatus getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                               KxDbIntArray& markers) const override;
    KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const override;

    Ozra::ErrorStatus setColor(const KxCmColor& color, bool doSubents) override;
    Ozra::ErrorStatus setColorIndex(uint16_t index, bool doSubents) override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus explode(EntitySet& entities) const override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    void viewportDraw(KxGiViewportDraw* draw) override;
    Ozra::ErrorStatus subErase(bool erasing) override;
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    void copyFrom(const KxRxObject* other) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

protected:
    void invalidateGraphics(bool emptyCache = true);
    /// Starts a change of the shape, which can be undone unless there was none.
    void beginChange();
    /// For a shape that has been checked. A body that there was stays its giver's.
    void adoptBody(void* body);
    /// Whether a filer carries the shape: copyFrom copies that by itself.
    static bool carriesShape(const KxDbDwgFiler* filer);
    /// Whether the filer serves copyFrom, which copies the shape after it.
    static bool servesCopy(const KxDbDwgFiler* filer);
    /// Colours the body again when DXF groups have changed the entity's colour.
    void reapplyColor(uint16_t formerIndex);
    /// The side that planar pieces of the shape should face.
    virtual std::optional<KxGeVector3d> facing() const { return std::nullopt; }

    /// Queries of an empty curve give it its default shape.
    mutable KxDbModelerShape m_shape;

private:
    void attachModeler();
    void replaceShape(KxDbModelerShape shape);
    Ozra::ErrorStatus copyShapeFrom(const KxDbImpModelerGeometry& source);
    Ozra::ErrorStatus readShape(KxDbDwgFiler* filer);
    /// In a drawing file a failure to read the shape, or a shape that does not end where the
    /// record's data ends, keeps the entity as filed.
    static Ozra::ErrorStatus unreadInFile(const KxDbDwgFiler* filer, Ozra::ErrorStatus status);
    Ozra::ErrorStatus writeShape(KxDbDwgFiler* filer) const;

    void* m_cache = nullptr;
    void* m_map = nullptr;
    uint32_t m_changeCount = 0;
    bool m_usesModeler;
};
