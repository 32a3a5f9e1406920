#pragma once

#include "geometry/curves/curve.h"
#include "geometry/surfaces/surface.h"

// The entities of the extension library. This library knows their names and kinds, and files them
// through that library (see extension_library.h); it defines none of their operations. Each one's
// default constructor is the extension library's, and this library runs it only through that
// library's entries. The constructor from a binding is the envelope's.

/// The boundary of a region of a surface, made of curves.
class KxGeCurveBoundary;

/// A curve of kind kExternalCurve2d whose definition lies outside this library.
class KxGeExternalCurve2d : public KxGeCurve2d {
public:
    using KxGeCurve2d::KxGeCurve2d;
    KxGeExternalCurve2d();
};

/// A curve of kind kExternalCurve3d whose definition lies outside this library.
class KxGeExternalCurve3d : public KxGeCurve3d {
public:
    using KxGeCurve3d::KxGeCurve3d;
    KxGeExternalCurve3d();
};

/// A surface of kind kExternalSurface whose definition lies outside this library.
class KxGeExternalSurface : public KxGeSurface {
public:
    using KxGeSurface::KxGeSurface;
    KxGeExternalSurface();
};

/// A bounded surface of kind kExternalBoundedSurface whose definition lies outside this library.
class KxGeExternalBoundedSurface : public KxGeSurface {
public:
    using KxGeSurface::KxGeSurface;
    KxGeExternalBoundedSurface();
};

/// A NURBS surface, of kind kNurbSurface, as the extension library defines it.
class KxGeNurbSurface : public KxGeSurface {
public:
    using KxGeSurface::KxGeSurface;
    KxGeNurbSurface();
};
