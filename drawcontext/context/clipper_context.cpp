/*
 * Keeps a stack of block reference clippers and runs points or polygons through them from the
 * oldest to the newest, each one working on what the last one left. With no clipper the input
 * passes through. The flag and viewport id are shared: setState hands them to the whole stack, and
 * pushClipper to a newcomer.
 */
#include "drawcontext/include/clipper_context.h"

#include <new>

#include "drawcontext/include/clip_polygon.h"

KxGixBlockRefClipper* allocateBlockRefClipper(const KxDbBlockReference* /*reference*/,
                                              KxGiContext* /*context*/) {
    return nullptr;
}

KxGixClipperContext* KxGixClipperContext::allocate(KxGiContext* context) {
    // Answers null when memory runs out, as nothrow new does, so callers must test the result.
    return new (std::nothrow) KxGixClipperContext(context);
}

int32_t KxGixClipperContext::numClippers() const {
    return static_cast<int32_t>(m_clippers.size());
}

int32_t KxGixClipperContext::isClipping() const {
    return m_flag != 0 && !m_clippers.empty() ? 1 : 0;
}

void KxGixClipperContext::setState(int32_t flag, int16_t viewportId) {
    if (flag == m_flag && viewportId == m_viewportId) return;
    m_flag = flag;
    m_viewportId = viewportId;
    for (KxGixBlockRefClipper* clipper : m_clippers) clipper->setState(flag, viewportId);
}

int32_t KxGixClipperContext::state() const {
    return m_flag;
}

int32_t KxGixClipperContext::clipPoints(std::vector<KxGePoint3d>& input,
                                        std::vector<KxGePoint3d>& output) {
    if (m_clippers.empty()) {
        output.insert(output.end(), input.begin(), input.end());
        return 1;
    }
    if (m_clippers.size() == 1) return m_clippers.front()->clipPoints(input, output, m_context);
    std::vector<KxGePoint3d> working = input;
    for (KxGixBlockRefClipper* clipper : m_clippers) {
        // Without this the results of the previous clipper would remain among those of the next.
        output.clear();
        clipper->clipPoints(working, output, m_context);
        working = output;
    }
    // Counts pairs of points: 6 points left give 3.
    return static_cast<int32_t>(output.size() / 2);
}

int32_t KxGixClipperContext::clipPolygons(std::vector<KxGixClipPolygon*>& input,
                                          std::vector<KxGixClipPolygon*>& output) {
    if (m_clippers.empty()) {
        for (KxGixClipPolygon* polygon : input) {
            output.push_back(KxGixClipPolygon::referringTo(*polygon));
        }
        return static_cast<int32_t>(input.size());
    }
    if (m_clippers.size() == 1) return m_clippers.front()->clipPolygons(input, output, m_context);
    std::vector<KxGixClipPolygon*> working = input;
    bool workingIsOurs = false;
    for (KxGixBlockRefClipper* clipper : m_clippers) {
        std::vector<KxGixClipPolygon*> next;
        clipper->clipPolygons(working, next, m_context);
        if (workingIsOurs) {
            // The first pass reads the caller's polygons, which must not be deleted; later passes
            // read polygons made by the clipper before. So a clipper has to output new polygons
            // and not pass on its input pointers.
            for (KxGixClipPolygon* polygon : working) delete polygon;
        }
        working = std::move(next);
        workingIsOurs = true;
    }
    output.insert(output.end(), working.begin(), working.end());
    return static_cast<int32_t>(working.size());
}

int32_t KxGixClipperContext::pushClipper(KxGixBlockRefClipper* clipper) {
    m_clippers.push_back(clipper);
    // setState skips unchanged values, so a clipper that missed them here might not get them
    // later.
    clipper->setState(m_flag, m_viewportId);
    return numClippers();
}

KxGixBlockRefClipper* KxGixClipperContext::popClipper() {
    if (m_clippers.empty()) return nullptr;
    KxGixBlockRefClipper* top = m_clippers.back();
    m_clippers.pop_back();
    // The clipper is not deleted; the caller gets it back.
    return top;
}

KxGixBlockRefClipper* KxGixClipperContext::topClipper() const {
    return m_clippers.empty() ? nullptr : m_clippers.back();
}
