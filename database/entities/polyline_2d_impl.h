/*
 * Declares the implementation object of the 2D polyline, which adds flags, curve type, widths and
 * elevation to an extruded owner of vertices. Thickness and normal are not among its own fields;
 * they live in the extrusion part of the base. Changes are meant to go through the setters, since
 * these record the modification, whereas the getters simply return the stored fields.
 */
#pragma once

#include "database/entities/complex_entity_impl.h"
#include "database/entities/extruded_entity.h"
#include "database/entities/polyline_groups.h"
#include "database/include/polyline_2d.h"

class KxDbImp2dPolyline : public KxDbImpExtruded<KxDbImpVertexOwner> {
public:
    void construct(KxDb::Poly2dType type, const KxGePoint3dArray& points, double elevation,
                   bool closed, double defaultStartWidth, double defaultEndWidth,
                   const KxGeDoubleArray* bulges);

    KxDb::Poly2dType polyType() const;
    void setPolyType(KxDb::Poly2dType type);
    int16_t flags() const { return m_flags; }
    int16_t curveType() const { return m_curveType; }
    // Stores both values as given, without checking that they agree; setPolyType is the way to set
    // a matching pair.
    void setFlags(int16_t flags, int16_t curveType);
    bool hasFlag(KxDbPolylineGroup::Flag flag) const { return (m_flags & flag) != 0; }
    void setFlag(KxDbPolylineGroup::Flag flag, bool on);
    double defaultStartWidth() const { return m_defaultStartWidth; }
    void setDefaultStartWidth(double width);
    double defaultEndWidth() const { return m_defaultEndWidth; }
    void setDefaultEndWidth(double width);
    double elevation() const { return m_elevation; }
    void setElevation(double elevation);
    KxGePoint3d vertexPosition(const KxDb2dVertex& vertex) const;

    /// What the groups of a DXF file give a 2D polyline, each 0 where its group is missing.
    struct DxfFields {
        // The defaults also describe a polyline with no groups at all: open, simple, without
        // width, and lying in the XY plane.
        int16_t flags = 0;
        int16_t curveType = KxDbPolylineGroup::kNoCurve;
        double elevation = 0;
        double startWidth = 0;
        double endWidth = 0;
        double thickness = 0;
        KxGeVector3d normal = KxGeVector3d::kZAxis;
    };
    /// Takes them, as the polyline's reading of its groups does once it has them all.
    void storeDxfFields(const DxfFields& fields);

    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_FILING();
    Ozra::ErrorStatus ensureTwoVertices() override;
    Ozra::ErrorStatus decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                       KxDbObjectId& replacementId, bool& exchangeXData) override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    bool worldDraw(KxGiWorldDraw* draw) override;

private:
    void drawSplineFrame(KxGiWorldDraw& draw) const;

    int16_t m_flags = 0;
    // Has a meaning only while the spline-fit flag is set in m_flags.
    int16_t m_curveType = KxDbPolylineGroup::kNoCurve;
    double m_defaultStartWidth = 0;
    double m_defaultEndWidth = 0;
    // Height along the normal, shared by all vertices; it replaces the z of each vertex in
    // vertexPosition.
    double m_elevation = 0;
};
