/*
 * Gives points clip codes against the hard clip and folds each batch's codes into one summary
 * number. The transforming path first carries the points to the device and then codes the results,
 * while the other two entry points code points as they are given. All paths that write codes share
 * the same edge tests and the same summary rule.
 */
#include "graphics/pipeline/clip.h"

#include "graphics/core/render/rendition.h"

namespace {

class Clip_Summary {
public:
    VL_Clip_Code add(VL_Clip_Code code) {
        m_inside += code == 0;
        // Keeps only the bits that every code so far has. Codes 1 and 9 leave 1, so all points are
        // left of the window and the result is 0; codes 1 and 4 leave 0, so the result is -1.
        m_common_bits &= code;
        return code;
    }

    int result() const {
        // With no points the common bits are still all ones, so the answer is 0.
        if (m_inside > 0) return m_inside;
        return m_common_bits == 0 ? -1 : 0;
    }

private:
    int m_inside = 0;
    int m_common_bits = ~0;
};

template <class T>
VL_Clip_Code edge_code(const VL_Basic_Point<T>& p, T left, T right, T bottom, T top) {
    VL_Clip_Code code = 0;
    // Strict comparisons keep a point on an edge inside. The values must not be NaN, which would
    // fail all four tests and pass as inside.
    if (p.x < left) {
        code = VL_Clip_Bits::left;
    } else if (p.x > right) {
        code = VL_Clip_Bits::right;
    }
    if (p.y < bottom) {
        // Adds to the x bit, so a point left of and below the window gets 1 | 8 = 9.
        code |= VL_Clip_Bits::below;
    } else if (p.y > top) {
        code |= VL_Clip_Bits::above;
    }
    return code;
}

VL_Clip_Code window_code(const VL_Point& p, const VL_Float_Rectangle& window) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return VL_Clip_Bits::not_finite;
    return edge_code(p, window.xmin, window.xmax, window.ymin, window.ymax);
}

VL_Clip_Code projected_code(const VL_Point& p, float w, float w_limit,
                            const VL_Float_Rectangle& window) {
    const VL_Clip_Code code = std::isfinite(w) ? window_code(p, window) : VL_Clip_Bits::not_finite;
    // At or behind the limit the point was not divided, so its edge bits mean nothing and are
    // replaced. A non-finite value still wins over that.
    return code != VL_Clip_Bits::not_finite && w <= w_limit ? VL_Clip_Bits::behind : code;
}

template <class Point>
int transform_and_clip(const VL_Transform_Data& transform, const VL_Float_Rectangle& fudge,
                       int count, const Point* in, VL_Point* out, float* w, VL_Clip_Code* codes) {
    // In batches, so that a caller who does not want the w values costs no allocation.
    constexpr int batch_size = 64;
    float own_w[batch_size];

    const VL_Float_Rectangle window = VD_Clip_Window(transform.hard_clip, fudge);
    const float w_limit = transform.camera->wlimit;
    Clip_Summary summary;
    for (int first = 0; first < count; first += batch_size) {
        // The last batch may be short: 150 points go as 64, 64 and 22.
        const int size = std::min(batch_size, count - first);
        // The local buffer is overwritten by each batch, so its w values must be used before the
        // next one.
        float* batch_w = w ? w + first : own_w;
        transform.object_to_device.transform(size, in + first, out + first, batch_w, w_limit);
        if (!codes) continue;
        for (int i = 0; i < size; ++i) {
            codes[first + i] =
                summary.add(projected_code(out[first + i], batch_w[i], w_limit, window));
        }
    }
    return summary.result();
}

}  // namespace

VL_Float_Rectangle VD_Clip_Window(const VL_Int_Rectangle& hard_clip,
                                  const VL_Float_Rectangle& fudge) {
    // Fudge is added to all four edges, so growing the window takes negative minimums and positive
    // maximums.
    return {static_cast<float>(hard_clip.left) + fudge.xmin,
            static_cast<float>(hard_clip.right) + fudge.xmax,
            static_cast<float>(hard_clip.bottom) + fudge.ymin,
            static_cast<float>(hard_clip.top) + fudge.ymax};
}

int VD_Transform_And_Clip(const VL_Rendition* rendition, const VL_Float_Rectangle& fudge, int count,
                          const VL_Point* in, VL_Point* out, float* w, VL_Clip_Code* codes) {
    return transform_and_clip(rendition->transform(), fudge, count, in, out, w, codes);
}

int VD_Transform_And_Clip(const VL_Rendition* rendition, const VL_Float_Rectangle& fudge, int count,
                          const VL_Point_D* in, VL_Point* out, float* w, VL_Clip_Code* codes) {
    return transform_and_clip(rendition->transform(), fudge, count, in, out, w, codes);
}

int VD_Clip(const VL_Int_Rectangle& hard_clip, const VL_Float_Rectangle& fudge, int count,
            const VL_Point* points, VL_Clip_Code* codes) {
    const VL_Float_Rectangle window = VD_Clip_Window(hard_clip, fudge);
    Clip_Summary summary;
    for (int i = 0; i < count; ++i) codes[i] = summary.add(window_code(points[i], window));
    return summary.result();
}

int VD_Int_Clip(const VL_Int_Rectangle& hard_clip, int count, const VL_DCI_Point* points,
                VL_Clip_Code* codes) {
    // Binds by the order in which the rectangle declares its members; reordering them there would
    // silently swap edges here.
    const auto [left, right, bottom, top] = hard_clip;
    Clip_Summary summary;
    for (int i = 0; i < count; ++i) {
        codes[i] = summary.add(edge_code(points[i], left, right, bottom, top));
    }
    return summary.result();
}
