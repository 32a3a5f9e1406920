#pragma once

// Geometry whose kind is not known.

#include "database/solids/inline_ptr_array.h"
#include "database/solids/kernel/native.h"

class KxDbEntity;
class KxDbExtents;

Ozra::ErrorStatus modelerDeleteGeometry(void* geometry, bool useModeler);
Ozra::ErrorStatus modelerCopyGeometry(void* geometry, void*& copy, bool useModeler);
Ozra::ErrorStatus modelerTransformGeometry(void* geometry, const KxGeMatrix3d& xform,
                                           bool useModeler);
Ozra::ErrorStatus modelerGetGeomExtents(void* geometry, KxDbExtents& extents, bool useModeler);
double modelerGetKernelResolution(bool useModeler);

// Only the kernel answers these.
Ozra::ErrorStatus modelerTransformAttributes(void* cache, const KxGeMatrix3d& xform, int option,
                                             bool useModeler);
Ozra::ErrorStatus modelerGetArea(void* geometry, double& area, bool useModeler);
Ozra::ErrorStatus modelerGetPerimeter(void* geometry, double& perimeter, bool useModeler);

bool modelerIsEllipse(void* geometry, bool useModeler);
bool modelerIsSpline(void* geometry, bool useModeler);
bool modelerIsLinear(void* geometry, bool useModeler);
bool modelerIsCircularArc(void* geometry, bool useModeler);
bool modelerIsCircle(void* geometry, bool useModeler);

// These fail for geometry of another kind.
Ozra::ErrorStatus modelerGetLineData(bool useModeler, void* geometry, KxGePoint3d& start,
                                     KxGePoint3d& end);
Ozra::ErrorStatus modelerGetCircleData(bool useModeler, void* geometry, KxGePoint3d& center,
                                       KxGeVector3d& normal, double& radius);
/// The angles are those that an arc entity keeps.
Ozra::ErrorStatus modelerGetArcData(bool useModeler, void* geometry, KxGePoint3d& center,
                                    KxGeVector3d& normal, double& radius, double& start,
                                    double& end);
Ozra::ErrorStatus modelerGetEllipseCurveData(bool useModeler, void* geometry, KxGePoint3d& center,
                                             KxGeVector3d& normal, KxGeVector3d& majorAxis,
                                             double& ratio, double& start, double& end);

// What these make belongs to the caller.
Ozra::ErrorStatus modelerExplodeCurve(void* curve, KxDbInlinePtrArray& pieces, bool useModeler);
Ozra::ErrorStatus modelerMakeComposite(bool useModeler, void* curve, int option, bool& several,
                                       void*& composite);
/// Leaves `composite` alone for a curve of one piece.
Ozra::ErrorStatus modelerToComposite(bool useModeler, void* curve, void*& composite, bool consume);
/// Null unless the curve is an elliptical arc or a NURBS curve.
void* modelerCurveToKernel(void* curve);

/// A new entity in the shape of a curve, face or body, or null. A planar one faces `normal`, if
/// that is given. With `consumeCurve` the geometry is taken over.
KxDbEntity* modelerMakeEntityFromCurve(bool isModeler, void* curve, bool consumeCurve,
                                       bool allowSolid, const KxGeVector3d* normal,
                                       bool makeNative);
