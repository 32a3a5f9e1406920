/*
 * Reads and writes multilines in DWG and DXF form. DWG data is positional, so its reader and
 * writer must agree on order and widths. DXF groups are first gathered in Groups; vertices are
 * built from the gathered lists, and the parameters are then dealt out to them by their counts.
 * Fill parameters are not kept: readers pass over them and writers give a count of zero. A style
 * that the multiline already has survives a DXF read.
 */
#include <array>
#include <cstring>

#include "database/core/legacy/legacy_state.h"
#include "database/entities/mline/mline_impl.h"
#include "database/include/object_queries.h"

namespace {

using Vertex = KxDbMlineVertex;

constexpr char kSubclass[] = "KxDbMline";
constexpr int kStyle = KxDb::kDxfHardPointer;
constexpr int kScale = KxDb::kDxfReal;
constexpr int kParameter = KxDb::kDxfReal + 1;
constexpr int kFillParameter = KxDb::kDxfReal + 2;
constexpr int kVertexPoint = KxDb::kDxfPoint + 1;
constexpr int kDirection = KxDb::kDxfPoint + 2;
constexpr int kMiter = KxDb::kDxfPoint + 3;
constexpr int kJustification = KxDb::kDxfInt16;
constexpr int kFlags = KxDb::kDxfInt16 + 1;
constexpr int kVertexCount = KxDb::kDxfInt16 + 2;
constexpr int kElementCount = KxDb::kDxfInt16 + 3;
constexpr int kParameterCount = KxDb::kDxfInt16 + 4;
constexpr int kFillParameterCount = KxDb::kDxfInt16 + 5;

/// The groups of one multiline, as they came.
struct Groups {
    /// False for a group that is none of a multiline's.
    bool take(const resbuf& group);
    /// Those that were supplied whole, whatever the counts say, and without parameters.
    std::vector<Vertex> vertices() const;
    void distributeParameters(std::vector<Vertex>& vertices) const;

    KxDbMlineStyleRef style{.justification = KxDbMline::kTop, .styleId = {}};
    // Left empty when no name was supplied, so that a missing name is not compared with the bound
    // style's.
    std::optional<std::string> styleName;
    KxGePoint3d basePoint;
    KxGeVector3d normal;
    int16_t flags = 0;
    int vertexCount = 0;
    int elementCount = 0;
    std::vector<KxGePoint3d> points;
    std::vector<KxGeVector3d> directions;
    std::vector<KxGeVector3d> miters;
    // One count for each element of each vertex, vertex by vertex; the parameters themselves lie
    // in one flat list.
    std::vector<int> parameterCounts;
    std::vector<double> parameters;
};

bool Groups::take(const resbuf& group) {
    switch (group.code) {
        case KxDb::kDxfName:
            styleName = group.text();
            break;
        case kStyle:
            style.styleId = group.objectId();
            break;
        case kScale:
            style.scale = group.value.real;
            break;
        case kJustification:
            style.justification = static_cast<char>(group.value.int16);
            break;
        case kFlags:
            flags = group.value.int16;
            break;
        case kVertexCount:
            // A negative count becomes 0, because vertices() casts it to an unsigned size, where
            // -1 would be huge.
            vertexCount = std::max<int>(group.value.int16, 0);
            break;
        case kElementCount:
            elementCount = std::max<int>(group.value.int16, 0);
            break;
        case KxDb::kDxfPoint:
            basePoint = group.point3d();
            break;
        case KxDb::kDxfNormal:
            normal = group.vector3d();
            break;
        case kVertexPoint:
            points.push_back(group.point3d());
            break;
        case kDirection:
            // Scaled to unit length, whatever length was supplied.
            directions.push_back(group.vector3d().normal());
            break;
        case kMiter:
            miters.push_back(group.vector3d().normal());
            break;
        case kParameterCount:
            parameterCounts.push_back(group.value.int16);
            break;
        case kParameter:
            parameters.push_back(group.value.real);
            break;
        // Known groups whose values are dropped; refusing them would end the read.
        case kFillParameter:
        case kFillParameterCount:
            break;
        default:
            return false;
    }
    return true;
}

std::vector<Vertex> Groups::vertices() const {
    // The shortest list decides, so no vertex is half filled: a count of 5 with 5 points, 4
    // directions and 5 miters makes 4 vertices.
    std::vector<Vertex> made(std::min(
        {static_cast<size_t>(vertexCount), points.size(), directions.size(), miters.size()}));
    for (size_t i = 0; i < made.size(); ++i) made[i] = {points[i], directions[i], miters[i], {}};
    return made;
}

void Groups::distributeParameters(std::vector<Vertex>& vertices) const {
    // Bounded by the counts that really came, so a large element count cannot by itself cause
    // large allocations.
    const size_t elements = std::min<size_t>(elementCount, parameterCounts.size());
    if (elements == 0) return;
    // Vertices without a full set of counts are dropped: 5 counts for 2 elements serve 2 vertices.
    // This also keeps the count iterator below within its list.
    vertices.resize(std::min(vertices.size(), parameterCounts.size() / elements));

    auto count = parameterCounts.begin();
    auto parameter = parameters.begin();
    for (Vertex& vertex : vertices) {
        vertex.parameters.resize(elements);
        for (KxGeDoubleArray& list : vertex.parameters) {
            // A negative count adds nothing, and a count larger than what is left stops at the end
            // of the parameters.
            for (int left = *count++; left > 0 && parameter != parameters.end(); --left)
                list.append(*parameter++);
        }
        // Surplus elements are cut off only after their lists have been read, or the next vertex
        // would start at the wrong count and parameter.
        vertex.parameters.resize(std::min<size_t>(elements, KxDbImpMline::kMaxElements));
    }
}

/// Two unbroken elements, one unit apart.
void setStandardParameters(KxDbImpMline& mline) {
    const char justification = mline.style.justification;
    // The distance of the upper element from the reference line; the lower one lies a unit below.
    // Zero justification gives 0.5 and -0.5.
    const double top = justification == KxDbMline::kTop    ? 0
                       : justification == KxDbMline::kZero ? 0.5
                                                           : 1;
    const KxGePlane plane = mline.plane();
    for (Vertex& vertex : mline.vertices) {
        // Offsets run along the miter, not square to the segment, so they are divided by the sine
        // of the angle between the two. At 45 degrees, 0.5 becomes about 0.707. The 0.0 after each
        // offset is the break from which the element is visible.
        const double sine =
            kxdbMlineMiterSine(vertex.miter.angleOnPlane(plane) - vertex.directionAngle(plane));
        vertex.parameters = {{top / sine, 0.0}, {(top - 1) / sine, 0.0}};
    }
}

/// A multiline that has a style cannot be given another.
Ozra::ErrorStatus checkSameStyle(KxDbDxfFiler* filer, KxDbObjectId bound, const Groups& read) {
    if (!bound) return Ozra::eOk;
    // An id is compared only if one was supplied, and the name only if the id has not already
    // settled the matter.
    bool differs = read.style.styleId && read.style.styleId != bound;
    if (!differs && read.styleName) {
        char name[kMlineStyleNameSize];
        if (const auto status = kxdbGetMlineStyleName(bound, name); status != Ozra::eOk)
            return status;
        differs = std::strncmp(name, read.styleName->c_str(), kMlineStyleNameSize) != 0;
    }
    return differs ? filer->setError(Ozra::eInvalidDxfCode, "") : Ozra::eOk;
}

void readParameters(KxDbDwgFiler* filer, KxGeDoubleArray& list) {
    list.setLogicalLength(filer->readCount<int16_t>(KxDbDwgFiler::kMinNumberBits));
    for (double& parameter : list) parameter = filer->next<double>();
}

}  // namespace

Ozra::ErrorStatus KxDbImpMline::dwgInFields(KxDbDwgFiler* filer) {
    // The object may already hold vertices, and those read are appended.
    vertices.clear();
    if (KxDbImpEntity::dwgInFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->readHardPointer(style.styleId);
    filer->read(style.scale, style.justification, basePoint, normal, flags);
    const int elements = filer->readCount<int8_t>();
    const int count = filer->readCount<int32_t>(3 * KxDbDwgFiler::kMinPoint3dBits);

    KxGeDoubleArray fillParameters;
    // Checking the filer at each turn ends the loop on a failed read instead of filling up to the
    // count with empty vertices.
    while (numVertices() < count && filer->isOk()) {
        Vertex& vertex = vertices.emplace_back();
        filer->read(vertex.point, vertex.direction, vertex.miter);
        vertex.parameters.resize(elements);
        for (KxGeDoubleArray& list : vertex.parameters) {
            readParameters(filer, list);
            // Read only to move the filer on to the next element's parameters; the list is
            // overwritten each time.
            readParameters(filer, fillParameters);
        }
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMline::dwgOutFields(KxDbDwgFiler* filer) const {
    if (KxDbImpEntity::dwgOutFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->writeHardPointer(style.styleId);
    filer->write(style.scale, style.justification, basePoint, normal, flags);
    // These widths must match the readCount types in dwgInFields. The single element count holds
    // for all the vertices.
    filer->write(static_cast<int8_t>(elementCount()), int32_t{numVertices()});

    for (const Vertex& vertex : vertices) {
        filer->write(vertex.point, vertex.direction, vertex.miter);
        for (const KxGeDoubleArray& list : vertex.parameters) {
            filer->write(static_cast<int16_t>(list.length()));
            for (const double parameter : list) filer->write(parameter);
            filer->writeInt16(0);  // fill parameters
        }
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMline::dxfInFields(KxDbDxfFiler* filer) {
    // The multiline's own groups are held apart until the checks have passed, so a refused read
    // leaves style, flags and vertices as they were.
    Groups read;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        // A group that take() does not know ends the loop, and isComplete() then decides whether
        // the read counts as whole.
        if (!read.take(*groups)) break;
    }
    if (!groups.isComplete()) return groups.status();
    if (const auto status = checkSameStyle(filer, style.styleId, read); status != Ozra::eOk)
        return status;
    // Covers a read that gave a matching name but no id.
    if (style.styleId) read.style.styleId = style.styleId;

    // A file of entities alone has no styles that its multilines could refer to.
    KxDbLegacyContext* context = filer->legacyContext();
    KxDbLegacyState* reader = context ? &kxdbLegacyStateOf(*context) : nullptr;
    const bool usesStandard =
        reader && kxdbDxfTablesDone(*reader) && filer->filerType() == KxDb::kFilerFile;
    if (usesStandard) {
        read.style.styleId = kxdbFindMlineStyle(reader->currentDrawing, kStandardMlineStyleName);
        // The standard parameters are one unit apart, which goes with a scale of 1.
        read.style.scale = 1;
        if (!read.style.styleId) return Ozra::eDxfReadAborted;
    }

    // Style and normal must be set before setStandardParameters, which takes the justification and
    // the plane from this object.
    style = read.style;
    flags = read.flags;
    basePoint = read.basePoint;
    normal = read.normal;
    vertices = read.vertices();
    if (usesStandard) {
        setStandardParameters(*this);
    } else {
        read.distributeParameters(vertices);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMline::dxfOutFields(KxDbDxfFiler* filer) const {
    if (KxDbImpEntity::dxfOutFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->write(KxDb::kDxfSubclass, kSubclass);
    char name[kMlineStyleNameSize];
    if (const auto status = kxdbGetMlineStyleName(style.styleId, name); status != Ozra::eOk)
        return status;
    // Checked before the count is written, so the vertex groups are never begun for a multiline
    // that is too long.
    if (numVertices() > kMaxVertices) return Ozra::eOutOfRange;

    filer->write(KxDb::kDxfName, name);
    filer->write(kStyle, style.styleId);
    filer->write(kScale, style.scale);
    filer->write(kJustification, int32_t{style.justification});
    filer->write(kFlags, int32_t{flags});
    filer->write(kVertexCount, numVertices());
    filer->write(kElementCount, elementCount());
    filer->write(KxDb::kDxfPoint, basePoint);
    filer->write(KxDb::kDxfNormal, normal);
    for (const Vertex& vertex : vertices) {
        filer->write(kVertexPoint, vertex.point);
        filer->write(kDirection, vertex.direction);
        filer->write(kMiter, vertex.miter);
        // This order, element by element within each vertex, is what distributeParameters relies
        // on, since the counts and parameters do not say which element they belong to.
        for (const KxGeDoubleArray& list : vertex.parameters) {
            filer->write(kParameterCount, list.length());
            for (const double parameter : list) filer->write(kParameter, parameter);
            filer->write(kFillParameterCount, 0);
        }
    }
    return filer->filerStatus();
}
