#pragma once

#include <cstdint>

#include "geometry/foundation/allocation.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/foundation/point2d.h"

/// Base of what a surface keeps between the evaluations of one record.
class KxGeEvaluatorDataSurface : public KxGeAllocated {
public:
    virtual ~KxGeEvaluatorDataSurface() = default;

    /// The same bits as the record's.
    uint16_t computed = 0;
};

/// The record that a surface evaluates into: a parameter, and the values known there. Derivative
/// orders are 1 and 2.
class KxGePointOnSurfaceData {
public:
    static constexpr int kMaxOrder = 2;

    enum ComputedBit : uint16_t {
        kUDeriv1 = 0x1,
        kUDeriv2 = 0x2,
        kVDeriv1 = 0x4,
        kVDeriv2 = 0x8,
        kMixedPartial = 0x10,
        kPoint = 0x20,
        kNormal = 0x40,
    };

    KxGePoint3d point() const { return m_point; }
    KxGeVector3d uDeriv(int order) const { return order == 1 ? m_uDeriv1 : m_uDeriv2; }
    KxGeVector3d vDeriv(int order) const { return order == 1 ? m_vDeriv1 : m_vDeriv2; }
    KxGeVector3d mixedPartial() const { return m_mixedPartial; }
    KxGeVector3d normal() const { return m_normal; }

    void setPoint(const KxGePoint3d& value) { store(m_point, value, kPoint); }
    void setUDeriv(int order, const KxGeVector3d& value) {
        store(order == 1 ? m_uDeriv1 : m_uDeriv2, value, uBit(order));
    }
    void setVDeriv(int order, const KxGeVector3d& value) {
        store(order == 1 ? m_vDeriv1 : m_vDeriv2, value, vBit(order));
    }
    void setMixedPartial(const KxGeVector3d& value) { store(m_mixedPartial, value, kMixedPartial); }
    void setNormal(const KxGeVector3d& value) { store(m_normal, value, kNormal); }

    bool pointIsComputed() const { return computed & kPoint; }
    bool uDerivIsComputed(int order) const { return computed & uBit(order); }
    bool vDerivIsComputed(int order) const { return computed & vBit(order); }
    bool mixedPartialIsComputed() const { return computed & kMixedPartial; }
    bool normalIsComputed() const { return computed & kNormal; }

    KxGePoint2d param;
    /// Applied to everything evaluated; null for none. Belongs to the record's holder.
    const KxGeMatrix3d* transform = nullptr;
    /// Made with `new` by the surface when it finds none. Belongs to the record's holder.
    KxGeEvaluatorDataSurface* evaluatorData = nullptr;
    uint16_t computed = 0;

private:
    friend class KxGeImpPointOnSurface;

    static ComputedBit uBit(int order) { return order == 1 ? kUDeriv1 : kUDeriv2; }
    static ComputedBit vBit(int order) { return order == 1 ? kVDeriv1 : kVDeriv2; }
    template <class Value>
    void store(Value& field, const Value& value, ComputedBit bit) {
        field = value;
        computed |= bit;
        if (evaluatorData) evaluatorData->computed |= bit;
    }

    KxGePoint3d m_point;
    KxGeVector3d m_uDeriv1;
    KxGeVector3d m_uDeriv2;
    KxGeVector3d m_vDeriv1;
    KxGeVector3d m_vDeriv2;
    KxGeVector3d m_mixedPartial;
    KxGeVector3d m_normal;
};
