#pragma once

// A routine that answers an `int` has succeeded when that is positive. One that takes its curve by
// reference may replace it.

#include "database/solids/kernel/native.h"

// Null unless the values describe a curve.
void* modelerCreateSplineFromFitPts(const KxGePoint3dArray& points, int order, double tolerance,
                                    const KxGeVector3d& startTangent,
                                    const KxGeVector3d& endTangent, bool useModeler);
void* modelerCreateSplineFromControlPts(int degree, bool rational, bool closed, bool periodic,
                                        const KxGePoint3dArray& points,
                                        const KxGeDoubleArray& knots,
                                        const KxGeDoubleArray& weights, double pointTolerance,
                                        double knotTolerance, bool useModeler);
void* modelerCreateSplineEllipse(const KxGePoint3d& center, const KxGeVector3d& normal,
                                 const KxGeVector3d& majorAxis, double ratio, double start,
                                 double end, bool useModeler);

int modelerGetOrder(void* curve, bool useModeler);
int modelerElevateOrder(void*& curve, int order, bool useModeler);
int modelerGetNumControlPoints(void* curve, bool useModeler);
int modelerGetControlPoint(void* curve, int index, KxGePoint3d& point, bool useModeler);
int modelerSetControlPoint(void*& curve, int index, const KxGePoint3d& point, bool useModeler);
/// -1 when there is none.
double modelerGetWeight(void* curve, int index, bool useModeler);
int modelerSetWeight(void*& curve, int index, double weight, bool useModeler);
int modelerInsertKnotAtParam(void*& curve, double param, bool useModeler);
bool modelerSplineCurveIsPeriodic(void* curve, bool useModeler);
void modelerGetSplineDefnData(void* curve, int& degree, bool& rational, bool& periodic,
                              KxGePoint3dArray& points, KxGeDoubleArray& knots,
                              KxGeDoubleArray& weights, bool useModeler);
void modelerTrimSplineCurveAtParam(void*& curve, bool atEnd, double param, bool useModeler);
/// Joins copies of two splines at an end that they share.
int modelerFuseSplines(void* first, void* second, void*& joined, bool useModeler);

bool modelerHasFitData(void* curve, bool useModeler);
int modelerGetNumFitPoints(void* curve, bool useModeler);
int modelerGetInterpPoint(void* curve, int index, KxGePoint3d& point, bool useModeler);
int modelerGetFitTolerance(void* curve, double& tolerance, bool useModeler);
int modelerSetFitTolerance(void* curve, double tolerance, bool useModeler);
int modelerGetFitTangents(void* curve, KxGeVector3d& start, KxGeVector3d& end, bool useModeler);
int modelerSetFitTangents(void* curve, const KxGeVector3d& start, const KxGeVector3d& end,
                          bool useModeler);
int modelerGetAllFitData(void* curve, KxGePoint3dArray& points, double& tolerance,
                         bool& hasTangents, KxGeVector3d& start, KxGeVector3d& end,
                         bool useModeler);
/// Takes new fit data from the curve as it is.
int modelerUpdateSplineDefnData(void* curve, bool useModeler);
int modelerPurgeSplineDefnData(void* curve, bool useModeler);
/// Makes the curve anew from its fit data.
int modelerReInterpSplineCurve(void*& curve, bool useModeler);
