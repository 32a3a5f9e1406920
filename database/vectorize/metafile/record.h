#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/include/gi_text_style.h"
#include "database/vectorize/face_list.h"
#include "geometry/foundation/matrix3d.h"
#include "platform/system/bytes.h"

/// The kinds of record of a metafile.
struct KxGiMetafileOpcodes {
    enum Opcode : int32_t {
        kExtents = 1,
        kCircle,
        kCircle3P,
        kArc,
        kArc3P,
        kPolyline,
        kPolygon,
        kMesh,
        kShell,
        kText,
        kStyledText,
        kXline,
        kRay,
        kColor,
        kLayerName,
        kLayer,
        kLinetypeName,
        kLinetype,
        kMarker,
        kFillType,
        kEndMarker,
    };
};

/// The attributes of the edges, faces or vertices of a record.
struct KxGiAttributeArea {
    template <class T>
    using Part = std::optional<std::vector<T>>;

    Part<int16_t> colors;
    Part<KxDbObjectId> layers;
    Part<KxDbObjectId> linetypes;
    Part<int32_t> markers;
    Part<KxGeVector3d> normals;
    Part<uint8_t> visibility;
    std::optional<int32_t> orientation;
};

/// What a mesh or a shell has beside its points.
struct KxGiRecordedSurface {
    uint32_t rows = 0;
    uint32_t columns = 0;
    std::vector<int32_t> faceList;
    KxGiAttributeArea edges;
    KxGiAttributeArea faces;
    KxGiAttributeArea vertices;
};

/// What a text has beside its place and height. The height form uses the first three.
struct KxGiRecordedText {
    std::string string;
    double widthFactor = 1;
    double oblique = 0;
    int32_t length = kGiWholeText;
    uint32_t raw = 0;
    double tracking = 1;
    uint32_t backward = 0;
    uint32_t upsideDown = 0;
    uint32_t vertical = 0;
    uint32_t underlined = 0;
    uint32_t overlined = 0;
    std::string font = {};
    std::string bigFont = {};
};

/// One primitive or change of attribute. The opcode says which members count.
struct KxGiMetafileRecord : KxGiMetafileOpcodes {
    explicit KxGiMetafileRecord(Opcode kind = kEndMarker, std::vector<KxGePoint3d> places = {})
        : opcode(kind), points(std::move(places)) {}

    bool isKnown() const { return opcode >= kExtents && opcode <= kEndMarker; }
    bool isGeometry() const { return opcode >= kExtents && opcode <= kRay; }

    size_t edgeCount() const;
    size_t faceCount() const;
    void transformBy(const KxGeMatrix3d& xform);
    /// The style of a styled text.
    KxGiTextStyle style() const;

    Opcode opcode;
    std::vector<KxGePoint3d> points;
    KxGeVector3d normal;
    KxGeVector3d direction;  ///< of a text, or to the start of an arc
    double size = 0;         ///< a radius, or the height of a text
    double sweep = 0;
    int32_t value = 0;  ///< an arc type, colour, marker or fill type
    KxDbObjectId id;    ///< a layer or linetype
    /// The name of a layer or linetype; for an unknown opcode, the bytes of the record.
    std::string name;
    std::unique_ptr<KxGiRecordedText> text;
    std::unique_ptr<KxGiRecordedSurface> surface;
};

/// Shows the areas of a mesh or shell record as the graphics interface wants them.
class KxGiSurfaceArguments {
public:
    explicit KxGiSurfaceArguments(const KxGiMetafileRecord& record);

    /// The data of an empty area is null.
    const KxGiShell& shell() const { return m_shell; }

private:
    KxGiEdgeData m_edges;
    KxGiFaceData m_faces;
    KxGiVertexData m_vertices;
    KxGiShell m_shell;
};
