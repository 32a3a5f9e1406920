/*
 * Tries to hand a text to the device's own font output instead of drawing it by strokes. The path
 * runs from a check of device, settings and view direction, through the text's size and angle in
 * pixels, to a request for a font. The string is rewritten and drawn after the device has accepted
 * that font. A refusal before then leaves the record unchanged for the caller.
 */
#include "viewengine/render/text/device_text.h"

#include "viewengine/model/files/path_parts.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/number_text.h"
#include "viewengine/render/text/text_symbols.h"

namespace tarvos {
namespace {

constexpr SignCodes kDeviceSigns{0xB0, 0xB1, 0xF8};

// The whole vector is compared, not just its direction, so a view from below fails, and so does a
// vector along Z that is not of unit length.
bool isPlanView(const MapRecord& map) {
    constexpr double kTolerance = 1e-8;
    const Vec3 error = map.view.direction - kZAxis;
    return std::max({std::abs(error.x), std::abs(error.y), std::abs(error.z)}) <= kTolerance;
}

bool mayDrawText(const ViewRecord& view) {
    const bool isInAnyView = view.dwgControl.deviceTextOptions & VIEW_DEVICE_TEXT_IN_ANY_VIEW;
    return view.dev->ops.setFont && view.control.textMode == VIEW_TEXT_BY_DEVICE &&
           (isInAnyView || isPlanView(*view.map));
}

/// The byte for what follows "%%", or 0.
char byteOfSequence(std::string_view sequence) {
    if (sequence.empty()) return 0;
    if (sequence == "%") return '%';
    // The digits are a decimal code: "065" gives 65, the letter A. A code of 0 makes the caller
    // drop the sequence.
    if (isDigit(sequence.front())) return static_cast<char>(leadingNumber<int>(sequence));
    return static_cast<char>(kDeviceSigns.of(platform::asciiLower(sequence.front())));
}

std::string withoutSequences(std::string_view text) {
    std::string result;
    for (size_t at = text.find(kCodePrefix); at != text.npos; at = text.find(kCodePrefix)) {
        result += text.substr(0, at);
        text.remove_prefix(at + kCodePrefix.size());
        // At least one character is consumed, even when the text ends right after the prefix. The
        // empty rest then yields no byte, and withoutFirst takes the place of remove_prefix, which
        // must not be asked for more than is there.
        const size_t length = std::max<size_t>(leadingDigits(text).size(), 1);
        if (const char byte = byteOfSequence(text.substr(0, length))) result += byte;
        text = withoutFirst(text, length);
    }
    return result.append(text);
}

std::string fontFileName(std::string_view font) {
    return font.empty() ? "" : completePath(font, ".shx");
}

/// How high and at what angle a text stands on the device, in pixels and radians.
struct DeviceTextPlacement {
    double height;
    double angle;
};

/// The map may turn and scale the text, as it does inside a block.
DeviceTextPlacement placementOf(const ViewRecord& view, const DwgText& text) {
    // Differences between converted points cancel the map's shift and leave its turn and scale. At
    // 10 pixels to the unit, an unrotated text of height 2 has an up vector of 20 pixels.
    const Vec2 origin = worldPixel(view, text.insertion);
    const Vec3 along{std::cos(text.rotation), std::sin(text.rotation), 0};
    const Vec3 up = Vec3{-along.y, along.x, 0} * text.height;
    const Vec2 alongInPixels = worldPixel(view, text.insertion + along) - origin;
    const Vec2 upInPixels = worldPixel(view, text.insertion + up) - origin;
    // Pixels that count downwards turn the other way round.
    const Mat2& toPixel = view.map->windowToPixel;
    // A negative determinant means that the map mirrors. With Y counting down, a text at 90
    // degrees runs towards negative pixel Y, and the sign turns that back into +90.
    const double sense = toPixel.a * toPixel.d - toPixel.b * toPixel.c < 0 ? -1 : 1;
    return {lengthOf(upInPixels), std::atan2(sense * alongInPixels.y, alongInPixels.x)};
}

}  // namespace

int viewTextDrawByDevice(ViewRecord& view, DwgText& text, const DwgTstyle& style) {
    if (!mayDrawText(view)) return DWG_FAILED;
    DevRecord* dev = view.dev;
    const bool isVertical = style.flags & DWG_TSTYLE_VERTICAL;
    const DeviceTextPlacement placement = placementOf(view, text);
    // Vertical text runs downwards, so rotation 0 is passed on as -90 degrees.
    const double angle = placement.angle - (isVertical ? kPi / 2 : 0);
    const int refusal = dev->ops.setFont(
        dev, fontFileName(textOf(style.font)).c_str(), fontFileName(textOf(style.bigFont)).c_str(),
        placement.height, text.widthFactor, angle * kTenthDegreesPerRadian,
        text.oblique * kTenthDegreesPerRadian);
    if (refusal != DWG_OK) return DWG_FAILED;

    // This replaces the string in the caller's record, so it has to wait until the font is
    // accepted: drawing by strokes still needs the sequences.
    if (!(view.dwgControl.deviceTextOptions & VIEW_DEVICE_TEXT_UNCONVERTED)) {
        setText(text.text, withoutSequences(textOf(text.text)));
    }
    Vec3 start = text.insertion;
    if (isVertical) start.x -= 2 * text.widthFactor * text.height;
    dev->ops.setTextAlign(dev, DEV_ALIGN_LEFT, DEV_ALIGN_BASELINE);
    dev->ops.moveTo(dev, worldPixel(view, start));
    dev->ops.setTextColor(dev, view.state.colour);
    dev->ops.deviceText(dev, text.text);
    return DWG_OK;
}

}  // namespace tarvos
