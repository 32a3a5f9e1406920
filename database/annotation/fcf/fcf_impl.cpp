/*
 * Keeps the sizes of a feature control frame in step with its dimension style, and files and
 * transforms the frame. The text height, gap and text style are cached in m_sizes, which sizes()
 * fills from the dimension variables when m_isStyleApplied is false. A frame read with sizes but
 * no style sets m_needsStyle; storeSizesAsOverrides() later gives it a style and turns the sizes
 * into overrides of it, either at a close after a change or when the frame is scaled. Both readers
 * call applyStyle() once their fields are in.
 */
#include "database/annotation/fcf/fcf_impl.h"

#include "database/include/database.h"

namespace {

constexpr char kClassName[] = "KxDbFcf";
constexpr int kStyleNameGroup = KxDb::kDxfText2;
constexpr int kLocationGroup = KxDb::kDxfPoint;
constexpr int kDirectionGroup = KxDb::kDxfPoint + 1;
constexpr int16_t kReservedWord = 0;

}  // namespace

const KxDbImpFcf::Sizes& KxDbImpFcf::sizes() const {
    if (!m_isStyleApplied) {
        const KxDbLegacyDimVars variables = dimVars();
        const double scale = scaleOf(variables);
        // The variables may be negative, as a dimgap that asks for a box around the text is, but a
        // size may not. With a scale of 2 and a dimgap of -0.09 the gap becomes 0.18.
        m_sizes = {scale * std::abs(variables.dimtxt), scale * std::abs(variables.dimgap),
                   textStyleOf(variables)};
        m_isStyleApplied = true;
    }
    // Tested apart from the flag, because reading a frame clears the text style even where the
    // other sizes are kept.
    if (!m_sizes.textStyle) m_sizes.textStyle = firstTextStyle();
    return m_sizes;
}

void KxDbImpFcf::setDimensionStyle(KxDbObjectId style) {
    KxDbImpDimStyledEntity::setDimensionStyle(style);
    // A style that is set outright replaces the frame's own sizes, so they no longer have to
    // become overrides.
    m_needsStyle = false;
    applyStyle();
}

void KxDbImpFcf::setDimVars() {
    KxDbImpDimStyledEntity::setDimVars();
    setDimensionStyle(firstDimStyle());
}

void KxDbImpFcf::storeSizesAsOverrides() {
    // The style must be known first, as the overrides are stored against it.
    if (!m_dimStyle) m_dimStyle = firstDimStyle();
    m_needsStyle = false;

    KxDbLegacyDimVars variables = dimVars();
    // Undoes the scaling of sizes(), which will multiply by the scale again. A gap of 0.5 at a
    // scale of 2 is stored as 0.25.
    variables.dimgap = m_sizes.gap / scaleOf(variables);
    variables.dimtxt = m_sizes.textHeight / scaleOf(variables);
    kxdbStoreDimOverrides(*this, m_dimStyle, variables);
}

Ozra::ErrorStatus KxDbImpFcf::subClose() {
    const Ozra::ErrorStatus status = KxDbImpEntity::subClose();
    if (status != Ozra::eOk || !isWriteEnabled()) return status;

    // A frame with sizes but no style keeps its sizes as overrides, one with neither gets its
    // variables set, and one whose variables are pending has its style applied once. The first
    // test must come first, or such a frame would lose its sizes in the second.
    if (m_needsStyle) {
        storeSizesAsOverrides();
    } else if (!m_dimStyle) {
        setDimVars();
    } else if (std::exchange(m_areDimVarsPending, false)) {
        applyStyle();
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpFcf::transformBy(const KxGeMatrix3d& xform) {
    change(location, xform * location);
    // The axes are brought back to unit length, so that a scale in the matrix does not enter later
    // distances.
    normal.transformBy(xform).normalize();
    direction.transformBy(xform).normalize();
    // A mirror turns the up direction, which is normal x direction, the wrong way round. Mirroring
    // X gives the direction -X, and with the normal Z up would be -Y; with -Z it is Y again, so
    // the text shows mirrored.
    if (xform.det() < 0 && mirrorsText()) normal.negate();

    // A rotation has a scale that is only nearly 1, and a frame that has no sizes yet keeps none.
    const double scale = xform.column(0).length();
    if (std::abs(scale - 1) <= KxDbExtrusion::kNegligible || sizes().textHeight == 0)
        return Ozra::eOk;

    // The test above has called sizes(), so m_sizes holds current values before they are scaled. A
    // height of 0.18 scaled by 2 becomes 0.36 and is then stored as an override.
    m_sizes.textHeight *= scale;
    m_sizes.gap *= scale;
    storeSizesAsOverrides();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpFcf::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    // The order mirrors dwgOutFields. A filer without values gets the two pointers alone, the
    // dimension style first; one with values gets the style after the reserved word.
    if (!kxdbReadsValues(filer)) filer->readHardPointer(m_dimStyle);
    // The text style was filed only to be cloned along.
    if (!kxdbReadsValues(filer) || filer->filerType() == KxDb::kFilerWblockClone)
        filer->next<KxDbHardPointerId>();

    if (kxdbReadsValues(filer)) {
        // Skips the reserved word, which must be consumed to keep the following fields in place.
        filer->next<int16_t>();
        filer->readHardPointer(m_dimStyle);
        filer->read(m_sizes.textHeight, m_sizes.gap, location, direction, normal, text);
    }
    m_sizes.textStyle.setNull();
    // Sizes without a style are the frame's own and have to be kept until they can be stored as
    // overrides.
    m_needsStyle = !m_dimStyle && m_sizes.textHeight > 0;
    applyStyle();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpFcf::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) filer->writeHardPointer(m_dimStyle);
    if (!kxdbWritesValues(filer) || filer->filerType() == KxDb::kFilerWblockClone)
        filer->writeHardPointer(textStyleOf(dimVars()));

    if (kxdbWritesValues(filer)) {
        filer->write(kReservedWord);
        filer->writeHardPointer(m_dimStyle);
        // Going through sizes() fills the cache if necessary, so the written height and gap are
        // never stale ones from before a change of style.
        filer->write(sizes().textHeight, sizes().gap, location, direction, normal, text);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpFcf::dxfInFields(KxDbDxfFiler* filer) {
    KxDbDatabase* drawing = workingDatabase(*filer);
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kClassName);
    while (groups.next()) {
        switch (groups->code) {
            case KxDb::kDxfText:
                text = groups->text();
                break;
            case kStyleNameGroup:
                m_dimStyle = findRecord(drawing, &KxDbDatabase::dimStyleTableId, groups->text());
                // A style name that the drawing does not know falls back to its first choice of
                // style instead of failing the read.
                if (!m_dimStyle) m_dimStyle = firstDimStyle(drawing);
                break;
            case kLocationGroup:
                location = groups->point3d();
                break;
            case kDirectionGroup:
                direction = groups->vector3d().normal();
                break;
            case KxDb::kDxfNormal:
                normal = groups->vector3d().normal();
                break;
        }
    }
    if (!groups.isComplete()) return groups.status();

    const Ozra::ErrorStatus status = squareAxes(groups.hasSeen(KxDb::kDxfNormal));
    if (status != Ozra::eOk) return status;
    applyStyle();
    return setDimVarsPending(filer);
}

// Leaves axes alone that are square within the rounding error. Otherwise it keeps the axis that
// the file gave and derives the other one: the normal if the file had one, else the direction.
Ozra::ErrorStatus KxDbImpFcf::squareAxes(bool keepsNormal) {
    // A text file rounds the axes, and that must not turn the frame.
    constexpr double kRoundingError = 1e-5;
    // The product of a zero vector is 0 as well, so the second test is needed to tell missing axes
    // from square ones.
    if (std::abs(normal.dotProduct(direction)) < kRoundingError &&
        !normal.crossProduct(direction).isZeroLength())
        return Ozra::eOk;

    if (keepsNormal) {
        direction = normal.perpVector();
    } else {
        normal = direction.perpVector();
    }
    // When the axis that was kept has no length, no square pair can come of it, and the frame is
    // refused.
    const bool isSquare = normal.crossProduct(direction).isUnitLength();
    return isSquare ? Ozra::eOk : Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDbImpFcf::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kClassName);
    const Ozra::ErrorStatus status =
        dxfOutRecordName(filer, kStyleNameGroup, m_needsStyle ? firstDimStyle() : m_dimStyle);
    if (status != Ozra::eOk) return status;

    filer->write(kLocationGroup, location);
    filer->write(KxDb::kDxfText, text);
    filer->writeOptional(KxDb::kDxfNormal, normal, KxGeVector3d::kZAxis);
    filer->writeOptional(kDirectionGroup, direction, KxGeVector3d::kXAxis);
    return filer->filerStatus();
}
