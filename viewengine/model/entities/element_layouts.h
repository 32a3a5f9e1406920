/*
 * Moves the fields of one entity between its record and its stored element, in either direction.
 * Control enters through entity(), which picks a template by type code, and the template hands its
 * fields to `io` one by one. The order of those calls is the stored order, so moving a line
 * changes the format. An optional field hangs on a bit of the element's options. Apart from the
 * corners of a face record, a clear bit leaves the record's field as it was, so a record needs its
 * defaults, as dwgEntDefault sets them, before it is read.
 */
#pragma once

// The stored fields of each entity type, stated once for the decoder and the encoder. Beside the
// operations of field_io.h, their `io` offers:
//   option(bit, wanted)  whether an optional field is there: the element's word when reading;
//                        `wanted` when writing, which then sets the bit
//   planar(point)        x and y; z is the element's elevation, which the first such point sets
//   elevation(z)         the elevation alone
//   position(point)      a point of a line, point or face, which may be stored flat
//   extrusion(bit)       the optional extrusion of the header
//   text(field), array(pointer, count), sequenceFollows(wanted), version()

#include <initializer_list>
#include <type_traits>
#include <utility>

#include "viewengine/include/drawing.h"
#include "viewengine/include/entity_record.h"

namespace tarvos::layout {

/// The options with which a VERTEX element is a face record.
inline constexpr uint16_t kFaceRecordOptions = 0xE0;

// `fallback` matters on writing only. Reading does not assign it: a clear bit leaves `value`
// untouched. The type_identity_t keeps `fallback` out of template deduction, so that a plain 1
// converts to the type of the field.
template <class Io, class T>
void unlessDefault(Io& io, int bit, T& value, std::type_identity_t<T> fallback = {}) {
    if (io.option(bit, value != fallback)) io.field(value);
}

// `Stored` is the type that the element holds, so a value has to fit it: 255 is the largest for a
// uint8_t. A clear bit stands for zero, which the record must already hold when it is read.
template <class Stored, class Io, class T>
void narrowUnlessZero(Io& io, int bit, T& value) {
    if (io.option(bit, value != 0)) io.template storedAs<Stored>(value);
}

template <class Io>
void line(Io& io, DwgLine& line) {
    io.position(line.start);
    io.position(line.end);
    // The version is tested before the option, so below release 10 the bit is neither looked at
    // nor set.
    if (io.version() >= DWG_VERSION_10) io.extrusion(0x1);
}

/// Its options tell which ends have no z of their own.
template <class Io>
void oldLine(Io& io, DwgLine& line) {
    // Bit 0x1 belongs to the start and 0x2 to the end.
    int bit = 0x1;
    for (Vec3* end : {&line.start, &line.end}) {
        // Where `io` is flat no bit is consulted and both ends are planar. Otherwise `wanted` is
        // false, so writing stores x, y and z with both bits clear, while reading also accepts an
        // end that takes its z from the elevation.
        if (io.isFlat() || io.option(bit, false)) {
            io.planar(*end);
        } else {
            io.field(*end);
        }
        bit <<= 1;
    }
}

template <class Io>
void point(Io& io, DwgPoint& point) {
    io.position(point.position);
    io.extrusion(0x1);
}

template <class Io>
void circle(Io& io, DwgCircle& circle) {
    // A centre at z 5 makes 5 the elevation of the element; only x and y are stored here.
    io.planar(circle.centre);
    io.field(circle.radius);
    io.extrusion(0x1);
}

template <class Io>
void arc(Io& io, DwgArc& arc) {
    io.planar(arc.centre);
    io.fields(arc.radius, arc.startAngle, arc.endAngle);
    io.extrusion(0x1);
}

template <class Io>
void shape(Io& io, DwgShape& shape) {
    io.planar(shape.insertion);
    io.field(shape.size);
    // The number takes its byte whatever its value, while the style below takes one only when it
    // is not zero.
    io.template storedAs<uint8_t>(shape.number);
    unlessDefault(io, 0x1, shape.rotation);
    narrowUnlessZero<uint8_t>(io, 0x2, shape.style);
    unlessDefault(io, 0x4, shape.widthFactor, 1);
    unlessDefault(io, 0x8, shape.oblique);
    io.extrusion(0x10);
}

/// The four options, from `firstBit` on, that every kind of text has. A width factor of 1 is not
/// written, nor one of 0 when `zeroIsUnset`.
template <class Io, class Text>
void lettering(Io& io, int firstBit, Text& text, bool zeroIsUnset = false) {
    // The four bits follow from `firstBit`: text() passes 0x1 and uses 0x1 to 0x8, attribute()
    // passes 0x2 and uses 0x2 to 0x10. A caller must keep its own options clear of that range.
    unlessDefault(io, firstBit, text.rotation);
    // unlessDefault knows a single fallback, but for mtext() both 1 and 0 count as unset, so the
    // test is spelled out.
    const bool isUnset = text.widthFactor == 1 || (zeroIsUnset && text.widthFactor == 0);
    if (io.option(firstBit << 1, !isUnset)) io.field(text.widthFactor);
    unlessDefault(io, firstBit << 2, text.oblique);
    narrowUnlessZero<uint8_t>(io, firstBit << 3, text.style);
}

template <class Io>
void text(Io& io, DwgText& text) {
    io.planar(text.insertion);
    io.field(text.height);
    io.text(text.text);
    lettering(io, 0x1, text);
    unlessDefault(io, 0x10, text.generation);
    unlessDefault(io, 0x20, text.horizontalAlignment);
    // With both alignments 0 the point is left out. It has no z of its own: planar() gives it the
    // elevation that the insertion point set.
    if (io.option(0x40, text.horizontalAlignment || text.verticalAlignment))
        io.planar(text.alignmentPoint);
    io.extrusion(0x80);
    // The vertical alignment is the last field, behind the extrusion, and is stored only from
    // release 11 on.
    if (io.version() >= DWG_VERSION_11) unlessDefault(io, 0x100, text.verticalAlignment);
}

// Serves ATTDEF and ATTRIB, of which only ATTDEF stores a prompt, between the value and the tag.
// With the wrong `hasPrompt` the tag would be taken for the prompt, or the reverse, and the fields
// behind would be out of step.
template <class Io>
void attribute(Io& io, DwgAttribute& attribute, bool hasPrompt) {
    DwgText& value = attribute.value;
    io.planar(value.insertion);
    io.field(value.height);
    io.text(value.text);
    if (hasPrompt) io.text(attribute.prompt);
    io.text(attribute.tag);
    io.field(attribute.flags);
    narrowUnlessZero<uint8_t>(io, 0x1, attribute.fieldLength);
    // The field length has bit 0x1, so the lettering starts at 0x2.
    lettering(io, 0x2, value);
    unlessDefault(io, 0x20, value.generation);
    unlessDefault(io, 0x40, value.horizontalAlignment);
    if (io.option(0x80, value.generation || value.horizontalAlignment))
        io.planar(value.alignmentPoint);
    io.extrusion(0x100);
}

template <class Io>
void trace(Io& io, DwgTrace& trace) {
    // Only the first corner sets the elevation, so all corners share one z: of the z values 2, 2,
    // 3 and 2 the element keeps just the 2.
    for (Vec3& corner : trace.corners) io.planar(corner);
    io.extrusion(0x1);
}

template <class Io>
void face(Io& io, DwgFace& face) {
    // Bit 0x1 has two meanings. From release 10 on it announces the invisible edges; before that
    // it says that the first corner has a z. The return keeps the two forms apart.
    if (io.version() >= DWG_VERSION_10) {
        for (Vec3& corner : face.corners) io.position(corner);
        unlessDefault(io, 0x1, face.invisibleEdges);
        return;
    }
    int bit = 0x1;
    for (Vec3& corner : face.corners) {
        io.planar(corner);
        // Writing gives each corner its z, under the bits 0x1, 0x2, 0x4 and 0x8. On reading, a
        // clear bit leaves the z at the elevation that planar() has just put there.
        if (io.option(bit, true)) io.field(corner.z);
        bit <<= 1;
    }
}

template <class Io>
void blockBegin(Io& io, DwgBlockBegin& block) {
    const bool isLong = io.version() >= DWG_VERSION_11;
    // x and y go through fields() and not planar(), because the z is dealt with separately below.
    io.fields(block.base.x, block.base.y);
    // Before release 11 a z other than 0 is written as a field of its own under 0x1; otherwise it
    // travels as the elevation. On reading the bit alone decides, whatever the version.
    if (io.option(0x1, !isLong && block.base.z != 0)) {
        io.field(block.base.z);
    } else {
        io.elevation(block.base.z);
    }
    if (!isLong) return;

    if (io.option(0x2, block.xrefPath[0] != '\0')) io.text(block.xrefPath);
    // Writing stores a name without condition: storedName if it has text, else `name`. Reading
    // fills storedName and leaves `name` alone.
    if (io.option(0x4, true))
        io.text(Io::kReading || block.storedName[0] ? block.storedName : block.name);
}

template <class Io>
void insert(Io& io, DwgInsert& insert) {
    // Reading replaces the flag with what the element says; writing passes the record's own flag
    // on.
    insert.attributesFollow = io.sequenceFollows(insert.attributesFollow != 0);
    io.template storedAs<uint16_t>(insert.block);
    io.planar(insert.insertion);
    // The z factor comes after the rotation, not beside x and y. With a scale of (2, 2, 1) and the
    // other fields at their defaults, only 0x1 and 0x2 of the options up to 0x80 are set, and two
    // factors are stored.
    unlessDefault(io, 0x1, insert.scale.x, 1);
    unlessDefault(io, 0x2, insert.scale.y, 1);
    unlessDefault(io, 0x4, insert.rotation);
    unlessDefault(io, 0x8, insert.scale.z, 1);
    unlessDefault(io, 0x10, insert.columns, 1);
    unlessDefault(io, 0x20, insert.rows, 1);
    unlessDefault(io, 0x40, insert.columnSpacing);
    unlessDefault(io, 0x80, insert.rowSpacing);
    io.extrusion(0x100);
}

template <class Io>
void polyline(Io& io, DwgPolyline& polyline) {
    // The vertices are elements behind this one, so writing announces a sequence without asking
    // the record.
    io.sequenceFollows(true);
    // Only the z of `point` is stored; its x and y do not reach the element.
    io.elevation(polyline.point.z);
    narrowUnlessZero<uint8_t>(io, 0x1, polyline.flags);
    unlessDefault(io, 0x2, polyline.startWidth);
    unlessDefault(io, 0x4, polyline.endWidth);
    io.extrusion(0x8);
    narrowUnlessZero<uint16_t>(io, 0x10, polyline.mCount);
    narrowUnlessZero<uint16_t>(io, 0x20, polyline.nCount);
    unlessDefault(io, 0x40, polyline.mDensity);
    unlessDefault(io, 0x80, polyline.nDensity);
    unlessDefault(io, 0x100, polyline.surfaceType);
}

template <class Io>
void vertex(Io& io, DwgVertex& vertex) {
    io.planar(vertex.point);
    // A negative width means that none is given, so a width of 0 is stored. When the bit is clear
    // on reading, the -1 from setTypeDefaults remains.
    if (io.option(0x1, vertex.startWidth >= 0)) io.field(vertex.startWidth);
    if (io.option(0x2, vertex.endWidth >= 0)) io.field(vertex.endWidth);
    unlessDefault(io, 0x4, vertex.bulge);
    narrowUnlessZero<uint8_t>(io, 0x8, vertex.flags);
    unlessDefault(io, 0x10, vertex.tangent);
}

template <class Io>
void faceRecord(Io& io, DwgVertex& face) {
    // Writing sets 0x20, 0x40 and 0x80, the mark of a face record. The answer is dropped, since
    // the type was settled before this call.
    io.option(kFaceRecordOptions, true);
    // This bit says that the point is missing, the reverse of the other options. Writing sets it,
    // so it stores no point.
    if (!io.option(0x4000, true)) io.planar(face.point);
    io.template storedAs<uint8_t>(face.flags);
    io.fields(face.indices[0], face.indices[1]);
    // option() stands first in the test below, so that writing sets or clears the bit before
    // `!Io::kReading` has the index stored in either case.
    for (const auto& [corner, bit] : {std::pair{2, 0x8}, std::pair{3, 0x100}}) {
        // All four are written, whatever the options say.
        if (io.option(bit, face.indices[corner] != 0) || !Io::kReading) {
            io.field(face.indices[corner]);
        } else {
            // A corner left out repeats the one before it: 4, 5 and 6 with 0x100 clear are read as
            // 4, 5, 6, 6.
            face.indices[corner] = face.indices[corner - 1];
        }
    }
}

template <class Io>
void dimensionPoint(Io& io, Vec3& point) {
    // An older dimension has one elevation for its points; from release 10 on these points bring
    // their own z.
    if (io.version() >= DWG_VERSION_10) {
        io.field(point);
    } else {
        io.planar(point);
    }
}

/// The angles follow in the order of their options, as the drawing database reads them.
template <class Io>
void dimensionAngles(Io& io, DwgDimension& dimension, int kind) {
    // `kind` steers writing only, as reading goes by the element's word. A rotation left over in a
    // record of another kind is not written.
    if (io.option(0x100, kind == DWG_DIM_ROTATED && dimension.rotation != 0))
        io.field(dimension.rotation);

    // Relies on the order of the kind codes: only linear kinds may lie at or below
    // DWG_DIM_ALIGNED.
    const bool isLinear = kind <= DWG_DIM_ALIGNED;
    const bool isOblique = isLinear && dimension.oblique != 0;
    const bool hasOwnDirection = Io::kReading || io.version() >= DWG_VERSION_11;
    if (hasOwnDirection || isLinear) {
        // Before release 11 the two angles share this option, which readers take as the oblique
        // angle: a linear dimension keeps that, and drops its horizontal direction rather than
        // slant by it.
        if (io.option(0x200, isOblique)) io.field(dimension.oblique);
    } else {
        unlessDefault(io, 0x200, dimension.horizontalDirection);
    }
    unlessDefault(io, 0x400, dimension.textRotation);
    if (hasOwnDirection) unlessDefault(io, 0x2000, dimension.horizontalDirection);
}

template <class Io>
void dimension(Io& io, DwgDimension& dimension) {
    io.template storedAs<uint16_t>(dimension.block);
    dimensionPoint(io, dimension.definitionPoint);
    io.planar(dimension.textMidpoint);
    if (io.option(0x1, dimension.clonePoint.x != 0 || dimension.clonePoint.y != 0))
        io.planar(dimension.clonePoint);
    unlessDefault(io, 0x2, dimension.kind);
    if (io.option(0x4, dimension.text[0] != '\0')) io.text(dimension.text);

    // The field can carry bits outside the mask. They are stored with it above, but must not take
    // part in these comparisons.
    const int kind = dimension.kind & DWG_DIM_KIND_MASK;
    const bool isRadial = kind == DWG_DIM_DIAMETRIC || kind == DWG_DIM_RADIAL;
    const bool isAngular = kind == DWG_DIM_ANGULAR || kind == DWG_DIM_ANGULAR_3_POINT;
    // Takes in the kinds up to ordinate except the two radial ones, which use point4 instead.
    const bool hasEnds = kind <= DWG_DIM_ORDINATE && !isRadial;
    if (io.option(0x8, hasEnds)) dimensionPoint(io, dimension.point2);
    if (io.option(0x10, hasEnds)) dimensionPoint(io, dimension.point3);
    if (io.option(0x20, isRadial || isAngular)) dimensionPoint(io, dimension.point4);
    if (io.option(0x40, kind == DWG_DIM_ANGULAR)) io.planar(dimension.point5);
    // A radial dimension with a leader length of 2 thus sets 0x20 and 0x80 and stores point4 and
    // the length, without point2 and point3.
    if (io.option(0x80, isRadial && dimension.leaderLength != 0)) io.field(dimension.leaderLength);
    dimensionAngles(io, dimension, kind);
    io.extrusion(0x4000);
    // The version is tested first, so 0x8000 is not touched before release 11. Without the bit a
    // record that is read keeps DWG_NO_DIMSTYLE from setTypeDefaults.
    if (io.version() >= DWG_VERSION_11 && io.option(0x8000, dimension.style != DWG_NO_DIMSTYLE)) {
        io.template storedAs<uint8_t>(dimension.style);
    }
}

/// The window on the sheet. The view is in the extended data.
template <class Io>
void viewport(Io& io, DwgViewport& viewport) {
    Rect2& window = viewport.config.corners;
    // The element holds centre and size, the record holds corners. A window from (0, 0) to (12, 9)
    // is written as centre (6, 4.5) and size (12, 9), and reading gets back 6 - 6 = 0 and 6 + 6 =
    // 12. When reading, the values computed here are overwritten by fields().
    Vec3 centre{(window.x0 + window.x1) / 2, (window.y0 + window.y1) / 2, 0};
    Vec2 size{window.x1 - window.x0, window.y1 - window.y0};
    io.fields(centre, size, viewport.id);
    // The z read with the centre is dropped, as the window has none.
    if (Io::kReading) {
        window = {centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2,
                  centre.y + size.y / 2};
    }
}

template <class Io>
void ray(Io& io, DwgRay& ray, bool hasExtrusion) {
    io.fields(ray.base, ray.direction);
    // The extrusion is the one difference between a RAY, which has the option, and an XLINE.
    if (hasExtrusion) io.extrusion(0x1);
}

/// Its vertices are elements of their own.
template <class Io>
void mline(Io& io, DwgMline& mline) {
    io.fields(mline.flags, mline.style, mline.scale, mline.justification);
    // Only the count passes here. Reading does not allocate the arrays it measures, so they can
    // still be null beside a count above 0.
    io.template storedAs<uint16_t>(mline.vertexCount);
}

template <class Io>
void mtext(Io& io, DwgMText& mtext) {
    io.planar(mtext.insertion);
    io.field(mtext.height);
    // This text is a block of memory that dwgEntFree releases with the record, not a fixed buffer
    // like that of DwgText.
    io.ownedText(mtext.text);
    io.field(mtext.width);
    lettering(io, 0x1, mtext, true);
    io.extrusion(0x80);
}

template <class Io>
void ellipse(Io& io, DwgEllipse& ellipse) {
    io.planar(ellipse.centre);
    io.fields(ellipse.majorAxis, ellipse.ratio, ellipse.startAngle, ellipse.endAngle);
    io.extrusion(0x1);
}

template <class Io>
void spline(Io& io, DwgSpline& spline) {
    narrowUnlessZero<uint8_t>(io, 0x1, spline.flags);
    io.field(spline.degree);
    // The counts precede the arrays because reading must know a length before it meets the values.
    // At 16 bits each, 65535 is the most that an array can have.
    for (int32_t* count : {&spline.controlPointCount, &spline.fitPointCount, &spline.knotCount,
                           &spline.weightCount}) {
        io.template storedAs<uint16_t>(*count);
    }
    io.fields(spline.knotTolerance, spline.controlPointTolerance, spline.fitTolerance);
    io.fields(spline.startTangent, spline.endTangent);
    // The arrays have an order of their own, which differs from that of the counts.
    io.array(spline.knots, spline.knotCount);
    io.array(spline.controlPoints, spline.controlPointCount);
    io.array(spline.fitPoints, spline.fitPointCount);
    io.array(spline.weights, spline.weightCount);
    io.extrusion(0x8);
}

/// False for a type that no element holds.
template <class Io>
bool entity(Io& io, int type, DwgEntRecord& record) {
    // Some types share fields and differ in layout alone: LINE and 3DLINE use record.line, VERTEX
    // and the face record use record.vertex. `type` has to agree with the fields that the record
    // holds.
    switch (type) {
        case DWG_ENT_LINE:
            line(io, record.line);
            break;
        case DWG_ENT_3DLINE:
            oldLine(io, record.line);
            break;
        case DWG_ENT_POINT:
            point(io, record.point);
            break;
        case DWG_ENT_CIRCLE:
            circle(io, record.circle);
            break;
        case DWG_ENT_ARC:
            arc(io, record.arc);
            break;
        case DWG_ENT_SHAPE:
            shape(io, record.shape);
            break;
        case DWG_ENT_TEXT:
            text(io, record.text);
            break;
        case DWG_ENT_ATTDEF:
        case DWG_ENT_ATTRIB:
            attribute(io, record.attribute, type == DWG_ENT_ATTDEF);
            break;
        case DWG_ENT_TRACE:
        case DWG_ENT_SOLID:
            trace(io, record.trace);
            break;
        case DWG_ENT_3DFACE:
            face(io, record.face);
            break;
        case DWG_ENT_BLOCK:
            blockBegin(io, record.block);
            break;
        case DWG_ENT_ENDBLK:
            // An ENDBLK stores nothing beyond its header.
            break;
        case DWG_ENT_INSERT:
            insert(io, record.insert);
            break;
        case DWG_ENT_SEQEND:
            // Room for the file offset of the sequence's owner.
            if (!Io::kReading) io.constant(uint32_t{0});
            break;
        case DWG_ENT_POLYLINE:
            polyline(io, record.polyline);
            break;
        case DWG_ENT_VERTEX:
            vertex(io, record.vertex);
            break;
        case DWG_ENT_FACE_RECORD:
            faceRecord(io, record.vertex);
            break;
        case DWG_ENT_DIMENSION:
            dimension(io, record.dimension);
            break;
        case DWG_ENT_VIEWPORT:
            viewport(io, record.viewport);
            break;
        case DWG_ENT_RAY:
        case DWG_ENT_XLINE:
            ray(io, record.ray, type == DWG_ENT_RAY);
            break;
        case DWG_ENT_MLINE:
            mline(io, record.mline);
            break;
        case DWG_ENT_MTEXT:
            mtext(io, record.mtext);
            break;
        case DWG_ENT_ELLIPSE:
            ellipse(io, record.ellipse);
            break;
        case DWG_ENT_SPLINE:
            spline(io, record.spline);
            break;
        default:
            // LEADER, TOLERANCE, IMAGE and LWPLINE end here too: they have records but no layout.
            // Nothing has passed through `io` by then.
            return false;
    }
    return true;
}

}  // namespace tarvos::layout
