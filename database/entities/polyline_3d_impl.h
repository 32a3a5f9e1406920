/*
 * Declares the implementation object of the 3D polyline, which stores just its type and closed
 * mark and leaves positions to the vertices it owns.
 */
#pragma once

#include <optional>

#include "database/entities/complex_entity_impl.h"
#include "database/entities/entity_filing.h"
#include "database/include/polyline_3d.h"

class KxDbImp3dPolyline : public KxDbImpVertexOwner {
public:
    // Appends one vertex for each point, in the order given.
    void construct(KxDb::Poly3dType type, const KxGePoint3dArray& points, bool closed);

    KxDb::Poly3dType polyType() const { return m_type; }
    void setPolyType(KxDb::Poly3dType type);
    bool isClosed() const { return m_isClosed; }
    void setClosed(bool closed);

    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_FILING();
    Ozra::ErrorStatus ensureTwoVertices() override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    bool worldDraw(KxGiWorldDraw* draw) override;

private:
    bool isSpline() const {
        // Decides both how the chain is drawn and whether DXF output carries the spline flag; a
        // new spline type has to be added here.
        return m_type == KxDb::k3dQuadSplinePoly || m_type == KxDb::k3dCubicSplinePoly;
    }
    /// Joins the vertices of one type, or all.
    void drawChain(KxGiWorldDraw& draw, std::optional<KxDb::Vertex3dType> type) const;

    KxDb::Poly3dType m_type = KxDb::k3dSimplePoly;
    bool m_isClosed = false;
};
