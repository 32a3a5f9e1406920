// The vectorizers of lines, traces, faces and viewports. Each needs room for just what it writes.

#include "viewengine/model/vectors/vec_list.h"
#include "viewengine/model/vectors/vec_settings.h"

using namespace tarvos;

int dwgLineVec(const DwgEntRecord* record, DwgVecPoint* out, int* count) {
    return vectorize(out, count, [&](VecList& list) {
        const DwgLine& line = record->line;
        if (record->header.thickness == 0) {
            list.edge(line.start, line.end);
        } else {
            list.quad(wall(line.start, line.end, heightOf(record->header)));
        }
        // An estimate of 0 makes deliver ask for just the records written, here 2 for an edge or 4
        // for a wall.
        return 0;
    });
}

int dwgTraceVec(const DwgEntRecord* record, DwgVecPoint* out, int* count) {
    return vectorize(out, count, [&](VecList& list) {
        const Mat4 toWorld =
            vecSettings().worldCentres ? kIdentity : objectToWorld(record->header.extrusion);
        const Vec3* corners = record->trace.corners;
        // The last two corners change places because a trace stores them crosswise; in stored
        // order the outline would cross itself.
        const Quad bottom{corners[0] * toWorld, corners[1] * toWorld, corners[3] * toWorld,
                          corners[2] * toWorld};
        list.quad(bottom);
        if (record->header.thickness == 0) return 0;

        const Vec3 height = heightOf(record->header);
        list.quad(displaced(bottom, height));
        // Bottom and top already have their outlines, so without faces only the four vertical
        // edges are missing, which makes 4 + 4 + 8 = 16 records. With faces each side is a quad of
        // its own, and the sum is 24.
        for (std::size_t i = 0; i < bottom.size(); ++i) {
            if (vecSettings().faces) {
                list.quad(wall(bottom[i], bottom[(i + 1) % bottom.size()], height));
            } else {
                list.edge(bottom[i], bottom[i] + height);
            }
        }
        return 0;
    });
}

int dwgFaceVec(const DwgEntRecord* record, DwgVecPoint* out, int* count) {
    return vectorize(out, count, [&](VecList& list) {
        const DwgFace& face = record->face;
        list.add(DWGVEC_MOVE | DWGVEC_CLOSE, face.corners[0]);
        for (std::size_t edge = 0; edge + 1 < std::size(face.corners); ++edge) {
            // Bit `edge` hides the edge from corner `edge` to the next. A value of 2 sets bit 1,
            // so corner 2 is reached by a move and the others by drawing.
            const bool invisible = (face.invisibleEdges >> edge) & 1;
            list.add(invisible ? DWGVEC_MOVE : DWGVEC_DRAW, face.corners[edge + 1]);
        }
        // The list starts empty, so the face begins at record 0.
        list.markFace(0);
        return 0;
    });
}

int dwgVPortVec(const DwgEntRecord* record, DwgVecPoint* out, int* count) {
    return vectorize(out, count, [&](VecList& list) {
        const auto [x0, y0, x1, y1] = record->viewport.config.corners;
        // An outline and not a quad, so a viewport's border never counts as a face.
        list.outline({{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}}});
        return 0;
    });
}
