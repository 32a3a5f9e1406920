#pragma once

// The stack of boundary clippers through which faces and polygons pass. This library makes no
// clippers (block references are never clipped), so the stack stays empty and output passes whole.

#include <cstdint>
#include <vector>

#include "geometry/foundation/point3d.h"

class KxDbBlockReference;
class KxGiContext;
struct KxGixClipPolygon;

/// The clipper of a clipped block reference.
class KxGixBlockRefClipper {
public:
    /// Writes the kept segments as pairs of points, and answers their number.
    virtual int32_t clipPoints(const std::vector<KxGePoint3d>& input,
                               std::vector<KxGePoint3d>& output, KxGiContext* context) = 0;
    /// Answers the number of polygons written; the caller owns them.
    virtual int32_t clipPolygons(const std::vector<KxGixClipPolygon*>& input,
                                 std::vector<KxGixClipPolygon*>& output, KxGiContext* context) = 0;
    virtual void setState(int32_t flag, int16_t viewportId) = 0;
    virtual void reserved() {}
    virtual ~KxGixBlockRefClipper() = default;
};

/// The hook that would make the clipper of a clipped block reference: it answers null.
KxGixBlockRefClipper* allocateBlockRefClipper(const KxDbBlockReference* reference,
                                              KxGiContext* context);

class KxGixClipperContext {
public:
    /// Null when it cannot be made; the caller deletes it.
    static KxGixClipperContext* allocate(KxGiContext* context);
    virtual ~KxGixClipperContext() = default;

    virtual int32_t numClippers() const;
    /// Whether the state is on and some clipper is pushed.
    virtual int32_t isClipping() const;
    /// Hands a changed state to every clipper, bottom first.
    virtual void setState(int32_t flag, int16_t viewportId);
    virtual int32_t state() const;
    /// With no clipper the output is the input, and the answer 1.
    virtual int32_t clipPoints(std::vector<KxGePoint3d>& input, std::vector<KxGePoint3d>& output);
    /// With no clipper the output refers to the input's arrays; the caller deletes the output's
    /// polygons.
    virtual int32_t clipPolygons(std::vector<KxGixClipPolygon*>& input,
                                 std::vector<KxGixClipPolygon*>& output);
    /// Answers the number of clippers. They are not owned.
    virtual int32_t pushClipper(KxGixBlockRefClipper* clipper);
    /// Null when none is pushed.
    virtual KxGixBlockRefClipper* popClipper();
    virtual KxGixBlockRefClipper* topClipper() const;

private:
    explicit KxGixClipperContext(KxGiContext* context) : m_context(context) {}

    std::vector<KxGixBlockRefClipper*> m_clippers;
    KxGiContext* m_context;
    int32_t m_flag = 1;
    int16_t m_viewportId = -1;
};
