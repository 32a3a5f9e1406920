#pragma once

// A painter kept open on an image's pixels from one text to the next.

#include <memory>

#include "platform/canvas/geometry.h"
#include "platform/canvas/image.h"

class QPainter;

namespace canvas {

/// Opening a painter on pixels costs more than drawing a short text with it, so the painter of one
/// text stays open for the next while the pixels are the same. It draws as a fresh one would: it
/// leaves text unsmoothed, clips to the box it is given, and whoever draws through it restores
/// whatever else he changes. What else draws on the pixels meanwhile is seen, since a painter on
/// an image writes each thing at once. A copy opens its own.
class TextPainter {
public:
    TextPainter();
    TextPainter(const TextPainter&);
    TextPainter(TextPainter&&) noexcept;
    TextPainter& operator=(const TextPainter&);
    TextPainter& operator=(TextPainter&&) noexcept;
    ~TextPainter();

    /// The painter on the very pixels of `image`, clipped to `clip`.
    QPainter& on(const Image& image, const Rect& clip);

    /// Closes the painter and lets go of the pixels that it held.
    void end();

private:
    struct Open;
    std::unique_ptr<Open> m_open;
};

}  // namespace canvas
