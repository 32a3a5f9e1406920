#pragma once

#include <array>
#include <memory>

#include "graphics/displaylist/display_list.h"
#include "viewengine/include/device.h"

/// What all renditions of the display-list device have in common.
struct DLStyle {
    void applyTo(VL_Rendition& rendition, int colour) const;

    std::array<VL_RGB32, DEV_COLOUR_COUNT> palette{};
    int background = 0;
    int lineWidth = 1;
    int linePattern = VL_Line_Patterns::solid;
    VL_Drawing_Mode mode = VL_Drawing_Mode::copy;
};

/// The display list of model space, paper space or one viewport, and the window of it that shows on
/// a rectangle of the screen. Windows are in eye coordinates, and pixels have y upwards.
class DLSpace {
public:
    DLSpace(const VL_Renderer& renderer, const DL::Mapping& eyeToDL, const DL::Window& window,
            const DL::Bounds& screen);
    virtual ~DLSpace() = default;

    DL::DisplayList& displayList() { return m_list; }
    const DL::Mapping& eyeToDL() const { return m_eyeToDL; }
    DL::Mapping eyeToPixel() const;
    const DL::Window& window() const { return m_window; }
    bool isVisible() const { return m_visible; }

    /// The rendition that drawables of a colour point at. It is brought up to date before each
    /// draw.
    VL_Rendition* rendition(int colour);

    /// Refuses, and changes nothing, when the window leaves the range of display-list units.
    bool setWindow(const DL::Window& window);
    /// Shows all of `window`, widened to the proportions of the screen rectangle.
    void fitWindow(DL::Window window);

    void setClipRect(const DL::Bounds& clip) { m_clip = clip; }
    /// With `keepScale`, the window grows or shrinks about its centre with the rectangle.
    void setScreenRect(const DL::Bounds& screen, bool keepScale);

    /// A viewport moves to where paper space now shows it.
    virtual void followPaperWindow(const DLSpace& paper);

    void draw(const DLStyle& style);
    /// Gives the selector what reaches into `pixels`.
    void pick(const DLStyle& style, VL_Selector_Data& selector, const DL::Bounds& pixels);

protected:
    void hide() { m_visible = false; }

private:
    void refreshRenditions(const DLStyle& style);

    VL_Renderer m_renderer;
    std::array<std::unique_ptr<VL_Rendition>, DEV_COLOUR_COUNT> m_renditions;
    DL::DisplayList m_list;
    DL::Mapping m_eyeToDL;
    DL::Window m_window;
    DL::Bounds m_clip;
    bool m_visible = true;
};

/// A viewport on paper: its `window` of model space fills its `port` in paper space.
class DLViewportSpace : public DLSpace {
public:
    DLViewportSpace(const VL_Renderer& renderer, const DL::Mapping& eyeToDL,
                    const DL::Window& window, const DL::Bounds& screen, const DL::Window& port)
        : DLSpace(renderer, eyeToDL, window, screen), m_port(port), m_modelWindow(window) {}

    void followPaperWindow(const DLSpace& paper) override;

private:
    DL::Window m_port;
    DL::Window m_modelWindow;
};

inline DL::Window toWindow(const Rect2& rect) {
    return {rect.x0, rect.y0, rect.x1, rect.y1};
}

inline VL_Int_Rectangle toHardClip(const DL::Bounds& pixels) {
    return {pixels.x0, pixels.x1, pixels.y0, pixels.y1};
}

/// The nearest whole pixels, with the corners ordered.
DL::Bounds toPixels(const DL::Window& window);

/// The colour of a word that reads 0xRRGGBB.
inline VL_RGB32 opaque(std::uint32_t word) {
    VL_RGB32 colour = VL_RGB32::from_word(word);
    colour.alpha = UINT8_MAX;
    return colour;
}
