#pragma once

#include "database/core/entity_impl.h"
#include "database/entities/entity_filing.h"

/// The base of the entities that a complex entity owns.
class KxDbImpSubEntity : public KxDbImpEntity {
public:
    /// The owner, which is not opened. Null when there is none, or it cannot be had.
    KxDbImpEntity* ownerImp() const;
    /// The block that holds the owner.
    KxDbObjectId blockId() const override;
    void xmitPropagateModify() const override;

protected:
    void notifyOwner() const;
};

/// A vertex of no particular kind, which stands at the origin and has no flags.
class KxDbImpVertex : public KxDbImpSubEntity {
public:
    static constexpr int16_t kLegacyType = 20;
    enum Flag : uint8_t {
        kCurveFit = 1,
        kTangentUsed = 2,
        kSplineFit = 8,
        kSplineControl = 16,
        kOf3dPolyline = 32,  ///< Reported, never stored.
        kStoredFlags = kCurveFit | kTangentUsed | kSplineFit | kSplineControl,
    };

    virtual KxGePoint3d position() const { return {}; }
    virtual void setPosition(const KxGePoint3d& /*position*/) {}
    virtual uint8_t vertexFlags() const { return 0; }
    virtual void setVertexFlags(uint8_t /*flags*/) {}
    uint8_t legacyVertexFlags() const { return vertexFlags(); }

    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    /// The DWG operations file the flags, in both directions.
    KXDB_DECLARE_FILING();
};

/// The base of the vertices that keep a position and flags.
class KxDbImpPlacedVertex : public KxDbImpVertex {
public:
    KxGePoint3d position() const override { return m_position; }
    void setPosition(const KxGePoint3d& position) override;
    uint8_t vertexFlags() const override { return m_flags; }
    void setVertexFlags(uint8_t flags) override { m_flags = flags & kStoredFlags; }
    KXDB_DECLARE_LEGACY_FORM();

protected:
    KxGePoint3d m_position;

private:
    uint8_t m_flags = 0;
};

class KxDbImpSequenceEnd : public KxDbImpSubEntity {
public:
    static constexpr int16_t kLegacyType = 17;

    int16_t legacyType() const override { return kLegacyType; }
    void toLegacy(KxDbLegacyContext& context) const override;
    Ozra::ErrorStatus subErase(bool /*erasing*/) override { return Ozra::eCannotBeErasedByCaller; }
    /// It has no graphics to mark.
    void recordModified(bool autoUndo = true,
                        KxDb::UndoKind undoKind = KxDb::kUndoWholeState) override {
        KxDbImpObject::recordModified(autoUndo, undoKind);
    }
    void xmitPropagateModify() const override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
};
