#pragma once

#include <vector>

#include "graphics/core/render/rendition.h"
#include "graphics/pipeline/points.h"

/// The w values of a textured strip: those that were given, or else, where the rendition asks for
/// perspective, those that the points had before they were divided. Null with neither.
class VL_Homogeneous_Weights {
public:
    template <class Point>
    VL_Homogeneous_Weights(const VL_Rendition* rendition, int count, const Point* points,
                           const float* given)
        : m_given(given) {
        if (!given && rendition->misc().perspective_textures != 0 && count > 0) {
            derive(rendition->transform().world_to_device, count,
                   VL_Float_Points(count, points).data());
        }
    }

    const float* data() const { return m_derived.empty() ? m_given : m_derived.data(); }

private:
    void derive(const VL_Matrix& world_to_device, int count, const VL_Point* points) {
        std::vector<VL_Point> world(count);
        std::vector<VL_Point> device(count);
        m_derived.resize(count);
        world_to_device.adjoint().transform(count, points, world.data(), nullptr, 0);
        world_to_device.transform(count, world.data(), device.data(), m_derived.data(), 0);
    }

    const float* m_given;
    std::vector<float> m_derived;
};
