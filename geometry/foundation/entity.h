#pragma once

#include "geometry/foundation/allocation.h"
#include "geometry/foundation/entity_id.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"

class KxGeImpEntity3d;

/// An implementation object on its way into an envelope.
struct KxGeBinding {
    /// The envelope deletes the object.
    static KxGeBinding owning(KxGeImpEntity3d* imp) { return {imp, true}; }
    /// The same, and the object becomes of that kind.
    static KxGeBinding owning(KxGeImpEntity3d* imp, KxGe::EntityId kind);
    /// The object must outlive the envelope.
    static KxGeBinding borrowing(const KxGeImpEntity3d& imp) {
        return {const_cast<KxGeImpEntity3d*>(&imp), false};
    }

    KxGeImpEntity3d* imp;
    bool owns;
};

/// What callers hold of a geometry entity: a handle on the implementation object that does the
/// work. Copies are deep. Derived classes add no data; see geometry/README.md.
class KxGeEnvelope : public KxGeAllocated {
public:
    using Imp = KxGeImpEntity3d;

    virtual ~KxGeEnvelope();

    KxGe::EntityId type() const;
    bool isKindOf(KxGe::EntityId kind) const;

    /// The object behind an envelope, as the class that the envelope's `Imp` names.
    template <class Envelope>
    friend typename Envelope::Imp& impOf(Envelope& envelope);
    template <class Envelope>
    friend const typename Envelope::Imp& impOf(const Envelope& envelope);

protected:
    KxGeEnvelope(KxGeBinding binding, bool is2d);
    KxGeEnvelope(const KxGeEnvelope& other);
    KxGeEnvelope& operator=(const KxGeEnvelope& other);

private:
    friend class KxGeImpEntity3d;

    enum class Mark : int16_t { kOwns = 37, kBorrows = -37 };

    void bind(KxGeBinding binding);
    void release();

    KxGeImpEntity3d* m_imp = nullptr;
    Mark m_mark = Mark::kOwns;
    bool m_is2d;
};

template <class Envelope>
typename Envelope::Imp& impOf(Envelope& envelope) {
    return static_cast<typename Envelope::Imp&>(*envelope.KxGeEnvelope::m_imp);
}

template <class Envelope>
const typename Envelope::Imp& impOf(const Envelope& envelope) {
    return static_cast<const typename Envelope::Imp&>(*envelope.KxGeEnvelope::m_imp);
}

/// Base of every entity in space.
class KxGeEntity3d : public KxGeEnvelope {
public:
    explicit KxGeEntity3d(KxGeBinding binding) : KxGeEnvelope(binding, false) {}

    /// A new envelope of the class that the object's kind names, owned by the caller. Null for a
    /// null object.
    static KxGeEntity3d* newEntity3d(KxGeImpEntity3d* owned);
    static KxGeEntity3d* newEntity3d(KxGeBinding binding);
    /// Of the class that `type` names, and owned by the caller.
    KxGeEntity3d* copy() const;

    bool isEqualTo(const KxGeEntity3d& other, const KxGeTol& tol = KxGeContext::gTol) const;
    bool operator==(const KxGeEntity3d& other) const { return isEqualTo(other); }
    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const;

    KxGeEntity3d& transformBy(const KxGeMatrix3d& matrix);
    KxGeEntity3d& translateBy(const KxGeVector3d& offset);
    KxGeEntity3d& rotateBy(double angle, const KxGeVector3d& axis,
                           const KxGePoint3d& center = KxGePoint3d::kOrigin);
    KxGeEntity3d& mirror(const KxGePlane& plane);
    KxGeEntity3d& scaleBy(double factor, const KxGePoint3d& center = KxGePoint3d::kOrigin);
};

/// Base of every entity in the plane. Its implementation is a 3D one that lies in z = 0.
class KxGeEntity2d : public KxGeEnvelope {
public:
    explicit KxGeEntity2d(KxGeBinding binding) : KxGeEnvelope(binding, true) {}

    /// A new envelope of the class that the object's kind names, owned by the caller. Null for a
    /// null object.
    static KxGeEntity2d* newEntity2d(KxGeImpEntity3d* owned);
    static KxGeEntity2d* newEntity2d(KxGeBinding binding);
    /// Of the class that `type` names, and owned by the caller.
    KxGeEntity2d* copy() const;

    bool isEqualTo(const KxGeEntity2d& other, const KxGeTol& tol = KxGeContext::gTol) const;
    bool operator==(const KxGeEntity2d& other) const { return isEqualTo(other); }
    bool isOn(const KxGePoint2d& point, const KxGeTol& tol = KxGeContext::gTol) const;

    KxGeEntity2d& transformBy(const KxGeMatrix2d& matrix);
    KxGeEntity2d& translateBy(const KxGeVector2d& offset);
    KxGeEntity2d& rotateBy(double angle, const KxGePoint2d& center = KxGePoint2d::kOrigin);
    KxGeEntity2d& mirror(const KxGeLine2d& line);
    KxGeEntity2d& scaleBy(double factor, const KxGePoint2d& center = KxGePoint2d::kOrigin);
};
