// The values of a lightweight polyline, and the undo records of their changes.

#include "database/entities/polyline_impl.h"

namespace {

// Each setter reads the old value, writes it behind one of these opcodes to the filer that
// beginChange gives, and only then changes the buffer. applyPartialUndo reads the values in the
// same order and hands them to the matching setter, so what a setter writes and what the undo
// reads must change together. The first four opcodes carry no values, because they name the state
// to go back to.
enum UndoOpcode : int16_t {
    kUndoToOpen = 1,
    kUndoToClosed = 2,
    kUndoToPlinegenOn = 3,
    kUndoToPlinegenOff = 4,
    kUndoElevation = 5,
    kUndoThickness = 6,
    kUndoConstantWidth = 7,
    kUndoWidths = 8,
    kUndoAllWidths = 9,
    kUndoNormal = 10,
    kUndoAddVertex = 11,
    kUndoAddWideVertex = 12,
    kUndoRemoveVertex = 13,
    kUndoPoint = 14,
    kUndoBulge = 15,
};

// The values of a braced list are read in order.

KxGePoint2d nextPoint(KxDbDwgFiler* filer) {
    // The braces matter: they fix x before y, while the arguments of a call in parentheses may be
    // evaluated in another order.
    return {filer->next<double>(), filer->next<double>()};
}

KxDbImpPolyline::Widths nextWidths(KxDbDwgFiler* filer) {
    return {filer->next<double>(), filer->next<double>()};
}

/// As the buffer counts it.
bool isZeroVector(const KxGeVector3d& vector) {
    constexpr double kZero = KxDbPolylineBuffer::kZero;
    return std::abs(vector.x) < kZero && std::abs(vector.y) < kZero && std::abs(vector.z) < kZero;
}

}  // namespace

// The status is dropped, so the answer is zero if the buffer leaves the value unset. The other
// getters here that start from a default work alike.
double KxDbImpPolyline::bulgeAt(unsigned index) const {
    double bulge = 0;
    m_buffer.getBulgeAt(index, bulge);
    return bulge;
}

KxDbImpPolyline::Widths KxDbImpPolyline::widthsAt(unsigned index) const {
    Widths widths;
    m_buffer.getVariableWidth(index, widths.start, widths.end);
    return widths;
}

double KxDbImpPolyline::elevation() const {
    double elevation = 0;
    m_buffer.getElevation(elevation);
    return elevation;
}

double KxDbImpPolyline::thickness() const {
    double thickness = 0;
    m_buffer.getThickness(thickness);
    return thickness;
}

KxGeVector3d KxDbImpPolyline::normal() const {
    KxGeVector3d normal;
    m_buffer.getNormal(normal);
    return normal;
}

// The buffer takes the whole flag word at once, so the other bits must be carried over. With
// kPlinegen (0x100) set, switching kClosed (0x200) on stores 0x300, and switching it off stores
// 0x100 again.
void KxDbImpPolyline::storeFlag(Flag flag, bool on) {
    m_buffer.setOwnerFlags(on ? m_buffer.ownerFlags() | flag : m_buffer.ownerFlags() & ~flag);
}

// Every setter that has an opcode goes through here before it touches the buffer. The answer is
// null when no undo record is wanted, and the change is then made without writing old values.
KxDbDwgFiler* KxDbImpPolyline::beginChange(int16_t opcode) {
    recordModified(false);
    return beginPartialUndo(KxDbPolyline::desc(), opcode);
}

void KxDbImpPolyline::setClosed(bool closed) {
    // The opcode is chosen from the state before the change: closing an open polyline records
    // kUndoToOpen. It must therefore come before storeFlag.
    beginChange(isClosed() ? kUndoToClosed : kUndoToOpen);
    storeFlag(kClosed, closed);
}

void KxDbImpPolyline::setPlinegen(bool on) {
    beginChange(hasPlinegen() ? kUndoToPlinegenOn : kUndoToPlinegenOff);
    storeFlag(kPlinegen, on);
}

void KxDbImpPolyline::setElevation(double value) {
    if (KxDbDwgFiler* undo = beginChange(kUndoElevation)) undo->write(elevation());
    m_buffer.setElevation(value);
}

void KxDbImpPolyline::setThickness(double value) {
    if (KxDbDwgFiler* undo = beginChange(kUndoThickness)) undo->write(thickness());
    m_buffer.setThickness(value);
}

Ozra::ErrorStatus KxDbImpPolyline::setNormal(const KxGeVector3d& value) {
    // A refused value records no change.
    if (isZeroVector(value)) return Ozra::eInvalidInput;
    if (KxDbDwgFiler* undo = beginChange(kUndoNormal)) undo->write(normal());
    return m_buffer.setNormal(value);
}

Ozra::ErrorStatus KxDbImpPolyline::setConstantWidth(double width) {
    if (width < 0) return Ozra::eInvalidInput;
    // One number can bring back a constant width. Otherwise the widths of all vertices are about
    // to be lost, so they are written as a count and then a start and end for each vertex.
    if (m_buffer.hasConstantWidth()) {
        if (KxDbDwgFiler* undo = beginChange(kUndoConstantWidth)) undo->write(widthsAt(0).start);
    } else if (KxDbDwgFiler* undo = beginChange(kUndoAllWidths)) {
        undo->write(numVerts());
        for (unsigned i = 0; i < numVerts(); ++i) undo->write(widthsAt(i).start, widthsAt(i).end);
    }
    return m_buffer.setConstantWidth(width);
}

Ozra::ErrorStatus KxDbImpPolyline::addVertexAt(unsigned index, const KxGePoint2d& point,
                                               double bulge, Widths widths) {
    // An index equal to the vertex count is valid and appends.
    if (index > numVerts()) return Ozra::eInvalidIndex;

    const bool hasWidths =
        widths.start != KxDbPolyline::kNoWidth || widths.end != KxDbPolyline::kNoWidth;
    double constant = 0;
    // A vertex with other widths ends the constant width of the whole polyline, and removing that
    // vertex would not bring it back. With a constant width of 0.5, adding a vertex of widths 0.5
    // and 1 therefore records 0.5 before the index, while one of 0.5 and 0.5 records the index
    // alone.
    const bool endsConstantWidth = hasWidths && m_buffer.getConstantWidth(constant) == Ozra::eOk &&
                                   (widths.start != constant || widths.end != constant);
    if (KxDbDwgFiler* undo = beginChange(endsConstantWidth ? kUndoAddWideVertex : kUndoAddVertex)) {
        if (endsConstantWidth) undo->write(constant);
        undo->write(index);
    }
    if (!hasWidths) return m_buffer.addVertexAt(index, point, bulge);
    return m_buffer.addVertexWithVariableWidth(index, point, bulge, widths.start, widths.end);
}

Ozra::ErrorStatus KxDbImpPolyline::removeVertexAt(unsigned index) {
    // Undo must be able to take back the first vertex too.
    if (numVerts() < 2 && !hasState(kOpenForUndo | kCancelling)) return Ozra::eDegenerateGeometry;
    // This check also catches an empty polyline during undo, which the exception above lets
    // through.
    if (index >= numVerts()) return Ozra::eInvalidIndex;

    if (KxDbDwgFiler* undo = beginChange(kUndoRemoveVertex)) {
        // The order is the one in which undoVertexChange reads: index, point, bulge, widths.
        undo->write(index, pointAt(index).x, pointAt(index).y, bulgeAt(index));
        undo->write(widthsAt(index).start, widthsAt(index).end);
    }
    return m_buffer.removeVertexAt(index);
}

Ozra::ErrorStatus KxDbImpPolyline::setPointAt(unsigned index, const KxGePoint2d& point) {
    if (index >= numVerts()) return Ozra::eInvalidIndex;
    if (KxDbDwgFiler* undo = beginChange(kUndoPoint))
        undo->write(index, pointAt(index).x, pointAt(index).y);
    return m_buffer.setPointAt(index, point);
}

Ozra::ErrorStatus KxDbImpPolyline::setBulgeAt(unsigned index, double bulge) {
    if (index >= numVerts()) return Ozra::eInvalidIndex;
    if (KxDbDwgFiler* undo = beginChange(kUndoBulge)) undo->write(index, bulgeAt(index));
    return m_buffer.setBulgeAt(index, bulge);
}

Ozra::ErrorStatus KxDbImpPolyline::setWidthsAt(unsigned index, Widths widths) {
    if (index >= numVerts()) return Ozra::eInvalidIndex;

    const Widths old = widthsAt(index);
    // While the width is constant, the old value is recorded for the polyline as a whole, without
    // an index. Undo then restores a constant width instead of equal widths stored vertex by
    // vertex.
    if (isUndoRecording() && m_buffer.hasConstantWidth()) {
        if (KxDbDwgFiler* undo = beginChange(kUndoConstantWidth)) undo->write(old.start);
    } else if (KxDbDwgFiler* undo = beginChange(kUndoWidths)) {
        undo->write(index, old.start, old.end);
    }
    return m_buffer.setVariableWidth(index, widths.start, widths.end);
}

// This writes no opcode, so applyPartialUndo has no case for it.
void KxDbImpPolyline::reset(bool reuse, unsigned vertexCapacity) {
    recordModified();
    m_buffer.resizeArrays(reuse, vertexCapacity);
}

Ozra::ErrorStatus KxDbImpPolyline::minimizeMemory() {
    assertWriteEnabled();
    return m_buffer.minimizeMemoryUsage();
}

// Records of a base class go to the base. The polyline's own are undone through the public
// setters, which call beginChange again and so can record the reverse of the undo.
Ozra::ErrorStatus KxDbImpPolyline::applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) {
    if (recordClass != KxDbPolyline::desc())
        return KxDbImpEntity::applyPartialUndo(filer, recordClass);

    switch (const auto opcode = filer->next<int16_t>()) {
        case kUndoToOpen:
            setClosed(false);
            break;
        case kUndoToClosed:
            setClosed(true);
            break;
        case kUndoToPlinegenOn:
            setPlinegen(true);
            break;
        case kUndoToPlinegenOff:
            setPlinegen(false);
            break;
        case kUndoElevation:
            setElevation(filer->next<double>());
            break;
        case kUndoThickness:
            setThickness(filer->next<double>());
            break;
        case kUndoConstantWidth:
            setConstantWidth(filer->next<double>());
            break;
        case kUndoNormal:
            setNormal(filer->next<KxGeVector3d>());
            break;
        case kUndoAllWidths:
            for (unsigned i = 0, count = filer->next<uint32_t>(); i < count; ++i)
                setWidthsAt(i, nextWidths(filer));
            break;
        case kUndoAddWideVertex:
            // The constant comes first because addVertexAt wrote it first. The index that follows
            // it is left for the next case, which removes the vertex.
            setConstantWidth(filer->next<double>());
            [[fallthrough]];
        case kUndoAddVertex:
            removeVertexAt(filer->next<uint32_t>());
            break;
        case kUndoWidths:
        case kUndoRemoveVertex:
        case kUndoPoint:
        case kUndoBulge:
            undoVertexChange(opcode, filer);
            break;
    }
    return Ozra::eOk;
}

void KxDbImpPolyline::undoVertexChange(int16_t opcode, KxDbDwgFiler* filer) {
    // All four records start with the index, so it is read before the opcode is looked at.
    const auto index = filer->next<uint32_t>();
    if (opcode == kUndoWidths) setWidthsAt(index, nextWidths(filer));
    if (opcode == kUndoPoint) setPointAt(index, nextPoint(filer));
    if (opcode == kUndoBulge) setBulgeAt(index, filer->next<double>());
    if (opcode == kUndoRemoveVertex) {
        // Point and bulge are read into variables first, because the arguments of a call have no
        // fixed order of evaluation. Only one read is left inside the call.
        const KxGePoint2d point = nextPoint(filer);
        const auto bulge = filer->next<double>();
        addVertexAt(index, point, bulge, nextWidths(filer));
    }
}
