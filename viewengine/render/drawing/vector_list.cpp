/*
 * Plays a vectorizer's list of flagged points on a device, as pen moves, lines, dots and
 * quadrilaterals. Each point is projected first, by the world or the local transform, and then
 * handed to a Player. The Player holds back closing lines and unfinished quadrilaterals until a
 * later point or the end of the list settles them, so finish() must follow the last point.
 */
#include "viewengine/render/drawing/vector_list.h"

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/drawing/projection.h"

using namespace tarvos;

namespace {

class Player {
public:
    Player(DevRecord* dev, int fill) : m_dev(dev), m_fill(fill) {}

    void take(int flags, Vec2 point) {
        if (flags & DWGVEC_DRAW) {
            draw(flags, point);
        } else {
            move(flags, point);
        }
    }

    void finish() {
        if (m_cornerCount > 0) {
            endQuad();
        } else {
            close();
        }
    }

private:
    void move(int flags, Vec2 point) {
        // The closing line of the previous figure is drawn before the pen leaves it. Inside a
        // quadrilateral it has to wait.
        if (m_cornerCount == 0) close();
        if (flags & DWGVEC_CLOSE) m_closingPoint = point;
        if (flags & DWGVEC_DOT) {
            m_dev->ops.point(m_dev, point);
        } else if (flags & DWGVEC_QUAD) {
            // All corners start as the first point, so a quadrilateral that ends early closes on
            // it: A, B and C come out as A, B, C, A.
            m_corners.fill(point);
            m_cornerCount = 1;
        } else if (flags & DWGVEC_QUAD_END) {
            addCorner(point);
            endQuad();
        } else {
            m_dev->ops.moveTo(m_dev, point);
        }
    }

    void draw(int flags, Vec2 point) {
        if (m_cornerCount == 0) {
            m_dev->ops.lineTo(m_dev, point);
            return;
        }
        addCorner(point);
        if (flags & DWGVEC_QUAD_END) {
            endQuad();
            m_closingPoint.reset();
        }
    }

    void addCorner(Vec2 point) {
        // Corners beyond the fourth are dropped, as are those that come while no quadrilateral is
        // open.
        if (m_cornerCount > 0 && m_cornerCount < kQuadCorners) m_corners[m_cornerCount++] = point;
    }

    void endQuad() {
        if (m_cornerCount == 0) return;
        m_cornerCount = 0;
        (m_fill == DEV_FILL_NONE ? m_dev->ops.quadOutline : m_dev->ops.quadFill)(m_dev,
                                                                                 m_corners.data());
    }

    void close() {
        if (m_closingPoint) m_dev->ops.lineTo(m_dev, *m_closingPoint);
        m_closingPoint.reset();
    }

    DevRecord* m_dev;
    int m_fill;
    std::optional<Vec2> m_closingPoint;
    std::array<Vec2, kQuadCorners> m_corners{};
    int m_cornerCount = 0;
};

template <auto pixelOf>
int play(const ViewRecord& view, const VecItem* items, int count, int fill, int ignoredFlags) {
    // A null list is an empty drawing and no error.
    if (!items) return DWG_OK;
    Player player(view.dev, fill);
    for (int i = 0; i < count; ++i)
        player.take(items[i].flags & ~ignoredFlags, pixelOf(view, items[i].point));
    player.finish();
    return DWG_OK;
}

}  // namespace

int viewVecPlay(ViewRecord* view, const VecItem* items, int count, int fill) {
    return play<worldPixel>(*view, items, count, fill, 0);
}

// Dots lose their flag here, so a point marked only as a dot just moves the pen.
int viewVecPlayLocal(ViewRecord* view, const VecItem* items, int count, int fill) {
    return play<localPixel>(*view, items, count, fill, DWGVEC_DOT);
}
