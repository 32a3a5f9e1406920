#pragma once

// The module's data on kernel entities: a colour on faces, edges and bodies, and the fit data of
// an interpolated spline on its edge. They travel with their owner through copy, save and
// transform.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "modeler/kernel/kxil.h"

namespace modeler {

/// The base of the module's attributes, "korv".
class KorvAttrib : public kxil::ATTRIB {
public:
    static constexpr char kTypeName[] = "korv";
    const char* type_name() const override { return kTypeName; }
    std::unique_ptr<kxil::ATTRIB> copy() const override;
    void save(kxil::attrib_writer&) const override {}
    bool restore(kxil::attrib_reader&) override { return true; }
};

/// A colour index, "color".
class KorvColorAttrib : public KorvAttrib {
public:
    static constexpr char kTypeName[] = "color";
    explicit KorvColorAttrib(int32_t color = 0) : m_color(color) {}

    const char* type_name() const override { return kTypeName; }
    std::unique_ptr<kxil::ATTRIB> copy() const override;
    void save(kxil::attrib_writer& writer) const override;
    bool restore(kxil::attrib_reader& reader) override;
    void split_owner(kxil::ENTITY* piece) override;
    void merge_owner(kxil::ENTITY* other, bool deleting) override;

    int32_t color() const { return m_color; }
    void setColor(int32_t color) { m_color = color; }

private:
    int32_t m_color;
};

/// The fit points, end tangents and tolerance of an interpolated spline, "Spline_Data". A tangent
/// that was not given is the zero vector.
class KorvSplineDataAttrib : public KorvAttrib {
public:
    static constexpr char kTypeName[] = "Spline_Data";
    KorvSplineDataAttrib() = default;
    KorvSplineDataAttrib(std::vector<kxil::position> points,
                         const std::array<kxil::vector, 2>& tangents, double tolerance);

    const char* type_name() const override { return kTypeName; }
    std::unique_ptr<kxil::ATTRIB> copy() const override;
    void save(kxil::attrib_writer& writer) const override;
    bool restore(kxil::attrib_reader& reader) override;
    void trans_owner(const kxil::transf& transform) override;

    int fitPointCount() const { return static_cast<int>(m_points.size()); }
    const std::vector<kxil::position>& fitPoints() const { return m_points; }
    const std::array<kxil::vector, 2>& tangents() const { return m_tangents; }
    kxil::position fitPoint(int index) const { return m_points[index]; }
    int setFitPoint(int index, const kxil::position& point);
    kxil::vector tangent(int index) const { return m_tangents[index]; }
    int setTangent(int index, const kxil::vector& tangent);
    double tolerance() const { return m_tolerance; }
    void setTolerance(double tolerance) { m_tolerance = tolerance; }
    void copyFitData(const KorvSplineDataAttrib& other);

private:
    std::vector<kxil::position> m_points;
    std::array<kxil::vector, 2> m_tangents{};
    double m_tolerance = 0;
};

/// Lets the kernel restore the three classes from saved text. Repeating it changes nothing.
void registerAttributeClasses();
/// Takes them back from the kernel, which outlives the module and would otherwise keep the
/// addresses of their factories.
void unregisterAttributeClasses();

}  // namespace modeler
