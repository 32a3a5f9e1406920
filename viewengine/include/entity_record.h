#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/linear_algebra.h"
#include "viewengine/include/table_records.h"

TARVOS_BEGIN_C

enum DwgEntTypeCode {
    DWG_ENT_NONE = 0,
    DWG_ENT_LINE = 1,
    DWG_ENT_POINT = 2,
    DWG_ENT_CIRCLE = 3,
    DWG_ENT_SHAPE = 4,
    DWG_ENT_TEXT = 7,
    DWG_ENT_ARC = 8,
    DWG_ENT_TRACE = 9,
    DWG_ENT_SOLID = 11,
    DWG_ENT_BLOCK = 12,
    DWG_ENT_ENDBLK = 13,
    DWG_ENT_INSERT = 14,
    DWG_ENT_ATTDEF = 15,
    DWG_ENT_ATTRIB = 16,
    DWG_ENT_SEQEND = 17,
    DWG_ENT_JUMP = 18,  ///< only inside an entity store
    DWG_ENT_POLYLINE = 19,
    DWG_ENT_VERTEX = 20,
    DWG_ENT_3DLINE = 21,  ///< read as a LINE
    DWG_ENT_3DFACE = 22,
    DWG_ENT_DIMENSION = 23,
    DWG_ENT_VIEWPORT = 24,
    DWG_ENT_FACE_RECORD = 25,
    DWG_ENT_RAY = 26,
    DWG_ENT_XLINE = 27,
    DWG_ENT_MLINE = 28,
    DWG_ENT_MTEXT = 29,
    DWG_ENT_ELLIPSE = 30,
    DWG_ENT_SPLINE = 31,
    // Only drawings with a database have the rest.
    DWG_ENT_LEADER = 32,
    DWG_ENT_TOLERANCE = 33,
    DWG_ENT_BODY = 34,
    DWG_ENT_IMAGE = 35,
    DWG_ENT_LWPLINE = 36,
    DWG_ENT_TYPE_COUNT = 37
};

enum {
    DWG_COLOUR_BYBLOCK = 0,
    DWG_COLOUR_WHITE = 7,
    DWG_COLOUR_BYLAYER = 256,
    DWG_LTYPE_BYBLOCK_OLD = 32766,
    DWG_LTYPE_BYBLOCK = 65534,
    DWG_LTYPE_BYLAYER = 65535,
    DWG_NO_DIMSTYLE = 255,
    DWG_HANDLE_SIZE = 8,
    DWG_TEXT_SIZE = 256
};

/// What every entity has.
typedef struct DwgEntHeader {
    uint8_t type;
    uint16_t layer;
    int16_t colour;
    uint16_t linetype;
    double thickness;
    Vec3 extrusion;
    uint8_t handle[DWG_HANDLE_SIZE];  ///< most significant byte first; all zero for none
    uint16_t paperSpace;
    uint16_t eedSize;
    uint8_t* eed;  ///< see extended_data.h
} DwgEntHeader;

typedef struct DwgLine {
    Vec3 start, end;
} DwgLine;

typedef struct DwgPoint {
    Vec3 position;
} DwgPoint;

typedef struct DwgCircle {
    Vec3 centre;
    double radius;
} DwgCircle;

/// Counter-clockwise, in radians.
typedef struct DwgArc {
    Vec3 centre;
    double radius;
    double startAngle, endAngle;
} DwgArc;

typedef struct DwgShape {
    Vec3 insertion;
    double size;
    uint16_t number;
    double rotation;
    double widthFactor;
    double oblique;
    uint16_t style;
} DwgShape;

typedef struct DwgText {
    Vec3 insertion;
    double height;
    char text[DWG_TEXT_SIZE];
    double rotation;
    double widthFactor;
    double oblique;
    uint16_t style;
    uint8_t generation;  ///< DwgTextGeneration
    uint8_t horizontalAlignment;
    uint8_t verticalAlignment;
    Vec3 alignmentPoint;
    double heightScale;  ///< used in drawing only; never stored
} DwgText;

enum DwgAttributeFlags { DWG_ATTRIBUTE_INVISIBLE = 0x01, DWG_ATTRIBUTE_CONSTANT = 0x02 };

/// ATTDEF and ATTRIB.
typedef struct DwgAttribute {
    DwgText value;  ///< an ATTDEF's default
    char tag[DWG_TEXT_SIZE];
    char prompt[DWG_TEXT_SIZE];  ///< ATTDEF only
    uint8_t flags;
    uint16_t fieldLength;
} DwgAttribute;

/// TRACE and SOLID. The outline runs through the corners 0, 1, 3, 2.
typedef struct DwgTrace {
    Vec3 corners[4];
} DwgTrace;

typedef struct DwgFace {
    Vec3 corners[4];
    uint16_t invisibleEdges;  ///< bit k: the edge that starts at corner k
} DwgFace;

typedef struct DwgBlockBegin {
    Vec3 base;
    char name[DWG_NAME_SIZE];        ///< from the block table
    char storedName[DWG_NAME_SIZE];  ///< from the entity itself
    uint16_t flags;                  ///< DwgBlockFlags, from the block table
    char xrefPath[262];
} DwgBlockBegin;

typedef struct DwgInsert {
    Vec3 insertion;
    int32_t block;
    Vec3 scale;
    double rotation;
    uint16_t columns, rows;
    double columnSpacing, rowSpacing;
    uint16_t attributesFollow;
} DwgInsert;

enum DwgPolylineFlags {
    DWG_PLINE_CLOSED = 0x01,  ///< a mesh: in the M direction
    DWG_PLINE_CURVE_FIT = 0x02,
    DWG_PLINE_SPLINE_FIT = 0x04,
    DWG_PLINE_3D = 0x08,
    DWG_PLINE_MESH = 0x10,
    DWG_PLINE_CLOSED_N = 0x20,
    DWG_PLINE_POLYFACE = 0x40
};

typedef struct DwgPolyline {
    Vec3 point;  ///< z is the elevation
    uint16_t flags;
    double startWidth, endWidth;
    int32_t mCount, nCount;
    uint16_t mDensity, nDensity;
    uint16_t surfaceType;
} DwgPolyline;

enum DwgVertexFlags {
    DWG_VERTEX_SPLINE_FRAME = 0x10,
    DWG_VERTEX_MESH = 0x40,
    DWG_VERTEX_POLYFACE = 0x80  ///< without DWG_VERTEX_MESH: a face record
};

/// VERTEX, and the face record of a polyface mesh.
typedef struct DwgVertex {
    Vec3 point;
    uint16_t flags;
    double startWidth, endWidth;  ///< negative: the polyline's
    double bulge;
    double tangent;
    /// A face's vertices, from 1. Negative: the edge that starts there is invisible. 0: none.
    int16_t indices[4];
} DwgVertex;

enum DwgDimensionKind {
    DWG_DIM_ROTATED = 0,
    DWG_DIM_ALIGNED = 1,
    DWG_DIM_ANGULAR = 2,
    DWG_DIM_DIAMETRIC = 3,
    DWG_DIM_RADIAL = 4,
    DWG_DIM_ANGULAR_3_POINT = 5,
    DWG_DIM_ORDINATE = 6,
    DWG_DIM_KIND_MASK = 0x0F,
    DWG_DIM_ORDINATE_X = 0x40,
    DWG_DIM_TEXT_MOVED = 0x80
};

typedef struct DwgDimension {
    int32_t block;
    uint16_t style;  ///< or DWG_NO_DIMSTYLE
    Vec3 definitionPoint;
    Vec3 textMidpoint;
    Vec3 clonePoint;
    uint8_t kind;
    char text[DWG_TEXT_SIZE + 1];
    Vec3 point2, point3, point4, point5;
    double leaderLength;
    double rotation;
    double horizontalDirection;
    double oblique;
    double textRotation;
} DwgDimension;

typedef struct DwgViewport {
    DwgVPort config;  ///< its corners are the window on the sheet
    int16_t number;   ///< 1 is the sheet itself; not above 0 when it is off
    uint16_t id;      ///< its paper-space viewport record
    uint16_t hiddenInPlot;
    uint16_t* frozenLayers;
    int32_t frozenLayerCount;
} DwgViewport;

/// RAY and XLINE.
typedef struct DwgRay {
    Vec3 base;
    Vec3 direction;
} DwgRay;

enum { DWG_MLINE_CLOSED = 0x10 };
enum DwgMlineJustification { DWG_MLINE_TOP = 0, DWG_MLINE_ZERO = 1, DWG_MLINE_BOTTOM = 2 };

typedef struct DwgMline {
    uint16_t flags;
    uint16_t style;
    double scale;
    uint16_t justification;
    int32_t vertexCount;
    Vec3* vertices;
    Vec3* directions;  ///< one for each vertex, or null
    Vec3* mitres;      ///< one for each vertex, or null
} DwgMline;

typedef struct DwgMText {
    Vec3 insertion;
    double height;
    char* text;
    double width;
    double rotation;
    double widthFactor;
    double oblique;
    uint16_t style;
    // An R12 file does not hold the rest.
    uint16_t attachment;
    uint16_t flowDirection;
    double scale;
    Vec3 xDirection;
    double cellGap;
    int16_t textColour;
    int16_t frameColour;
} DwgMText;

typedef struct DwgEllipse {
    Vec3 centre;
    Vec3 majorAxis;
    double ratio;
    double startAngle, endAngle;  ///< angles from the major axis, not parameters
} DwgEllipse;

enum DwgSplineFlags {
    DWG_SPLINE_CLOSED = 0x01,
    DWG_SPLINE_PERIODIC = 0x02,
    DWG_SPLINE_RATIONAL = 0x04,
    DWG_SPLINE_PLANAR = 0x08
};

typedef struct DwgSpline {
    uint16_t degree;
    uint16_t flags;
    int32_t controlPointCount, fitPointCount, knotCount, weightCount;
    double knotTolerance, controlPointTolerance, fitTolerance;
    Vec3 startTangent, endTangent;
    double* knots;
    Vec3* controlPoints;
    Vec3* fitPoints;
    double* weights;
} DwgSpline;

enum { DWG_LEADER_SPLINE_PATH = 1, DWG_LEADER_NO_ANNOTATION = 3 };

typedef struct DwgLeader {
    uint16_t style;  ///< of dimensions
    int32_t vertexCount;
    uint8_t annotationKind;
    Vec3* vertices;
    uint16_t arrowhead;
    uint16_t pathType;
    uint16_t hookDirection;
    uint16_t hookLine;
    DwgEntId annotation;
} DwgLeader;

typedef struct DwgTolerance {
    Vec3 insertion;
    double height;
    char* text;  ///< lines are separated by '\n'
    double widthFactor;
    uint16_t style;  ///< of dimensions
    uint16_t attachment;
    uint16_t flowDirection;
    Vec3 xDirection;
    double scale;
    Vec3 direction;
    double cellGap;
    int16_t textColour;
    int16_t frameColour;
} DwgTolerance;

typedef struct DwgImage {
    Vec3 insertion;
    char fileName[264];
    int32_t boundaryCount;
    Vec3* boundary;
} DwgImage;

enum { DWG_LWPLINE_CONSTANT_WIDTH = 0x80 };

typedef struct DwgLwPolyline {
    Vec3 point;      ///< z is the elevation
    uint16_t flags;  ///< DWG_PLINE_CLOSED, DWG_LWPLINE_CONSTANT_WIDTH
    double startWidth, endWidth;
    int32_t vertexCount;
    DwgVertex* vertices;
} DwgLwPolyline;

/// An entity of any type. Every pointer in it is a block from globalMemAlloc that the record
/// owns: a record that was filled goes to dwgEntFree before it is reused or dropped.
typedef struct DwgEntRecord {
    DwgEntHeader header;
    union {
        DwgLine line;
        DwgPoint point;
        DwgCircle circle;
        DwgArc arc;
        DwgShape shape;
        DwgText text;
        DwgAttribute attribute;
        DwgTrace trace;
        DwgFace face;
        DwgBlockBegin block;
        DwgInsert insert;
        DwgPolyline polyline;
        DwgVertex vertex;
        DwgDimension dimension;
        DwgViewport viewport;
        DwgRay ray;
        DwgMline mline;
        DwgMText mtext;
        DwgEllipse ellipse;
        DwgSpline spline;
        DwgLeader leader;
        DwgTolerance tolerance;
        DwgImage image;
        DwgLwPolyline lwpline;
    };
} DwgEntRecord;

/// Makes an uninitialised record a default entity of the type.
int dwgEntDefault(DwgEntRecord* record, int type);
/// Sets the header fields for which DWG_KEEP is not given.
int dwgEntSetup(DwgEntRecord* record, int type, int layer, int colour, int linetype);
/// Zeroes the fields of the record's type, and frees nothing.
int dwgEntResetData(DwgEntRecord* record);
/// Frees what the record owns.
int dwgEntFree(DwgEntRecord* record);
/// Fills an uninitialised record with a copy that owns arrays and texts of its own.
int dwgEntCopy(DwgEntRecord* copy, const DwgEntRecord* record);
/// `buffer` holds DWG_NAME_SIZE characters.
int dwgEntName(const DwgEntRecord* record, char* buffer);
/// The type code of a name in any case, or -1.
int dwgEntType(const char* name);
/// How many bytes of a record the type uses; 0 for a type without a record.
int dwgEntSize(int type);
/// The ATTRIB that an ATTDEF describes. The two share the extended data: free only one.
int dwgEntDefaultAttrib(DwgEntRecord* attrib, const DwgEntRecord* attdef);

TARVOS_END_C
