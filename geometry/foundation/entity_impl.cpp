/*
 * Keeps the link from an implementation object back to its envelopes, and reduces the named
 * movements to transformBy. An object has a main envelope and at most one cross envelope, meant
 * for the other dimension. Either is made on demand and then only borrows the object. The
 * dimension of the main envelope decides the kind that the object reports.
 */
#include "geometry/foundation/entity_impl.h"

namespace {

bool is2dKind(KxGe::EntityId kind) {
    while (kind != KxGe::kEntity2d && kind != KxGe::kImpObject) kind = KxGe::parentKind(kind);
    return kind == KxGe::kEntity2d;
}

KxGeEnvelope* newBorrowingEnvelope(const KxGeImpEntity3d& imp, bool in2d) {
    const KxGeBinding binding = KxGeBinding::borrowing(imp);
    if (in2d) return KxGeEntity2d::newEntity2d(binding);
    return KxGeEntity3d::newEntity3d(binding);
}

}  // namespace

KxGeImpEntity3d::~KxGeImpEntity3d() {
    if (!m_deletesEnvelope || !m_envelope) return;
    // Marked as borrowing first, or the envelope's destructor would delete this object a second
    // time.
    m_envelope->m_mark = KxGeEnvelope::Mark::kBorrows;
    delete m_envelope;
}

KxGeImpEntity3d& KxGeImpEntity3d::translateBy(const KxGeVector3d& offset) {
    return transformBy(KxGeMatrix3d::translation(offset));
}

KxGeImpEntity3d& KxGeImpEntity3d::rotateBy(double angle, const KxGeVector3d& axis,
                                           const KxGePoint3d& center) {
    return transformBy(KxGeMatrix3d::rotation(angle, axis, center));
}

KxGeImpEntity3d& KxGeImpEntity3d::mirror(const KxGeImpPlanarEnt& plane) {
    return transformBy(kxgeMirroring(plane));
}

KxGeImpEntity3d& KxGeImpEntity3d::scaleBy(double factor, const KxGePoint3d& center) {
    return transformBy(KxGeMatrix3d::scaling(factor, center));
}

void KxGeImpEntity3d::setKind(KxGe::EntityId kind) {
    // The sign records the dimension: kCircArc2d is stored as -10, kCircArc3d as 11.
    m_typeCode = static_cast<int16_t>(is2dKind(kind) ? -kind : kind);
}

KxGeImpEntity3d& KxGeImpEntity3d::setEnvelope(KxGeEnvelope* envelope, KxGe::EntityId kind,
                                              bool in2d) {
    // An envelope that this object made for itself may still be referred to.
    if (m_deletesEnvelope && m_envelope != envelope) m_crossEnvelope.reset(m_envelope);
    m_deletesEnvelope = false;
    m_envelope = envelope;
    // Drops the sign of a stored 2D code, which the lookups would not find.
    kind = static_cast<KxGe::EntityId>(std::abs(kind));
    // An object of kind kCircArc3d put into a 2D envelope becomes kCircArc2d.
    setKind(in2d ? KxGe::kindIn2d(kind) : KxGe::kindIn3d(kind));
    return *this;
}

KxGeEnvelope* KxGeImpEntity3d::envelopeIn(bool in2d, bool create) const {
    for (KxGeEnvelope* envelope : {m_envelope, m_crossEnvelope.get()}) {
        if (envelope && envelope->m_is2d == in2d) return envelope;
    }
    if (!create) return nullptr;
    KxGeEnvelope* made = newBorrowingEnvelope(*this, in2d);
    // With a main envelope present, the new one goes into the cross slot and the object's kind
    // stays as it is.
    if (m_envelope) {
        m_crossEnvelope.reset(made);
    } else {
        // The deletion flag is set last, since setEnvelope clears it.
        const_cast<KxGeImpEntity3d*>(this)->setEnvelope(made, type(), in2d).setDeleteApiObj(true);
    }
    return made;
}

KxGeEntity3d* KxGeImpEntity3d::entity3d(bool create) const {
    return static_cast<KxGeEntity3d*>(envelopeIn(false, create));
}

KxGeEntity2d* KxGeImpEntity3d::entity2d(bool create) const {
    return static_cast<KxGeEntity2d*>(envelopeIn(true, create));
}

KxGeEnvelope* KxGeImpEntity3d::owningEnvelope() const {
    // The envelope must also point back at this object, and one that merely borrows it does not
    // count.
    const bool owns =
        m_envelope && m_envelope->m_imp == this && m_envelope->m_mark == KxGeEnvelope::Mark::kOwns;
    return owns ? m_envelope : nullptr;
}
