#pragma once

#include <map>
#include <string>

#include "viewengine/include/surface_device.h"
#include "viewengine/render/display_list/space.h"

/// Raised while the graphics are set up, and caught by the device's open.
struct CStatus {
    enum Code { noDriver = 0, noRenderer = 1 };
    Code code;
};

/// The display-list device's link to the graphics system: the renderer stack, the rendition for
/// drawing at once, and one space for each viewport number.
class DLManager {
public:
    static constexpr int kModelSpace = 0;
    static constexpr int kPaperSpace = 1;

    /// A drawable's tags.
    struct Hit {
        DwgEntId entity;
        std::int32_t viewport;
        friend bool operator==(const Hit&, const Hit&) = default;
    };

    /// Throws CStatus when a module is missing.
    DLManager(DevContext* window, DevContext* output);

    void bind(DevContext* window, DevContext* output);
    void setWindowRect(const DL::Bounds& rect);
    const DL::Bounds& windowRect() const { return m_windowRect; }

    void beginPicture();
    /// Shows an open picture, and ends it.
    void finishPicture();
    void clear();
    /// Clears and draws every display list of the current list, and shows the picture.
    void drawLists();

    const VL_Renderer& renderer() const { return m_renderer; }
    const VL_Font_Engine& fontEngine() const { return m_fontEngine; }
    /// The installed font nearest to that name; for null, the manager's own.
    VL_Font findFont(const char* name, bool isItalic = false) const;

    const DLStyle& style() const { return m_style; }
    DLStyle& changeStyle();
    void resetPalette(bool singleColour);
    /// For drawing at once in a colour. The answer holds until the next call.
    const VL_Rendition& rendition(int colour);
    void setHardClip(const DL::Bounds& clip);

    bool hasSpace(int number) const;
    /// Makes a space current. A new one shows the map's window, and takes `eyeToDL` for good.
    void selectViewport(int number, const MapRecord& map, const DL::Mapping& eyeToDL);
    DLSpace* currentSpace() const { return m_currentSpace; }
    /// Model space or paper space, whichever shows; null while it has no list.
    DLSpace* shownSpace() const;
    void zoomWindow(const DL::Window& window);
    void setTilemode(bool tilemode);

    /// Whether what is drawn is filed too. Filing begins afresh in lists that are not valid.
    bool isPopulating() const { return m_populate; }
    void setPopulate(bool populate);

    bool isValid() const { return currentList().valid; }
    /// False drops every space.
    void setValid(bool valid);
    /// Whether the lists hold every figure drawn into them while they were filled. Copies of a
    /// block that paint the pixels of one drawn before are passed over also where they would
    /// have been filed in other places; the lists then hold only what the window they were
    /// filled for shows, and are no picture of any other window.
    bool holdsEveryFigure() const { return currentList().holdsEveryFigure; }
    void holdOnlyWhatIsShown() { currentList().holdsEveryFigure = false; }

    /// What touches a rectangle of pixels; nothing if there is no selector to be had.
    std::optional<std::vector<Hit>> pick(const DL::Bounds& pixels, std::size_t capacity);

private:
    struct SpaceList {
        std::map<int, std::unique_ptr<DLSpace>> spaces;
        bool valid = false;
        bool holdsEveryFigure = true;
    };

    SpaceList& currentList() { return m_tilemode ? m_model : m_paper; }
    const SpaceList& currentList() const { return m_tilemode ? m_model : m_paper; }
    void buildStack();
    void establish();
    /// The clear of a picture that is drawn and shown at once: the frame renderer may draw it
    /// straight in the window's pixels.
    void clearForWholePicture();
    void followPaperWindow();
    void pickIn(DLSpace& space, const DL::Bounds& pixels, std::size_t capacity,
                std::vector<Hit>& hits);

    VL_Device m_device;
    VL_Renderer m_renderer;
    /// The driver's off-screen renderer over the device, which keeps the frame buffer.
    VL_Renderer m_frameRenderer;
    VL_Pointer<VL_Selector_Data> m_selector;
    VL_Font_Engine m_fontEngine;
    mutable VL_Font m_font;
    /// The last font found by name, since texts in a row mostly ask for the same.
    struct FoundFont {
        std::string name;
        bool isItalic = false;
        VL_Font font;
    };
    mutable FoundFont m_lastFound;

    SpaceList m_model;
    SpaceList m_paper;
    DLSpace* m_currentSpace = nullptr;
    bool m_tilemode = true;
    bool m_populate = true;

    DL::Bounds m_windowRect{0, 0, 0, 0};
    DLStyle m_style;
    VL_Rendition m_rendition;
    int m_renditionColour = -1;  ///< what `m_rendition` is set up for; -1 after a change of style
    bool m_pictureOpen = false;
};
