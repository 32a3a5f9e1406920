// What is made of the layout: sizes, graphics, entities and the report of fragments.

#include <algorithm>

#include "database/annotation/mtext/mtext_layout.h"
#include "database/annotation/plane_angle.h"
#include "database/include/line.h"
#include "database/include/text.h"
#include "database/include/world_draw.h"

namespace {

// One piece becomes one single-line text entity. Height, width factor and slant come from the
// piece's own format, while normal, rotation and style are shared by the whole text. The colour is
// left to the caller, which sets it together with the other entity properties.
std::unique_ptr<KxDbEntity> textOf(const MTextPiece& piece, const KxDbImpMText& whole) {
    auto text = std::make_unique<KxDbText>();
    text->setNormal(whole.normal);
    text->setRotation(kxdbPlaneAngle(whole.direction, whole.normal));
    text->setHeight(piece.format.height);
    text->setWidthFactor(piece.format.widthFactor);
    text->setOblique(piece.format.obliqueAngle);
    text->setTextStyle(whole.style);
    text->setPosition(piece.position);
    text->setTextString(std::string(piece.text).c_str());
    return text;
}

/// All but the text, which needs a terminator.
KxDbMTextFragment fragmentOf(const MTextPiece& piece, const KxDbImpMText& whole) {
    const MTextFormatState& format = piece.format;
    KxDbMTextFragment fragment;
    fragment.location = piece.position;
    fragment.normal = whole.normal;
    fragment.direction = whole.direction;
    fragment.font = format.fontFile.c_str();
    fragment.bigFont = format.bigFontFile.c_str();
    fragment.extents.set(piece.size.width, piece.size.height);
    fragment.height = format.height;
    fragment.widthFactor = format.widthFactor;
    fragment.obliqueAngle = format.obliqueAngle;
    fragment.tracking = format.tracking;
    fragment.colorIndex = format.colorIndex;

    // A plain piece gets neither stack flag. The upper part of a fraction can carry kUnderlined as
    // well, because its bar is passed on as the underline of that piece.
    if (piece.kind == MTextPiece::kUpper) fragment.flags |= KxDbMTextFragment::kStackTop;
    if (piece.kind == MTextPiece::kLower) fragment.flags |= KxDbMTextFragment::kStackBottom;
    if (piece.underline) {
        fragment.flags |= KxDbMTextFragment::kUnderlined;
        std::ranges::copy(*piece.underline, fragment.underlinePoints);
    }
    if (piece.overline) {
        fragment.flags |= KxDbMTextFragment::kOverlined;
        std::ranges::copy(*piece.overline, fragment.overlinePoints);
    }
    return fragment;
}

}  // namespace

double KxDbImpMText::actualWidth() const {
    // The temporary is made for what its constructor does: it writes both sizes into the mutable
    // fields. The negated comparison treats a NaN as stale, just like the negative mark.
    if (!(m_actualWidth >= 0)) Layout(*this, nullptr);
    return m_actualWidth;
}

double KxDbImpMText::actualHeight(KxGiWorldDraw* draw) const {
    // The draw object matters only while the height is stale. A height that is already kept is
    // returned whatever the caller passes.
    if (!(m_actualHeight >= 0)) Layout(*this, draw);
    return m_actualHeight;
}

KxDbImpMText::Box KxDbImpMText::boundingBox() const {
    const bool vertical = isVertical();
    // The wrapping width limits the way the text runs: across for lines, down for columns. The
    // other side comes from the layout. A wrapping horizontal text therefore has a box of its full
    // set width, even if its longest line is shorter.
    const KxGeVector3d across = direction * (wraps() && !vertical ? width : actualWidth());
    const KxGeVector3d up = upDirection() * (wraps() && vertical ? width : actualHeight(nullptr));
    // The shares step back from the attachment point to the corner. A box 10 wide and 4 high that
    // is attached at its middle centre has both shares at a half, so the corner lies 5 before and
    // 2 above the location.
    const KxGePoint3d topLeft = location - across * shareBefore() + up * shareAbove();
    return {topLeft, topLeft + across, topLeft - up, topLeft + across - up};
}

Ozra::ErrorStatus KxDbImpMText::getGeomExtents(KxDbExtents& extents) const {
    // The corners are added to what the extents already hold; nothing is reset here.
    for (const KxGePoint3d& corner : boundingBox()) extents.addPoint(corner);
    return Ozra::eOk;
}

bool KxDbImpMText::worldDraw(KxGiWorldDraw* draw) {
    KxGiWorldGeometry& geometry = draw->geometry();
    if (wraps() && draw->isQuickDraw()) {
        const Box box = boundingBox();
        // Box keeps its corners row by row, so the outline names them in walking order and repeats
        // the first to close the loop.
        const KxGePoint3d outline[] = {box[kTopLeft], box[kTopRight], box[kBottomRight],
                                       box[kBottomLeft], box[kTopLeft]};
        geometry.polyline(std::size(outline), outline);
        return true;
    }

    Layout(*this, draw).forEachPiece([&](const MTextPiece* piece) {
        // A null piece stands for a paragraph break, which has nothing to draw. Answering true
        // goes on to the next piece, false ends the walk.
        if (!piece) return true;
        draw->subEntityTraits().setColor(int16_t(piece->format.colorIndex));
        const std::string text(piece->text);
        if (!text.empty() && geometry.text(piece->position, normal, direction, text.c_str(),
                                           int32_t(text.size()), true, piece->style))
            return false;

        // The style draws the lines over and under plain text.
        const bool hasBar = piece->kind == MTextPiece::kUpper && piece->underline;
        // Of the strokes, just the fraction bar is drawn here, as the underline of the upper part.
        // A nonzero answer from the geometry stops the walk.
        return !hasBar || !geometry.polyline(piece->underline->size(), piece->underline->data());
    });
    return true;
}

Ozra::ErrorStatus KxDbImpMText::explode(EntitySet& entities) const {
    Layout(*this, nullptr).forEachPiece([&](const MTextPiece* piece) {
        if (!piece) return true;

        const auto add = [&](std::unique_ptr<KxDbEntity> part) {
            // The common properties go first, so that the piece's own colour is the one that
            // stays.
            part->setPropertiesFrom(entity());
            part->setColorIndex(piece->format.colorIndex);
            entities.push_back(std::move(part));
        };
        // A fraction with an empty upper part still gives its bar, so the strokes are handled
        // whether or not there is text.
        if (!piece->text.empty()) add(textOf(*piece, *this));
        for (const auto& stroke : {piece->underline, piece->overline}) {
            if (stroke) add(std::make_unique<KxDbLine>(stroke->front(), stroke->back()));
        }
        return true;
    });
    return Ozra::eOk;
}

void KxDbImpMText::explodeFragments(KxDbMText::FragmentCallback callback, void* context,
                                    KxGiWorldDraw* draw) const {
    if (!callback) return;

    const auto report = [&](const MTextPiece* piece) {
        if (!piece) return callback(nullptr, context) != 0;

        // This copy supplies the terminator and has to outlive the callback, which sees the
        // fragment through a pointer.
        const std::string text(piece->text);
        KxDbMTextFragment fragment = fragmentOf(*piece, *this);
        fragment.text = text.c_str();
        return callback(&fragment, context) != 0;
    };
    // The last argument moves the pen along the lines even when the text is vertical. A callback
    // that answers 0 ends the report.
    Layout(*this, draw).forEachPiece(report, true);
}
