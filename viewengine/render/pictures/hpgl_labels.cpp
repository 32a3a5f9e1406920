// Labels, which the device draws in a font of its own.

#include "viewengine/render/pictures/hpgl_interpreter.h"

namespace tarvos {
namespace {

constexpr size_t kMaxLabelLength = 256;
constexpr double kPerCent = 0.01;
// About 402 units to the centimetre.
constexpr double kUnitsPerCentimetre = 1021 / 2.54;

double angleOf(Vec2 direction) {
    return std::atan2(direction.y, direction.x);
}

}  // namespace

Vec2 HpglInterpreter::characterSizeOnDevice() const {
    const Mat2& matrix = m_view.plotterMap.windowToPixel;
    // Taking away the image of the origin leaves out the map's offset. With scales of 0.5 and
    // -0.5, a size of {20, 30} gives {10, -15}, and the abs below drops the sign of the flipped
    // axis.
    const Vec2 size = m_modes.characterSize * matrix - Vec2{} * matrix;
    return {std::abs(size.x), std::abs(size.y)};
}

void HpglInterpreter::setCharacterSize(Vec2 size) {
    m_modes.characterSize = size;
    const Vec2 onDevice = characterSizeOnDevice();
    m_dev->ops.setTextSize(m_dev, onDevice.x, onDevice.y);
}

void HpglInterpreter::label() {
    const std::string text = m_reader.hpglReadLabel(m_modes.labelTerminator, kMaxLabelLength);
    const Vec2 size = characterSizeOnDevice();
    // The text has been read by now, so a label that is not drawn is still passed over. The height
    // is a divisor below and must not be zero.
    if (text.empty() || size.y == 0) return;

    const Vec2 direction = m_modes.isDirectionAbsolute
                               ? m_modes.direction
                               : timesEach(m_modes.direction, m_view.span());
    if (m_dev->ops.setFont) {
        // The width goes in as a share of the height and the angle in tenths of a degree, so a
        // direction of {0, 1} gives 900.
        m_dev->ops.setFont(m_dev, nullptr, nullptr, size.y, size.x / size.y,
                           angleOf(direction) * kTenthDegreesPerRadian, m_modes.slant);
    }
    m_dev->ops.deviceText2(m_dev, text.c_str());
}

void HpglInterpreter::setLabelTerminator() {
    m_modes.labelTerminator = m_reader.take();
}

void HpglInterpreter::setAbsoluteDirection() {
    Vec2& direction = m_modes.direction;
    // A missing second number keeps the former y, and no numbers at all make the text horizontal.
    direction = m_reader.numberFollows() ? Vec2{m_reader.readReal(), m_reader.realOr(direction.y)}
                                         : Vec2{1, 0};
    m_modes.isDirectionAbsolute = true;
    m_modes.carriageReturn = m_view.position;
}

void HpglInterpreter::setRelativeDirection() {
    const Vec2 span = m_view.span();
    if (m_reader.numberFollows()) {
        m_modes.direction.x = span.x * m_reader.readReal();
        if (m_reader.numberFollows()) m_modes.direction.y = span.y * m_reader.readReal();
    } else {
        m_modes.direction = {span.x * kPerCent, 0};
    }
    m_modes.isDirectionAbsolute = false;
    m_modes.carriageReturn = m_view.position;
}

void HpglInterpreter::setAbsoluteSize() {
    const Vec2 centimetres{m_reader.readReal(), m_reader.readReal()};
    // Two zeros bring back the view's default size.
    setCharacterSize(centimetres == Vec2{} ? m_view.defaultCharacterSize
                                           : centimetres * kUnitsPerCentimetre);
}

void HpglInterpreter::setRelativeSize() {
    const Vec2 share = Vec2{m_reader.readReal(), m_reader.readReal()} * kPerCent;
    // Worked out once, so scaling points that change later do not alter it. With a span of 10000,
    // 0.75 per cent gives 75 units.
    setCharacterSize(timesEach(m_view.span(), share == Vec2{} ? kDefaultCharacterShare : share));
}

void HpglInterpreter::setSlant() {
    m_modes.slant = static_cast<float>(m_reader.realOr(0));
}

void HpglInterpreter::characterPlot() {
    const double angle = angleOf(m_modes.direction);
    const Vec2 space = Vec2{std::cos(angle), std::sin(angle)} * m_modes.characterSize.x;
    // One line down, at right angles to the text: at angle 0 it is {0, -height}.
    const Vec2 line = Vec2{std::sin(angle), -std::cos(angle)} * m_modes.characterSize.y;
    double lines = 1;
    if (m_reader.numberFollows()) {
        const double spaces = m_reader.readReal();
        lines = m_reader.realOr(lines);
        m_view.position = wholeUnits(m_view.position + wholeUnits(space * spaces + line * lines));
    } else {
        // Back to the start of the line and one down: from {100, 500}, with horizontal text 20
        // high, to {100, 480}.
        m_view.position = wholeUnits(m_modes.carriageReturn + line);
    }
    // Spaces along the same line must not move the start of the line.
    if (lines != 0) m_modes.carriageReturn = m_view.position;
    m_dev->ops.moveTo(m_dev, toDevice(m_view.position));
}

}  // namespace tarvos
