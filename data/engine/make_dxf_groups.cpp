// make_dxf_groups <file>
// The description holds the offsets of a DwgEntRecord's fields, so it is made from the record
// itself. Its format is in viewengine/model/dxf/description.h.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "viewengine/model/dxf/description.h"

using namespace tarvos;

namespace {

constexpr std::size_t kMaxLength = 255;
constexpr int kNextCoordinate = 10;

/// The record whose fields are named below.
const DwgEntRecord e{};

/// The descriptor lines of one entity type. They go to the file when it is destroyed.
class Groups {
public:
    Groups(std::ostream& file, const char* name) : m_file(file), m_name(name) {}
    ~Groups() { m_file << m_name << '\n' << m_count << '\n' << m_lines.str(); }

    template <class T>
    Groups& always(int code, const T& field) {
        return add(code, field, 0, "0");
    }

    template <class T>
    Groups& unless(int code, const T& field, const char* fallback = std::is_array_v<T> ? "" : "0") {
        return add(code, field, kOptionalGroup, fallback);
    }

    /// A group that the writer decides on, or repeats, by a rule of its own.
    template <class T>
    Groups& byRule(int code, const T& field) {
        return unless(code, field);
    }

    Groups& lettering(const DwgText& text) {
        unless(50, text.rotation).unless(41, text.widthFactor, "1").unless(51, text.oblique);
        return always(7, text.style)
            .unless(71, text.generation)
            .unless(72, text.horizontalAlignment);
    }

private:
    template <class T>
    static int kindOf() {
        if (std::is_floating_point_v<T>) return kRealGroup;
        if (!std::is_integral_v<T>) return kTextGroup;
        return sizeof(T) == 1 ? kByteGroup : sizeof(T) == 2 ? kInt16Group : kInt32Group;
    }

    template <class T>
    Groups& add(int code, const T& field, int optional, const char* fallback) {
        const auto offset =
            reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&e);
        m_lines << offset << ':' << (kindOf<T>() | optional) << ':' << code << ':' << fallback
                << ':' << std::min(sizeof field, kMaxLength) << '\n';
        ++m_count;
        return *this;
    }

    Groups& add(int code, const Vec3& point, int optional, const char* fallback) {
        add(code, point.x, optional, fallback);
        add(code + kNextCoordinate, point.y, optional, fallback);
        return add(code + 2 * kNextCoordinate, point.z, optional, fallback);
    }

    std::ostream& m_file;
    const char* m_name;
    std::ostringstream m_lines;
    int m_count = 0;
};

void describeFigures(std::ostream& file) {
    Groups(file, "LINE").always(10, e.line.start).always(11, e.line.end);
    Groups(file, "POINT").always(10, e.point.position);
    Groups(file, "CIRCLE").always(10, e.circle.centre).always(40, e.circle.radius);
    Groups(file, "ARC")
        .always(10, e.arc.centre)
        .always(40, e.arc.radius)
        .always(50, e.arc.startAngle)
        .always(51, e.arc.endAngle);
    for (const char* name : {"TRACE", "SOLID"}) {
        Groups groups(file, name);
        for (int i = 0; i < 4; ++i) groups.always(10 + i, e.trace.corners[i]);
    }
    Groups(file, "3DFACE")
        .always(10, e.face.corners[0])
        .always(11, e.face.corners[1])
        .always(12, e.face.corners[2])
        .always(13, e.face.corners[3])
        .unless(70, e.face.invisibleEdges);
    for (const char* name : {"RAY", "XLINE"})
        Groups(file, name).always(10, e.ray.base).always(11, e.ray.direction);
    Groups(file, "ELLIPSE")
        .always(10, e.ellipse.centre)
        .always(11, e.ellipse.majorAxis)
        .always(40, e.ellipse.ratio)
        .always(41, e.ellipse.startAngle)
        .always(42, e.ellipse.endAngle);

    const DwgSpline& spline = e.spline;
    Groups(file, "SPLINE")
        .always(70, spline.flags)
        .always(71, spline.degree)
        .always(72, spline.knotCount)
        .always(73, spline.controlPointCount)
        .always(74, spline.fitPointCount)
        .always(42, spline.knotTolerance)
        .always(43, spline.controlPointTolerance)
        .always(44, spline.fitTolerance)
        .byRule(40, spline.knotCount)
        .byRule(10, spline.controlPointCount)
        .byRule(11, spline.fitPointCount);
}

void describePolylines(std::ostream& file) {
    const DwgPolyline& polyline = e.polyline;
    Groups(file, "POLYLINE")
        .always(66, polyline.flags)
        .always(10, polyline.point)
        .unless(70, polyline.flags)
        .unless(40, polyline.startWidth)
        .unless(41, polyline.endWidth)
        .unless(71, polyline.mCount)
        .unless(72, polyline.nCount)
        .unless(73, polyline.mDensity)
        .unless(74, polyline.nDensity)
        .unless(75, polyline.surfaceType);

    const DwgVertex& vertex = e.vertex;
    Groups(file, "VERTEX")
        .always(10, vertex.point)
        .unless(40, vertex.startWidth, "-1")
        .unless(41, vertex.endWidth, "-1")
        .unless(42, vertex.bulge)
        .unless(70, vertex.flags)
        .unless(50, vertex.tangent);
    Groups(file, "POLYFACE")
        .always(10, vertex.point)
        .always(70, vertex.flags)
        .always(71, vertex.indices[0])
        .always(72, vertex.indices[1])
        .unless(73, vertex.indices[2])
        .unless(74, vertex.indices[3]);
}

void describeTexts(std::ostream& file) {
    const DwgText& text = e.text;
    Groups(file, "TEXT")
        .always(10, text.insertion)
        .always(40, text.height)
        .always(1, text.text)
        .lettering(text)
        .unless(73, text.verticalAlignment)
        .byRule(11, text.alignmentPoint);

    const DwgAttribute& attribute = e.attribute;
    for (const std::string_view name : {"ATTDEF", "ATTRIB"}) {
        Groups groups(file, name.data());
        groups.always(10, attribute.value.insertion)
            .always(40, attribute.value.height)
            .always(1, attribute.value.text);
        if (name == "ATTDEF") groups.always(3, attribute.prompt);
        groups.always(2, attribute.tag).always(70, attribute.flags).lettering(attribute.value);
        groups.byRule(11, attribute.value.alignmentPoint).unless(73, attribute.fieldLength);
    }

    const DwgShape& shape = e.shape;
    Groups(file, "SHAPE")
        .always(10, shape.insertion)
        .always(40, shape.size)
        .always(2, shape.number)
        .unless(50, shape.rotation)
        .unless(41, shape.widthFactor, "1")
        .unless(51, shape.oblique);

    const DwgMText& mtext = e.mtext;
    Groups(file, "MTEXT")
        .always(10, mtext.insertion)
        .always(40, mtext.height)
        .always(41, mtext.width)
        .always(71, mtext.attachment)
        .always(72, mtext.flowDirection)
        .byRule(3, mtext.text)
        .always(1, mtext.text)
        .always(7, mtext.style)
        .always(11, mtext.xDirection)
        .unless(50, mtext.rotation);
}

void describeAnnotations(std::ostream& file) {
    const DwgDimension& dimension = e.dimension;
    Groups(file, "DIMENSION")
        .always(2, dimension.block)
        .always(3, dimension.style)
        .always(10, dimension.definitionPoint)
        .always(11, dimension.textMidpoint)
        .always(12, dimension.clonePoint)
        .always(70, dimension.kind)
        .unless(1, dimension.text)
        .always(13, dimension.point2)
        .always(14, dimension.point3)
        .always(15, dimension.point4)
        .always(16, dimension.point5)
        .unless(40, dimension.leaderLength)
        .unless(50, dimension.rotation)
        .unless(51, dimension.horizontalDirection)
        .unless(52, dimension.oblique)
        .unless(53, dimension.textRotation);

    const DwgLeader& leader = e.leader;
    Groups(file, "LEADER")
        .always(3, leader.style)
        .always(71, leader.arrowhead)
        .always(72, leader.pathType)
        .always(73, leader.annotationKind)
        .always(74, leader.hookDirection)
        .always(75, leader.hookLine)
        .always(76, leader.vertexCount)
        .byRule(10, leader.vertexCount);
    Groups(file, "TOLERANCE")
        .always(3, e.tolerance.style)
        .always(10, e.tolerance.insertion)
        .always(1, e.tolerance.text)
        .always(11, e.tolerance.xDirection);
}

void describeBlocks(std::ostream& file) {
    Groups(file, "BLOCK")
        .always(2, e.block.name)
        .always(70, e.block.flags)
        .always(10, e.block.base)
        .always(3, e.block.name)
        .unless(1, e.block.xrefPath);

    const DwgInsert& insert = e.insert;
    Groups(file, "INSERT")
        .unless(66, insert.attributesFollow)
        .always(2, insert.block)
        .always(10, insert.insertion)
        .unless(41, insert.scale.x, "1")
        .unless(42, insert.scale.y, "1")
        .unless(43, insert.scale.z, "1")
        .unless(50, insert.rotation)
        .unless(70, insert.columns, "1")
        .unless(71, insert.rows, "1")
        .unless(44, insert.columnSpacing)
        .unless(45, insert.rowSpacing);

    // The writer works the centre and the size out from the corners.
    const double& corner = e.viewport.config.corners.x0;
    Groups(file, "VIEWPORT")
        .always(10, corner)
        .always(20, corner)
        .always(30, corner)
        .always(40, corner)
        .always(41, corner)
        .always(68, e.viewport.number)
        .always(69, e.viewport.id);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    std::ofstream file(argv[1]);
    file << "= header variables\n= tables\n= entities\n; offset:kind:group:default:length\n";

    const DwgEntHeader& header = e.header;
    Groups(file, "HEADER")
        .always(8, header.layer)
        .unless(6, header.linetype, "-1")
        .unless(62, header.colour, "256")
        .unless(39, header.thickness)
        .always(5, header.handle)
        .unless(67, header.paperSpace)
        .byRule(210, header.extrusion);
    describeFigures(file);
    describePolylines(file);
    describeTexts(file);
    describeAnnotations(file);
    describeBlocks(file);
    file << "=\n";
    file.close();
    return file ? 0 : 1;
}
