/*
 * Keeps one QPainter open on an image's pixels and hands it out again while the address and size
 * of the pixels stay the same. A different image replaces the open painter, and end() closes it.
 * Copies share nothing: a copy starts closed, and assigning a copy closes the target's painter.
 */
#include "platform/canvas/qt/text_painter.h"

#include <QImage>
#include <QPainter>

#include "platform/canvas/qt/conversions.h"

namespace canvas {

struct TextPainter::Open {
    explicit Open(const Image& image) : pixels(sharedQImage(image)), painter(&pixels) {
        painter.setRenderHint(QPainter::TextAntialiasing, false);
    }

    bool isOn(const Image& image) const {
        return pixels.constBits() == reinterpret_cast<const uchar*>(image.row(0)) &&
               pixels.width() == image.width() && pixels.height() == image.height();
    }

    /// Declared before the painter, so that it outlives it.
    QImage pixels;
    QPainter painter;
    std::optional<Rect> clip;
};

TextPainter::TextPainter() = default;

TextPainter::TextPainter(const TextPainter&) {}

TextPainter::TextPainter(TextPainter&&) noexcept = default;

TextPainter& TextPainter::operator=(const TextPainter& other) {
    if (this != &other) end();
    return *this;
}

TextPainter& TextPainter::operator=(TextPainter&&) noexcept = default;

TextPainter::~TextPainter() = default;

QPainter& TextPainter::on(const Image& image, const Rect& clip) {
    if (!m_open || !m_open->isOn(image)) m_open = std::make_unique<Open>(image);
    // A newly opened painter has no remembered clip, which differs from any box, so its first clip
    // is always set.
    if (m_open->clip != clip) {
        m_open->painter.setClipRect(toQt(clip));
        m_open->clip = clip;
    }
    return m_open->painter;
}

void TextPainter::end() {
    m_open.reset();
}

}  // namespace canvas
