#pragma once

// What the curve exports share: resolving a curve handle, and making wire bodies of curves.

#include "geometry/foundation/array.h"
#include "geometry/foundation/point3d.h"
#include "modeler/kernel/kxil.h"

namespace modeler {

/// The edge of a curve handle: the first wire edge of a body, or a live edge; else null.
kxil::EDGE* curveEdge(void* handle);
/// A wire body holding a copy of the edge, which is deleted; null on failure, with the message of
/// the module's numbers.
kxil::BODY* wireOfEdge(kxil::EDGE* edge, int module = 10, int number = 2);
/// A new edge on the spline definition; null, with the message of a failed spline edge, when the
/// kernel refuses it.
kxil::EDGE* modelerEdgeFromSpline(const kxil::spline_data& spline);
/// A new wire body holding one new edge on the spline definition; null, with the message of the
/// step that failed, when the kernel refuses either.
kxil::BODY* modelerWireFromSpline(const kxil::spline_data& spline);
/// A free copy of the handle's edge, which the caller deletes.
kxil::EDGE* freeCopy(void* handle);
/// -t for an edge that runs against its curve, else t.
double modelerEdgeToCurveParam(const kxil::EDGE* edge, double param);
/// Brings a parameter into the edge's range: a full turn at a time for ellipses and periodic
/// splines, clamped for other splines.
void modelerNormalizeEdgeParam(const kxil::EDGE* edge, double& param);

/// The spline definition of the handle's curve.
bool splineDefinition(void* handle, kxil::spline_data& data);

/// The definition as the database's arrays.
struct SplineArrays {
    KxGePoint3dArray points;
    KxGeDoubleArray knots;
    KxGeDoubleArray weights;

    explicit SplineArrays(const kxil::spline_data& spline);
};

/// A new wire body of the definition, with the tolerances of a rebuild; null on failure.
void* rebuiltSpline(const kxil::spline_data& spline, bool closed, bool periodic);
/// Makes a new spline from the changed definition and, when it exists, puts it in the caller's
/// cell in place of the old handle, which is deleted and hands on its fit data. False, with the
/// old handle kept, when the kernel refuses the definition.
bool rebuildSpline(void*& handle, const kxil::spline_data& spline, bool closed, bool periodic);
/// Whether the handle's edge starts and ends at one vertex.
bool isClosedEdge(void* handle);

}  // namespace modeler
