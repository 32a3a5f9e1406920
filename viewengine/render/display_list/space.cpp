/*
 * Carries a drawing's view through three sets of coordinates: eye units, display-list units and
 * pixels. The mapping from eye to list is given once, when a space is made; zooming only moves the
 * list's logical bounds, and moving a viewport its screen bounds, so filed figures need not be
 * filed again. Renditions are kept one to a colour and rewritten from the style before a draw or a
 * pick. A viewport's space works out both its pixels and its window from the paper space, which
 * therefore has to be up to date first.
 */
#include "viewengine/render/display_list/space.h"

namespace {

double largestCoordinate(const DL::Window& window) {
    return std::max(
        {std::abs(window.x0), std::abs(window.y0), std::abs(window.x1), std::abs(window.y1)});
}

// The centre stays: 0 to 10 resized to a width of 20 becomes -5 to 15.
DL::Window resized(const DL::Window& window, double width, double height) {
    const double x = (window.x0 + window.x1 - width) / 2;
    const double y = (window.y0 + window.y1 - height) / 2;
    return {x, y, x + width, y + height};
}

DL::Window ordered(const DL::Window& window) {
    const auto [x0, x1] = std::minmax(window.x0, window.x1);
    const auto [y0, y1] = std::minmax(window.y0, window.y1);
    return {x0, y0, x1, y1};
}

}  // namespace

DL::Bounds toPixels(const DL::Window& window) {
    // A mapping that turns an axis over swaps the corners, so they are put in order before
    // rounding.
    const auto [x0, y0, x1, y1] = ordered(window);
    const auto nearest = [](double value) { return DL::to_scalar(std::round(value)); };
    return {nearest(x0), nearest(y0), nearest(x1), nearest(y1)};
}

void DLStyle::applyTo(VL_Rendition& rendition, int colour) const {
    rendition.set_color(palette[colour]);
    rendition.set_background_color(palette[background]);
    rendition.set_contrast_color(palette[background]);

    VL_Line_Data& line = rendition.modify_line();
    // A width of 0 would otherwise reach the renderer as a weight of 0.
    line.weight = std::max(lineWidth, 1);
    line.line_pattern = linePattern;
    VL_Misc_Data& misc = rendition.modify_misc();
    misc.drawing_mode = mode;
    misc.flags = VL_Misc_Data::opaque_pattern;
}

// The first screen rectangle also becomes `m_clip`, the limit for each later `setScreenRect`.
DLSpace::DLSpace(const VL_Renderer& renderer, const DL::Mapping& eyeToDL, const DL::Window& window,
                 const DL::Bounds& screen)
    : m_renderer(renderer), m_list(renderer), m_eyeToDL(eyeToDL), m_window(window), m_clip(screen) {
    m_list.set_screen_bounds(screen);
    setWindow(window);
}

DL::Mapping DLSpace::eyeToPixel() const {
    return DL::Mapping::between(m_window, DL::Window::of(m_list.screen_bounds()));
}

VL_Rendition* DLSpace::rendition(int colour) {
    // Made when a colour is first asked for, and bare until `refreshRenditions` styles it. The
    // pointer stays good as long as the space lives.
    std::unique_ptr<VL_Rendition>& rendition = m_renditions[colour];
    if (!rendition) rendition = std::make_unique<VL_Rendition>(m_renderer);
    return rendition.get();
}

bool DLSpace::setWindow(const DL::Window& window) {
    const DL::Window logical = m_eyeToDL(window);
    // Tested apart from the range, since a comparison with a value that is not a number is false
    // and would let it pass. On refusal the former window and bounds stay.
    const bool isFinite = std::isfinite(logical.width() + logical.height());
    if (!isFinite || largestCoordinate(logical) > DL::scalarMaximum) return false;
    m_window = window;
    m_list.set_logical_bounds(logical);
    return true;
}

void DLSpace::fitWindow(DL::Window window) {
    const DL::Window screen = DL::Window::of(m_list.screen_bounds());
    if (screen.width() > 0 && screen.height() > 0) {
        // The larger scale wins, so the whole window stays in sight and the other direction shows
        // more. A window of 100 by 100 on a screen of 200 by 100 has scales 0.5 and 1, and becomes
        // 200 by 100.
        const double scale =
            std::max(window.width() / screen.width(), window.height() / screen.height());
        window = resized(window, screen.width() * scale, screen.height() * scale);
    }
    if (setWindow(window)) return;

    constexpr double kShareOfRange = 0.999;
    const DL::Window logical = m_eyeToDL(window);
    // Shrinks towards the origin of the list's units until the farthest coordinate is at 0.999 of
    // the range. The rest is room for rounding on the way through eye units and back.
    const double shrink = kShareOfRange * DL::scalarMaximum / largestCoordinate(logical);
    setWindow(m_eyeToDL.inverse()(DL::Mapping{{shrink, shrink}}(logical)));
}

void DLSpace::setScreenRect(const DL::Bounds& screen, bool keepScale) {
    const DL::Bounds visible = screen.intersected(m_clip);
    m_visible = !visible.is_empty();
    // A hidden space keeps its last bounds and window.
    if (!m_visible) return;

    // Has to be read before the screen bounds change, since `eyeToPixel` is worked out from them.
    // At 0.5 eye units to a pixel, 200 pixels then ask for a window 100 wide.
    const DL::Place pixelSize = eyeToPixel().inverse().scale;
    const DL::Window size = DL::Window::of(visible);
    m_list.set_screen_bounds(visible);
    if (keepScale) {
        fitWindow(resized(m_window, size.width() * pixelSize.x, size.height() * pixelSize.y));
    }
}

void DLSpace::followPaperWindow(const DLSpace&) {}

void DLSpace::draw(const DLStyle& style) {
    if (!m_visible) return;
    refreshRenditions(style);
    m_list.draw();
}

void DLSpace::pick(const DLStyle& style, VL_Selector_Data& selector, const DL::Bounds& pixels) {
    refreshRenditions(style);
    m_list.pick(selector, pixels);
}

void DLSpace::refreshRenditions(const DLStyle& style) {
    for (int colour = 0; colour < DEV_COLOUR_COUNT; ++colour) {
        // Colours that nothing has asked for have no rendition and are passed over.
        if (!m_renditions[colour]) continue;
        style.applyTo(*m_renditions[colour], colour);
        m_renditions[colour]->set_hard_clip_unrestricted(toHardClip(m_list.screen_bounds()));
    }
}

void DLViewportSpace::followPaperWindow(const DLSpace& paper) {
    const DL::Mapping paperToPixel = paper.eyeToPixel();
    const DL::Bounds pixels =
        toPixels(paperToPixel(m_port)).intersected(toPixels(paperToPixel(paper.window())));
    // The scale need not be kept, because the window is set from the port just below.
    setScreenRect(pixels, false);
    if (!isVisible()) return;

    // From the whole pixels, so that the model stays where it belongs on the paper.
    const DL::Window shownPort =
        paperToPixel.inverse()(DL::Window::of(displayList().screen_bounds()));
    // The visible part of the port picks the same part of the model window: if the port runs from
    // 0 to 10, the model window from 0 to 100, and the paper shows 0 to 5, the space shows 0 to
    // 50. A window out of range hides the space, as the old one would no longer fit the new
    // pixels.
    if (!setWindow(DL::Mapping::between(ordered(m_port), m_modelWindow)(shownPort))) hide();
}
