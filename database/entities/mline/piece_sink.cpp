/*
 * Turns the runs of points and the arcs of a multiline into line and arc entities and appends
 * those that pass the filter. Colour, layer and linetype are read from the sink as a piece is
 * added, so they and the marker must be set beforehand.
 */
#include "database/entities/mline/piece_sink.h"

#include "database/include/arc.h"
#include "database/include/line.h"

void KxDbMlinePieceSink::addLines(std::span<const KxGePoint3d> points) {
    // Under kElementsOnly lines pass whatever their marker is, while arcs are dropped in addArc.
    if (!wantsPiece() && filter != KxDbMlineMarker::kElementsOnly) return;
    for (size_t i = 1; i < points.size(); ++i)
        add(std::make_unique<KxDbLine>(points[i - 1], points[i]));
}

void KxDbMlinePieceSink::addArc(const KxGePoint3d& center, double radius,
                                const KxGeVector3d& normal, double startAngle, double sweep) {
    if (wantsPiece())
        add(std::make_unique<KxDbArc>(center, normal, radius, startAngle, startAngle + sweep));
}

void KxDbMlinePieceSink::add(std::unique_ptr<KxDbEntity> piece) {
    piece->setColorIndex(colorIndex);
    if (layer) piece->setLayer(layer);
    if (linetype) piece->setLinetype(linetype);
    output.push_back(std::move(piece));
}
