#pragma once

#include "database/entities/complex_entity_impl.h"
#include "database/entities/entity_filing.h"
#include "database/include/minsert_block.h"

struct KxDbXform;

/// Where a reference puts its block, as files have it.
struct KxDbInsertPlacement {
    KxGePoint3d position;  ///< in the coordinate system of the normal
    KxGeScale3d scale;
    double rotation = 0;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
};

/// The columns and rows of a multiple insert.
struct KxDbInsertArray {
    uint16_t columns = 0;
    uint16_t rows = 0;
    double columnSpacing = 0;
    double rowSpacing = 0;
};

class KxDbImpBlockReference : public KxDbImpComplexEntity {
public:
    static constexpr int16_t kLegacyType = 14;

    /// Whoever changes these asserts write access first.
    KxDbInsertPlacement placement;
    bool attributesFollow = false;

    KxDbObjectId blockTableRecord() const { return m_blockId; }
    Ozra::ErrorStatus setBlockTableRecord(KxDbObjectId block);
    KxGePoint3d position() const;
    void setPosition(const KxGePoint3d& position);
    KxGeMatrix3d blockTransform() const;
    Ozra::ErrorStatus setBlockTransform(const KxGeMatrix3d& xform);
    /// The block of that name in the drawing; null where it has none.
    static KxDbObjectId blockNamed(const KxDbDatabase* drawing, const char* name);
    /// Takes what the groups of a reference without attributes gave in a DXF file, as its own
    /// reading of them does.
    void storeDxfFields(KxDbObjectId blockId, const KxDbInsertPlacement& newPlacement);

    Ozra::ErrorStatus appendAttribute(KxDbObjectId& id, KxDbEntity* attribute);
    /// For a reference that has just taken over the other's identity.
    Ozra::ErrorStatus takeAttributesFrom(const KxDbImpBlockReference& other);

    /// Null unless attributes follow.
    KxDbEntitySpace* entitySpace() override { return attributesFollow ? &m_attributes : nullptr; }
    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    Ozra::ErrorStatus subClose() override;
    void copyFrom(const KxRxObject* other) override;

    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    bool worldDraw(KxGiWorldDraw* draw) override;

    Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                               const KxGePoint3d& pickPoint,
                                               const KxGeMatrix3d& viewXform, int& numPaths,
                                               KxDbFullSubentPath*& paths, int numInserts,
                                               KxDbObjectId* insertStack) const override;
    Ozra::ErrorStatus getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                               KxDbIntArray& markers) const override;
    KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const override;

    KXDB_DECLARE_FILING();

protected:
    KxDbEntitySpace& memberList() override { return m_attributes; }

    /// Draws the block and the attributes, moved by the offset.
    void drawCell(KxGiWorldDraw* draw, KxDbBlockTableRecord& block,
                  const KxGeVector3d& offset) const;
    virtual void drawCells(KxGiWorldDraw* draw, KxDbBlockTableRecord& block) const {
        drawCell(draw, block, {});
    }

    Ozra::ErrorStatus dxfInInsertFields(KxDbDxfFiler* filer, const char* className,
                                        KxDbInsertArray& array);
    Ozra::ErrorStatus dxfOutInsertFields(KxDbDxfFiler* filer, const char* className,
                                         const KxDbInsertArray& array) const;

private:
    Ozra::ErrorStatus updateXrefRefList(KxDbObjectId blockId, bool add) const;
    KxDbObjectId findBlock(const KxDbDxfFiler& filer, const char* name) const;

    KxDbAttributeSpace m_attributes{*this};
    KxDbObjectId m_blockId;
};

class KxDbImpMInsertBlock : public KxDbImpBlockReference {
public:
    /// No more than this many cells are drawn, whatever a file claims.
    static constexpr int kMaxDrawnCells = 1 << 20;

    KxDbInsertArray array;

    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_FILING();

private:
    void drawCells(KxGiWorldDraw* draw, KxDbBlockTableRecord& block) const override;
    int columnCount() const { return std::max<int>(array.columns, 1); }
    int rowCount() const { return std::max<int>(array.rows, 1); }
    KxGeVector3d cellOffset(int column, int row) const;
};

/// The legacy transform from the coordinates of a reference's block to those around the reference.
/// After a failure the transform is as it was.
Ozra::ErrorStatus kxdbBlockRefXform(const KxDbBlockReference* reference, KxDbXform& xform);
