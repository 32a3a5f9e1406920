#pragma once

#include <memory>
#include <string>

#include "platform/canvas/surface.h"

namespace canvas {

/// Keeps what is drawn as a picture that can be scaled: an SVG document.
class Recording {
public:
    /// The picture shows `area` of the surface, at `resolution` pixels for each inch.
    explicit Recording(const Rect& area, int resolution = kScreenResolution);
    ~Recording();

    Surface& surface();

    /// Ends the recording and answers the document. The surface must not be used afterwards.
    std::string finish();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace canvas
