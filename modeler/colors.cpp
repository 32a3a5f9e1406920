// Colours of faces, edges and bodies, and wire bodies made from points or edges.

#include "modeler/attributes.h"
#include "modeler/curve_utilities.h"
#include "modeler/module_state.h"

using namespace KxModeler;

namespace modeler {
std::vector<kxil::EDGE*> bodyEdges(const kxil::BODY* body);
}

extern "C" Status Func_040(Handle body);

namespace {

// Bounds the sum of the three coordinate differences in Func_186, not the straight distance: gaps
// of 4e-8 in x, y and z add up to 1.2e-7 and count as open.
constexpr double kSamePoint = 1e-7;

// Null gives false, so callers can pass the result of entityOf unchecked. A body gives false too,
// which is why callers ask bodyOf first.
bool isColorable(const kxil::ENTITY* entity) {
    return entity &&
           (entity->identity() == kxil::FACE_TYPE || entity->identity() == kxil::EDGE_TYPE);
}

/// The faces, then the edges, of a body.
std::vector<kxil::ENTITY*> partsOf(const kxil::BODY* body) {
    std::vector<kxil::ENTITY*> parts;
    for (kxil::FACE* face : kxil::body_faces(body)) parts.push_back(face);
    for (kxil::EDGE* edge : modeler::bodyEdges(body)) parts.push_back(edge);
    return parts;
}

// An entity without a colour attribute gets one in either case; replace only decides about an
// existing one. With colour 3 set, a call with 5 leaves 3 when replace is false and writes 5 when
// it is true.
void setColorAttribute(kxil::ENTITY* entity, int color, bool replace) {
    modeler::checkOutcome(kxil::api_bracket([&] {
        auto* attribute = static_cast<modeler::KorvColorAttrib*>(
            entity->find_attrib(modeler::KorvColorAttrib::kTypeName));
        if (!attribute) {
            entity->add_attrib(std::make_unique<modeler::KorvColorAttrib>(color));
        } else if (replace && attribute->color() != color) {
            attribute->setColor(color);
        }
        return kxil::outcome{};
    }));
}

// Takes over the edges: they are deleted whether or not the wire was made, so the caller must not
// use them afterwards. The body is written only on success, so callers set it to null first.
Status wireBodyOfEdges(std::vector<kxil::EDGE*> edges, Handle& body) {
    kxil::BODY* made = nullptr;
    const bool isMade = modeler::checkOutcome(kxil::api_make_ewire(edges, made), "");
    for (kxil::EDGE* edge : edges) kxil::api_del_entity(edge);
    if (!isMade) return Ozra::eGeneralModelingFailure;
    body = made;
    return Ozra::eOk;
}

}  // namespace

extern "C" {

Status Func_034(Handle entity, int color, bool replace) {
    kxil::ENTITY* found = modeler::entityOf(entity);
    if (const kxil::BODY* body = modeler::bodyOf(entity)) {
        // A body is coloured through its faces and edges and gets no attribute itself; Func_090
        // and Func_097 walk the same parts.
        for (kxil::ENTITY* part : partsOf(body)) setColorAttribute(part, color, replace);
        return Ozra::eOk;
    }
    if (!isColorable(found)) return Ozra::eGeneralModelingFailure;
    setColorAttribute(found, color, replace);
    return Ozra::eOk;
}

Status Func_090(Handle entity) {
    kxil::ENTITY* found = modeler::entityOf(entity);
    std::vector<kxil::ENTITY*> targets;
    if (const kxil::BODY* body = modeler::bodyOf(entity))
        targets = partsOf(body);
    else if (isColorable(found))
        targets = {found};
    else
        return Ozra::eGeneralModelingFailure;
    // Targets without a colour attribute are passed over, so clearing an uncoloured entity still
    // returns eOk.
    for (kxil::ENTITY* target : targets) {
        modeler::checkOutcome(kxil::api_bracket([&] {
            if (kxil::ATTRIB* attribute = target->find_attrib(modeler::KorvColorAttrib::kTypeName))
                target->unhook_attrib(attribute);
            return kxil::outcome{};
        }));
    }
    return Ozra::eOk;
}

bool Func_097(Handle entity) {
    kxil::ENTITY* found = modeler::entityOf(entity);
    int color = 0;
    if (const kxil::BODY* body = modeler::bodyOf(entity)) {
        for (const kxil::ENTITY* part : partsOf(body)) {
            if (modeler::colorOf(part, color)) return true;
        }
        return false;
    }
    return isColorable(found) && modeler::colorOf(found, color);
}

Status Func_099(Handle entity, int& color) {
    return modeler::colorOf(modeler::entityOf(entity), color) ? Ozra::eOk
                                                              : Ozra::eGeneralModelingFailure;
}

Status Func_026(Handle entity, int newColor, int oldColor) {
    if (!entity) return Ozra::eGeneralModelingFailure;
    if (newColor == oldColor) return Ozra::eOk;
    return Func_034(entity, newColor, false);
}

// Items that edgeOf rejects are left out, so two edges and one other item make a wire of two. The
// edges stay in place, unlike those given to wireBodyOfEdges.
Status Func_054(const List& edgeList, Handle& body) {
    body = nullptr;
    std::vector<kxil::EDGE*> edges;
    for (void* item : edgeList) {
        if (kxil::EDGE* edge = modeler::edgeOf(item)) edges.push_back(edge);
    }
    if (edges.empty()) return Ozra::eGeneralModelingFailure;
    kxil::BODY* made = nullptr;
    if (!modeler::checkOutcome(kxil::api_make_ewire(edges, made)))
        return Ozra::eGeneralModelingFailure;
    body = made;
    return Ozra::eOk;
}

Status Func_107(const Vector& normal, const Point& centre, double radius, double start, double end,
                Handle& body) {
    body = nullptr;
    if (radius < modeler::kResolution) return Ozra::eGeneralModelingFailure;
    // Equal angles ask for the whole circle: 1 and 1 become 1 and 1 + kFullTurn.
    if (end == start) end = start + modeler::kFullTurn;
    const kxil::vector n = modeler::unit(modeler::toVector(normal));
    kxil::vector axis;
    modeler::modelerArbitraryAxis(n, axis);
    // The length of the major axis carries the radius, and the ratio 1.0 below makes the curve
    // circular. Angles count from the axis that modelerArbitraryAxis derives from the normal.
    const kxil::vector major{axis.x * radius, axis.y * radius, axis.z * radius};
    kxil::EDGE* edge = nullptr;
    if (!modeler::checkOutcome(
            kxil::api_mk_ed_ellipse(modeler::toPosition(centre), n, major, 1.0, start, end, edge)))
        return Ozra::eGeneralModelingFailure;
    const Status status = wireBodyOfEdges({edge}, body);
    if (status == Ozra::eOk) Func_040(body);
    return status;
}

// Reads three doubles per point from coordinates and one per point from bulges, which may be null
// for straight segments.
Status Func_110(int count, const double* coordinates, const double* bulges, Handle& body) {
    body = nullptr;
    if (count < 2 || !coordinates) return Ozra::eGeneralModelingFailure;
    std::vector<kxil::position> points;
    std::vector<double> bulgeList;
    bool isOffPlane = false;
    bool isBulged = false;
    for (int i = 0; i < count; ++i) {
        points.push_back({coordinates[3 * i], coordinates[3 * i + 1], coordinates[3 * i + 2]});
        bulgeList.push_back(bulges ? bulges[i] : 0);
        isOffPlane = isOffPlane || std::abs(points.back().z) > modeler::kResolution;
        isBulged = isBulged || std::abs(bulgeList.back()) > modeler::kResolution;
    }
    // Off plane means away from z = 0, not that the points fail to share a plane. Three unbulged
    // points at z = 5 therefore go to the line edges below, while a bulge anywhere sends the
    // points to api_make_kwire with the normal (0, 0, 1).
    if (!isOffPlane || isBulged) {
        kxil::BODY* made = nullptr;
        if (!modeler::checkOutcome(kxil::api_make_kwire(points, bulgeList, {0, 0, 1}, made)))
            return Ozra::eGeneralModelingFailure;
        body = made;
        return Ozra::eOk;
    }
    std::vector<kxil::EDGE*> edges;
    for (int i = 0; i + 1 < count; ++i) {
        kxil::EDGE* edge = nullptr;
        if (!modeler::checkOutcome(kxil::api_mk_ed_line(points[i], points[i + 1], edge), "")) {
            // No body has taken over the edges made so far, so they have to be deleted here.
            for (kxil::EDGE* made : edges) kxil::api_del_entity(made);
            return Ozra::eGeneralModelingFailure;
        }
        edges.push_back(edge);
    }
    return wireBodyOfEdges(edges, body);
}

Status Func_186(int count, const double* coordinates, const double* bulges, Handle& body) {
    body = nullptr;
    if (count < 3 || !coordinates) return Ozra::eGeneralModelingFailure;
    // The count includes the repeated closing point: a square takes five points, and its last one
    // starts at offset 12.
    const double* last = coordinates + 3 * (count - 1);
    const double gap = std::abs(last[0] - coordinates[0]) + std::abs(last[1] - coordinates[1]) +
                       std::abs(last[2] - coordinates[2]);
    if (gap > kSamePoint) return Ozra::eGeneralModelingFailure;
    // A wire that could not be made is a failure, and not a success without a body.
    const Status status = Func_110(count, coordinates, bulges, body);
    if (status == Ozra::eOk) Func_040(body);
    return status;
}
}
