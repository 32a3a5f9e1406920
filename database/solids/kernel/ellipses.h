#pragma once

#include "database/solids/kernel/native.h"

/// Null unless the values describe an arc.
void* modelerCreateEllipse(bool useModeler, const KxGePoint3d& center, const KxGeVector3d& normal,
                           const KxGeVector3d& majorAxis, double ratio, double start, double end,
                           int option = 1);
void modelerSetRadiusRatio(void*& arc, double ratio, bool useModeler);
/// Exchanges the axes when the minor one is the longer.
void modelerNormalizeRadiusRatio(void*& arc, bool useModeler);
Ozra::ErrorStatus modelerSetEllipseParam(void*& arc, double start, double end, bool useModeler);
void modelerGetEllipseDefnData(void* arc, KxGePoint3d& center, KxGeVector3d& normal,
                               KxGeVector3d& majorAxis, double& ratio, double& start, double& end,
                               bool useModeler);
void modelerGetEllipseMinorAxis(void* arc, KxGeVector3d& minorAxis, bool useModeler);
double modelerGetEllipseRadiusRatio(void* arc, bool useModeler);

/// An elliptical arc as it is filed. By default the unit circle.
struct KxDbEllipseData {
    KxGePoint3d center;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    KxGeVector3d majorAxis = KxGeVector3d::kXAxis;
    double ratio = 1;
    double start = 0;
    double end = KxGe::kTwoPi;

    static KxDbEllipseData of(void* arc, bool useModeler);
    void* newCurve(bool useModeler) const {
        return modelerCreateEllipse(useModeler, center, normal, majorAxis, ratio, start, end);
    }
};
