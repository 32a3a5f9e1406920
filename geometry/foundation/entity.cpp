/*
 * Forwards the calls of the public geometry handles to the implementation objects that they hold.
 * An envelope binds one such object, with a mark saying whether it deletes it, and copying an
 * envelope duplicates the object. The 2D entities have no algorithms of their own here: their
 * arguments are raised to 3D and the same implementation code runs.
 */
#include "geometry/foundation/entity.h"

#include "geometry/foundation/entity_impl.h"
#include "geometry/foundation/xy_plane.h"

using KxGe::to3d;

// The kind is set before binding, because bind reads it back and passes it to setEnvelope.
KxGeBinding KxGeBinding::owning(KxGeImpEntity3d* imp, KxGe::EntityId kind) {
    imp->setKind(kind);
    return owning(imp);
}

KxGeEnvelope::KxGeEnvelope(KxGeBinding binding, bool is2d) : m_is2d(is2d) {
    bind(binding);
}

// The copy owns its object even when the source only borrows one.
KxGeEnvelope::KxGeEnvelope(const KxGeEnvelope& other)
    : KxGeEnvelope(KxGeBinding::owning(other.m_imp->copy()), other.m_is2d) {}

KxGeEnvelope::~KxGeEnvelope() {
    release();
}

KxGeEnvelope& KxGeEnvelope::operator=(const KxGeEnvelope& other) {
    if (this == &other) return *this;
    // Copied first: the source may be a part of what this envelope holds.
    KxGeImpEntity3d* duplicate = other.m_imp->copy();
    // Between release and bind there is no object, and the other methods use m_imp without a test,
    // so nothing may be called in between. The envelope owns the duplicate afterwards, even if it
    // borrowed before, and keeps its own dimension.
    release();
    bind(KxGeBinding::owning(duplicate));
    return *this;
}

// A borrowed object is left exactly as it is, so that passing envelopes leave no trace.
void KxGeEnvelope::bind(KxGeBinding binding) {
    m_imp = binding.imp;
    m_mark = binding.owns ? Mark::kOwns : Mark::kBorrows;
    // The object learns its envelope and takes on the counterpart of its kind in the envelope's
    // dimension.
    if (binding.owns) m_imp->setEnvelope(this, m_imp->type(), m_is2d);
}

void KxGeEnvelope::release() {
    // A borrowed object is only let go. The implementation's destructor relies on this when it
    // deletes an envelope that it made for itself.
    if (m_mark == Mark::kOwns) delete m_imp;
    m_imp = nullptr;
}

KxGe::EntityId KxGeEnvelope::type() const {
    return m_imp->type();
}

bool KxGeEnvelope::isKindOf(KxGe::EntityId kind) const {
    return m_imp->isKindOf(kind);
}

KxGeEntity3d* KxGeEntity3d::newEntity3d(KxGeImpEntity3d* owned) {
    return owned ? newEntity3d(KxGeBinding::owning(owned)) : nullptr;
}

KxGeEntity3d* KxGeEntity3d::copy() const {
    // The new envelope is chosen by the kind of the duplicate, so a call through the base class
    // still yields the derived one.
    return newEntity3d(impOf(*this).copy());
}

KxGeEntity2d* KxGeEntity2d::newEntity2d(KxGeImpEntity3d* owned) {
    return owned ? newEntity2d(KxGeBinding::owning(owned)) : nullptr;
}

KxGeEntity2d* KxGeEntity2d::copy() const {
    return newEntity2d(impOf(*this).copy());
}

bool KxGeEntity3d::isEqualTo(const KxGeEntity3d& other, const KxGeTol& tol) const {
    return impOf(*this).isEqualTo(impOf(other), tol);
}

bool KxGeEntity3d::isOn(const KxGePoint3d& point, const KxGeTol& tol) const {
    return impOf(*this).isOn(point, tol);
}

KxGeEntity3d& KxGeEntity3d::transformBy(const KxGeMatrix3d& matrix) {
    impOf(*this).transformBy(matrix);
    return *this;
}

KxGeEntity3d& KxGeEntity3d::translateBy(const KxGeVector3d& offset) {
    impOf(*this).translateBy(offset);
    return *this;
}

KxGeEntity3d& KxGeEntity3d::rotateBy(double angle, const KxGeVector3d& axis,
                                     const KxGePoint3d& center) {
    impOf(*this).rotateBy(angle, axis, center);
    return *this;
}

KxGeEntity3d& KxGeEntity3d::scaleBy(double factor, const KxGePoint3d& center) {
    impOf(*this).scaleBy(factor, center);
    return *this;
}

bool KxGeEntity2d::isEqualTo(const KxGeEntity2d& other, const KxGeTol& tol) const {
    return impOf(*this).isEqualTo(impOf(other), tol);
}

bool KxGeEntity2d::isOn(const KxGePoint2d& point, const KxGeTol& tol) const {
    return impOf(*this).isOn(to3d(point), tol);
}

KxGeEntity2d& KxGeEntity2d::transformBy(const KxGeMatrix2d& matrix) {
    impOf(*this).transformBy(to3d(matrix));
    return *this;
}

KxGeEntity2d& KxGeEntity2d::translateBy(const KxGeVector2d& offset) {
    impOf(*this).translateBy(to3d(offset));
    return *this;
}

KxGeEntity2d& KxGeEntity2d::rotateBy(double angle, const KxGePoint2d& center) {
    // Turning about Z around a centre raised from the plane keeps the entity in z = 0.
    impOf(*this).rotateBy(angle, KxGeVector3d::kZAxis, to3d(center));
    return *this;
}

KxGeEntity2d& KxGeEntity2d::scaleBy(double factor, const KxGePoint2d& center) {
    impOf(*this).scaleBy(factor, to3d(center));
    return *this;
}
