/*
 * Generates the query methods of a curve entity class, each of which passes its arguments to the
 * object that imp() returns and hands back its answer unchanged. One use of
 * KXDB_DEFINE_MODELER_CURVE in a source file defines the whole set for a class. It builds on the
 * two smaller macros below it, which may follow it because a macro's body is expanded only where
 * it is used.
 */
#pragma once

// clang-format off
/// The bodies of KXDB_DECLARE_MODELER_CURVE.
#define KXDB_DEFINE_MODELER_CURVE(Class) \
    bool Class::isNull() const { return imp()->isNull(); } \
    bool Class::isClosed() const { return imp()->isClosed(); } \
    bool Class::isPeriodic() const { return imp()->isPeriodic(); } \
    bool Class::isPlanar() const { return imp()->isPlanar(); } \
    KXDB_CURVE_QUERY(Class, getStartParam, double&) \
    KXDB_CURVE_QUERY(Class, getEndParam, double&) \
    KXDB_CURVE_QUERY(Class, getStartPoint, KxGePoint3d&) \
    KXDB_CURVE_QUERY(Class, getEndPoint, KxGePoint3d&) \
    KXDB_CURVE_QUERY(Class, getArea, double&) \
    KXDB_CURVE_QUERY(Class, getSpline, KxDbSpline*&) \
    KXDB_CURVE_QUERY_OF(Class, getPlane, KxGePlane&, KxDb::Planarity&) \
    KXDB_CURVE_QUERY_OF(Class, getParamAtPoint, const KxGePoint3d&, double&) \
    KXDB_CURVE_QUERY_OF(Class, getDistAtParam, double, double&) \
    KXDB_CURVE_QUERY_OF(Class, getParamAtDist, double, double&) \
    KXDB_CURVE_QUERY_OF(Class, getFirstDeriv, double, KxGeVector3d&) \
    KXDB_CURVE_QUERY_OF(Class, getSecondDeriv, double, KxGeVector3d&) \
    KXDB_CURVE_QUERY_OF(Class, getOffsetCurves, double, KxDbVoidPtrArray&) \
    KXDB_CURVE_QUERY_OF(Class, getSplitCurves, const KxGePoint3dArray&, KxDbVoidPtrArray&) \
    KXDB_CURVE_QUERY_OF(Class, getSplitCurves, const KxGeDoubleArray&, KxDbVoidPtrArray&) \
    Ozra::ErrorStatus Class::getPointAtParam(double param, KxGePoint3d& point) const { \
        return imp()->evaluate(param, point); \
    }

// For queries with a result alone. The method must have the same name in the class and in its
// implementation.
#define KXDB_CURVE_QUERY(Class, name, Result) \
    Ozra::ErrorStatus Class::name(Result result) const { return imp()->name(result); }

// For queries with one input before the result. Given and Result are whole parameter types,
// reference included, and cannot contain a bare comma.
#define KXDB_CURVE_QUERY_OF(Class, name, Given, Result) \
    Ozra::ErrorStatus Class::name(Given given, Result result) const { \
        return imp()->name(given, result); \
    }
// clang-format on
