#pragma once

#include <cstdlib>
#include <memory>

#include "geometry/foundation/entity.h"
#include "geometry/foundation/object_impl.h"

class KxGeImpPlanarEnt;

/// Base of every entity's implementation. It is always three-dimensional; a 2D entity lies in
/// z = 0 and has a negative type code. `type` and `isKindOf` follow from that code in both views,
/// so derived classes need not override them.
class KxGeImpEntity3d : public KxGeImpObject {
public:
    ~KxGeImpEntity3d() override;

    KxGe::EntityId type(bool publicView = KxGe::kPublicView) const override {
        const auto kind = static_cast<KxGe::EntityId>(std::abs(m_typeCode));
        return publicView ? kind : KxGe::implementationKind(kind);
    }
    KxGeImpEntity3d* copy() const override = 0;

    virtual bool isEqualTo(const KxGeImpEntity3d& other,
                           const KxGeTol& tol = KxGeContext::gTol) const = 0;
    bool operator==(const KxGeImpEntity3d& other) const { return isEqualTo(other); }
    virtual bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const = 0;

    virtual KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) = 0;
    /// These four call transformBy with their matrix.
    virtual KxGeImpEntity3d& translateBy(const KxGeVector3d& offset);
    virtual KxGeImpEntity3d& rotateBy(double angle, const KxGeVector3d& axis,
                                      const KxGePoint3d& center);
    virtual KxGeImpEntity3d& mirror(const KxGeImpPlanarEnt& plane);
    virtual KxGeImpEntity3d& scaleBy(double factor, const KxGePoint3d& center);

    /// The type code with its sign.
    KxGe::EntityId entityType() const { return static_cast<KxGe::EntityId>(m_typeCode); }
    bool is2d() const { return m_typeCode < 0; }
    /// Stores a 3D kind as it is and a 2D kind negated.
    void setKind(KxGe::EntityId kind);
    /// Gives an entity derived from this one the kind that has this one's dimension.
    void setEntityType(KxGeImpEntity3d& result, KxGe::EntityId kind3d,
                       KxGe::EntityId kind2d) const {
        result.setKind(is2d() ? kind2d : kind3d);
    }

    static KxGeImpEntity3d* impEntity3d(const KxGeEnvelope& envelope) { return envelope.m_imp; }
    KxGeImpEntity3d& setEntity3d(KxGeEntity3d* envelope, KxGe::EntityId kind) {
        return setEnvelope(envelope, kind, false);
    }
    KxGeImpEntity3d& setEntity2d(KxGeEntity2d* envelope, KxGe::EntityId kind) {
        return setEnvelope(envelope, kind, true);
    }
    /// Whether this object deletes its envelope when it goes.
    void setDeleteApiObj(bool deleteEnvelope) { m_deletesEnvelope = deleteEnvelope; }
    /// The envelope that represents this object. When there is none, `create` makes a borrowing
    /// one that goes with this object. To hand an object over, use KxGeEntity3d::newEntity3d.
    KxGeEntity3d* entity3d(bool create) const;
    KxGeEntity2d* entity2d(bool create) const;
    /// The envelope that deletes this object when it goes, or null when none does.
    KxGeEnvelope* owningEnvelope() const;
    explicit operator KxGeEntity3d() const { return KxGeEntity3d(KxGeBinding::borrowing(*this)); }

protected:
    explicit KxGeImpEntity3d(KxGe::EntityId kind) { setKind(kind); }
    /// Copying and assignment take the type code only.
    KxGeImpEntity3d(const KxGeImpEntity3d& other) : KxGeImpObject(), m_typeCode(other.m_typeCode) {}
    KxGeImpEntity3d& operator=(const KxGeImpEntity3d& other) {
        m_typeCode = other.m_typeCode;
        return *this;
    }

private:
    friend class KxGeEnvelope;

    KxGeImpEntity3d& setEnvelope(KxGeEnvelope* envelope, KxGe::EntityId kind, bool in2d);
    KxGeEnvelope* envelopeIn(bool in2d, bool create) const;

    KxGeEnvelope* m_envelope = nullptr;
    /// Made on request when the envelope is of the other dimension.
    mutable std::unique_ptr<KxGeEnvelope> m_crossEnvelope;
    int16_t m_typeCode = 0;
    bool m_deletesEnvelope = false;
};

/// The reflection in a plane.
KxGeMatrix3d kxgeMirroring(const KxGeImpPlanarEnt& plane);
