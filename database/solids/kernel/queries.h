#pragma once

#include "database/solids/kernel/native.h"

/// The parameter is where the search starts, and then that of the foot.
void modelerClosestPtToCurve(bool useModeler, void* curve, const KxGePoint3d& point,
                             KxGePoint3d& foot, double& param, bool normalOnly);
/// The second derivative comes only together with the first.
void modelerEvalCurve(bool useModeler, void* curve, double param, KxGePoint3d& point,
                      KxGeVector3d* first = nullptr, KxGeVector3d* second = nullptr);
/// Positive after success.
int modelerCurveParamAtDist(void* curve, double datum, double length, double& param,
                            bool useModeler);
double modelerCurveLength(void* curve, double from, double to, bool useModeler);
/// -1 after a failure.
double modelerCurveArea(void* curve, bool closed, bool useModeler);
void modelerGetCurveBounds(void* curve, double from, double to, KxGePoint3d& minimum,
                           KxGePoint3d& maximum, bool useModeler);
void modelerGetCurveParams(void* curve, double& start, double& end, bool useModeler);
/// The new curves belong to the caller.
Ozra::ErrorStatus modelerOffsetCurve(void* curve, double distance, const KxGeVector3d& normal,
                                     KxGeVoidPointerArray& curves, bool useModeler);
/// A curve that is null stands for its point.
Ozra::ErrorStatus modelerClosestApproach(void* curve1, double& param1, KxGePoint3d& point1,
                                         void* curve2, double& param2, KxGePoint3d& point2,
                                         const KxGeVector3d& normal, bool useModeler);
