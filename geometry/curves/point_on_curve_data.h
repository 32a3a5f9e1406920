#pragma once

#include <array>
#include <memory>
#include <optional>

#include "geometry/foundation/allocation.h"
#include "geometry/foundation/matrix3d.h"

/// Base of what a curve keeps for one point between evaluations.
class KxGeEvaluatorDataCurve : public KxGeAllocated {
public:
    virtual ~KxGeEvaluatorDataCurve() = default;

    /// The same as the mask of the record, but for a point that was stored from outside.
    uint16_t computedMask = 0;
};

/// The record that a curve's `evaluate` fills: a parameter, and what is known there.
class KxGePointOnCurve3dData {
public:
    static constexpr int kMaxOrder = 3;

    KxGePointOnCurve3dData() = default;
    /// A copy has the values and the transform, but no evaluator data.
    KxGePointOnCurve3dData(const KxGePointOnCurve3dData& other) : m_values(other.m_values) {}
    KxGePointOnCurve3dData& operator=(const KxGePointOnCurve3dData& other) {
        m_values = other.m_values;
        m_evalData.reset();
        return *this;
    }

    double parameter() const { return m_values.parameter; }
    /// Forgets the computed values.
    void setParameter(double param) {
        m_values.parameter = param;
        resetComputedData();
    }
    /// To be applied to the curve before it is evaluated; null for none.
    const KxGeMatrix3d* transform() const {
        return m_values.transform ? &*m_values.transform : nullptr;
    }
    /// Drops the evaluator data.
    void setTransform(const std::optional<KxGeMatrix3d>& matrix) {
        m_values.transform = matrix;
        deleteEvalData();
    }

    /// Null until the curve makes it, and so always of the class that the curve uses.
    KxGeEvaluatorDataCurve* evalData() const { return m_evalData.get(); }
    /// The curve's evaluator data, made from the arguments on first use.
    template <class EvalData, class... Arguments>
    EvalData& evalDataOrNew(Arguments&&... arguments) {
        if (!m_evalData)
            m_evalData = std::make_unique<EvalData>(std::forward<Arguments>(arguments)...);
        return static_cast<EvalData&>(*m_evalData);
    }
    void deleteEvalData() {
        m_evalData.reset();
        resetComputedData();
    }
    void resetComputedData() {
        m_values.computedMask = 0;
        if (m_evalData) m_evalData->computedMask = 0;
    }

    const KxGePoint3d& point() const { return m_values.point; }
    const KxGeVector3d& deriv(int order) const { return m_values.derivs[order]; }
    bool pointIsComputed() const { return derivIsComputed(0); }
    bool derivIsComputed(int order) const { return m_values.computedMask & (1 << order); }
    void setPoint(const KxGePoint3d& point) {
        m_values.point = point;
        markComputed(0);
    }
    void setDeriv(int order, const KxGeVector3d& deriv) {
        m_values.derivs[order] = deriv;
        markComputed(order);
    }
    /// A point that did not come from the evaluator, whose own mask therefore stays.
    void setKnownPoint(const KxGePoint3d& point) {
        m_values.point = point;
        m_values.computedMask |= 1;
    }

private:
    struct Values {
        double parameter = 0;
        std::optional<KxGeMatrix3d> transform;
        KxGePoint3d point;
        std::array<KxGeVector3d, kMaxOrder + 1> derivs;
        uint16_t computedMask = 0;
    };

    void markComputed(int order) {
        m_values.computedMask |= 1 << order;
        if (m_evalData) m_evalData->computedMask |= 1 << order;
    }

    Values m_values;
    std::unique_ptr<KxGeEvaluatorDataCurve> m_evalData;
};
