/*
 * Declares the state of a 2D polyline vertex: widths, bulge and tangent here, position and flags
 * in the bases. Single setters go through change() or setVertexFlags(), which record the
 * modification, while the private filing helpers work on the fields directly.
 */
#pragma once

#include "database/entities/vertex_impl.h"
#include "database/include/vertex_2d.h"

class KxDbImp2dVertex : public KxDbImpPlacedVertex {
public:
    void construct(const KxGePoint3d& position, double bulge, double startWidth, double endWidth,
                   double tangent);

    KxDb::Vertex2dType vertexType() const;
    void setVertexType(KxDb::Vertex2dType type);
    // Overridden to record the modification before the base stores the flags, which covers
    // useTangent and ignoreTangent as well.
    void setVertexFlags(uint8_t flags) override;
    double startWidth() const { return m_startWidth; }
    void setStartWidth(double width) { change(m_startWidth, width); }
    double endWidth() const { return m_endWidth; }
    void setEndWidth(double width) { change(m_endWidth, width); }
    double bulge() const { return m_bulge; }
    void setBulge(double bulge) { change(m_bulge, bulge); }
    double tangent() const { return m_tangent; }
    // Stores the angle whether or not it is in use; isTangentUsed() tells which.
    void setTangent(double angle) { change(m_tangent, angle); }
    bool isTangentUsed() const { return (vertexFlags() & kTangentUsed) != 0; }
    void useTangent() { setVertexFlags(vertexFlags() | kTangentUsed); }
    // Clears this one bit and keeps the type bits.
    void ignoreTangent() { setVertexFlags(vertexFlags() & ~kTangentUsed); }

    /// Moves the vertex, taken at that elevation, from one coordinate system into the other.
    Ozra::ErrorStatus transformInPolyline(const KxGeMatrix3d& xform, const KxGeVector3d& oldNormal,
                                          const KxGeVector3d& newNormal, double elevation);

    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_FILING();

private:
    // The reference must be to a field of this same object, as it is this object that gets marked
    // as modified.
    void change(double& field, double value);
    void readFileValues(KxDbDwgFiler* filer);
    void writeFileValues(KxDbDwgFiler* filer) const;
    void readPresentValues(KxDbDwgFiler* filer);
    void writePresentValues(KxDbDwgFiler* filer) const;

    // The defaults describe a corner without width that starts a straight segment.
    double m_startWidth = 0;
    double m_endWidth = 0;
    double m_bulge = 0;
    double m_tangent = 0;
};
