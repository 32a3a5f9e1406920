#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/foundation/error_status.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/vector3d.h"

/// The vertices and properties of a lightweight polyline. Bulges, widths and properties take room
/// only once they differ from their defaults. A list is dense, with a value for each vertex, or
/// sparse, with only those that are not zero. A bad index gives eInvalidIndex.
///
/// A full array grows by a fifth, and by at least twenty places; a copy has the capacities of its
/// source.
class KxDbPolylineBuffer {
public:
    enum Flag : uint32_t {
        kHasNormal = 0x01,
        kHasThickness = 0x02,
        kHasConstantWidth = 0x04,
        kHasElevation = 0x08,
        kHasBulgeList = 0x10,
        kHasWidthList = 0x20,
        kSparseWidths = 0x40,
        kSparseBulges = 0x80,
        kOwnerFlags = ~0xFFu,  ///< The buffer keeps these without looking at them.
    };

    /// Below these, a bulge and any other value count as zero.
    static constexpr double kZeroBulge = 1e-6;
    static constexpr double kZero = 1e-10;

    /// A list exists from the start unless its capacity is zero.
    explicit KxDbPolylineBuffer(unsigned vertexCapacity = 0, unsigned bulgeCapacity = 0,
                                unsigned widthCapacity = 0, bool sparseBulges = false,
                                bool sparseWidths = false);
    KxDbPolylineBuffer(const KxDbPolylineBuffer& other);
    KxDbPolylineBuffer& operator=(const KxDbPolylineBuffer& other);
    ~KxDbPolylineBuffer();

    uint32_t flags() const;
    uint32_t ownerFlags() const { return m_ownerFlags; }
    void setOwnerFlags(uint32_t flags) { m_ownerFlags = flags & kOwnerFlags; }

    void getElevation(double& elevation) const;
    void setElevation(double elevation);
    void getThickness(double& thickness) const;
    void setThickness(double thickness);
    void getNormal(KxGeVector3d& normal) const;
    /// Answers eInvalidInput for the zero vector.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    /// Answers eInvalidInput while there is a width list.
    Ozra::ErrorStatus getConstantWidth(double& width) const;
    /// Drops the width list. Answers eInvalidInput, and changes nothing, for a negative width.
    Ozra::ErrorStatus setConstantWidth(double width);
    void makeDefaultProperties();

    bool hasBulges() const;
    bool hasWidth() const;
    /// A list whose widths are all equal becomes a constant width by this question.
    bool hasConstantWidth() const;
    bool hasVariableWidth() const;

    unsigned numVerts() const { return static_cast<unsigned>(m_points.size()); }
    const std::vector<KxGePoint2d>& points() const { return m_points; }
    Ozra::ErrorStatus addVertexAt(unsigned index, const KxGePoint2d& point, double bulge);
    Ozra::ErrorStatus addVertexWithVariableWidth(unsigned index, const KxGePoint2d& point,
                                                 double bulge, double startWidth, double endWidth);
    Ozra::ErrorStatus removeVertexAt(unsigned index);
    Ozra::ErrorStatus getPointAt(unsigned index, KxGePoint2d& point) const;
    Ozra::ErrorStatus setPointAt(unsigned index, const KxGePoint2d& point);
    Ozra::ErrorStatus getBulgeAt(unsigned index, double& bulge) const;
    Ozra::ErrorStatus setBulgeAt(unsigned index, double bulge);
    /// Without a width list, any index gives the constant width.
    Ozra::ErrorStatus getVariableWidth(unsigned index, double& startWidth, double& endWidth) const;
    Ozra::ErrorStatus setVariableWidth(unsigned index, double startWidth, double endWidth);

    /// Empties the buffer as `resizeArrays` does with no room, then takes the points over as its
    /// vertices, with no bulge and no widths: as adding each after the last would leave them.
    void takePoints(bool keepProperties, std::vector<KxGePoint2d>&& points);
    /// Empties the buffer, and makes room as the constructor does.
    Ozra::ErrorStatus resizeArrays(bool keepProperties, unsigned vertexCapacity,
                                   unsigned bulgeCapacity = 0, unsigned widthCapacity = 0,
                                   bool sparseBulges = false, bool sparseWidths = false);
    Ozra::ErrorStatus minimizeMemoryUsage();
    Ozra::ErrorStatus maximizeMemoryUsage() { return Ozra::eOk; }

private:
    template <class Value>
    class List;
    struct Widths;
    struct Properties;

    void copyListsAndPropertiesOf(const KxDbPolylineBuffer& other);
    /// Grows a full point array, and the dense lists with it, by a fifth.
    void makeRoomForVertex();
    const Properties& properties() const;
    void setProperties(const Properties& properties) const;
    void storeConstantWidth(double width) const;

    std::vector<KxGePoint2d> m_points;
    std::unique_ptr<List<double>> m_bulges;
    mutable std::unique_ptr<List<Widths>> m_widths;
    mutable std::unique_ptr<Properties> m_properties;
    uint32_t m_ownerFlags = 0;
};
