#pragma once

#include "geometry/foundation/kernel/point_list.h"

/// A convex cone of directions in two or three dimensions: the non-negative combinations of
/// axis - g and axis + g for up to two generators g. An empty cone has no axis; it stands for one
/// that would be all of space, and so shares a direction with every other.
class NmCone {
public:
    static constexpr int kMaxGenerators = 2;

    NmCone() = default;
    NmCone(int dimension, const double* axis, int count, const double* const* generators) {
        set(dimension, axis, count, generators);
    }

    bool isEmpty() const { return m_axis.length() == 0; }
    const NmVector& axis() const { return m_axis; }
    int count() const { return static_cast<int>(m_generators.size()); }
    const NmVector& generator(int index) const { return m_generators[index]; }

    void clear() { *this = NmCone(); }
    /// A single ray; empty for a zero axis.
    void setAxis(int dimension, const double* axis);
    void set(int dimension, const double* axis, int count, const double* const* generators);
    void transformBy(const NmMatrix& linearMap);
    NmCone reversed() const;

    /// The opening angle.
    double angle() const;
    bool containsDirection(const double* direction, double tolerance) const;
    bool containsLine(const double* direction, double tolerance) const;
    bool isDisjoint(const NmCone& other, double tolerance) const;
    /// Disjoint from the other and from its reverse.
    bool isSeparated(const NmCone& other, double tolerance) const;

private:
    friend bool nmTangentCone(const NmPointList&, int, int, int, NmCone&);

    KxGeList<NmVector> rays() const;
    void clearIfAllOfSpace();

    NmVector m_axis;
    KxGeList<NmVector> m_generators;
};

/// The cone around the tangents of the curve samples from one node to another. True when they all
/// point one way along its axis; else the cone, if there is one, bounds only their lines.
bool nmTangentCone(const NmPointList& samples, int dimension, int first, int last, NmCone& cone);
