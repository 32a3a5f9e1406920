/*
 * Builds a stack of renderers over a device loaded from plug-in modules, and uses it to draw, zoom
 * and pick the display lists of model space and paper space. Drawing goes into a picture that
 * opens on demand: clearing opens it, the spaces draw into it, and finishing it updates the
 * renderer and closes it. Spaces are kept by number in two lists, and the tile mode decides which
 * full-window space is shown. Rendition, style and window rectangle are shared by these steps, so
 * a change to one must mark or refresh the others.
 */
#include "viewengine/render/display_list/manager.h"

#include "graphics/core/foundation/module_loader.h"
#include "graphics/core/foundation/plug_in.h"
#include "graphics/utilities/velkit/stack.h"
#include "platform/canvas/surface.h"
#include "viewengine/render/devices/colour_tables.h"

namespace {

constexpr char kDriverModule[] = "gdidrv5.vpk";
constexpr char kDefaultFont[] = "Courier New";

// Gives null when the entry point can't be loaded, so the caller decides whether that is fatal.
// The deduced argument types become the entry point's signature, so pass exactly the type the
// module expects.
template <class Object, class... Arguments>
VL_Pointer<Object> create(const char* module, const char* entry, const Arguments&... arguments) {
    auto* generator = VD_Load_Dynamic_Routine<Object*(const Arguments&...)>(module, entry);
    return generator ? generator(arguments...) : nullptr;
}

template <class Object>
VL_Pointer<Object> required(const VL_Pointer<Object>& object, CStatus::Code code) {
    if (!object) throw CStatus{code};
    return object;
}

// The parameter type turns a device into a VL_Renderer before create deduces the signature from
// it.
VL_Renderer rendererOver(const VL_Renderer& below, const char* module, CStatus::Code code) {
    return required(create<VL_Renderer_Data>(module, "VD_Renderer", below), code);
}

/// The window's pixels, its last row and column in, as the list's rectangles hold them; a window
/// without pixels gives one. The frame buffers are made at this size, so a device opened on the
/// whole window makes them once.
DL::Bounds lastPixelsOf(const DevContext* window) {
    const canvas::Rect client = window ? window->bounds() : canvas::Rect();
    if (client.isEmpty()) return {client.left, client.top, client.left, client.top};
    return {client.left, client.top, client.right - 1, client.bottom - 1};
}

}  // namespace

DLManager::DLManager(DevContext* window, DevContext* output) {
    buildStack();
    m_device->user_options.find(VL_Surface_Option::background_palette)->set(true);
    m_device->user_renderer_options.set_window_origin({0, 0});
    m_device->user_renderer_options.set_buffer_depth(0);
    m_device->user_renderer_options.set_color_system(VL_Color_System::direct);
    m_device->user_device_options.set_window_id(reinterpret_cast<long>(window));
    m_device->user_device_options.set_context_id(reinterpret_cast<long>(output));

    // Comes after the options above because it establishes the renderer, and before the font
    // engine, which is built on the established stack.
    setWindowRect(lastPixelsOf(window));
    m_fontEngine =
        required(create<VL_Font_Engine_Data>("fontwin5.vpk", "VD_Font_Engine", m_renderer),
                 CStatus::noRenderer);
}

void DLManager::buildStack() {
    m_device = required(create<VL_Device_Data>(kDriverModule, "VD_Device"), CStatus::noDriver);
    m_renderer = rendererOver(m_device, kDriverModule, CStatus::noDriver);
    // Kept apart because m_renderer moves up the stack below, while clearForWholePicture looks up
    // its option on this lowest renderer.
    m_frameRenderer = m_renderer;
    m_renderer = rendererOver(m_renderer, "quellon5.vpk", CStatus::noRenderer);
    m_renderer = rendererOver(m_renderer, "brindor5.vpk", CStatus::noRenderer);
}

// The size stays as it was; a window of another size needs setWindowRect too.
void DLManager::bind(DevContext* window, DevContext* output) {
    m_device->user_device_options.set_window_id(reinterpret_cast<long>(window));
    m_device->user_device_options.set_context_id(reinterpret_cast<long>(output));
    establish();
}

void DLManager::setWindowRect(const DL::Bounds& rect) {
    m_windowRect = rect;
    const DL::Window area = DL::Window::of(rect);
    // The rectangle includes its last pixels: 0 to 639 by 0 to 479 becomes 640 by 480.
    m_device->user_renderer_options.set_window_size(
        {DL::to_scalar(area.width() + 1), DL::to_scalar(area.height() + 1)});
    establish();
    m_rendition = VL_Rendition(m_renderer);
    // The new rendition holds nothing of the style yet, so the next rendition() call must apply
    // all of it. The hard clip is likewise set again.
    m_renditionColour = -1;
    setHardClip(rect);

    for (SpaceList* list : {&m_model, &m_paper}) {
        for (const auto& [number, space] : list->spaces) {
            space->setClipRect(rect);
            // Only model and paper space fill the window. Viewports get their place from paper
            // space, in followPaperWindow, once it has its new rectangle.
            if (number <= kPaperSpace) space->setScreenRect(rect, true);
        }
    }
    followPaperWindow();
}

// May be called in mid-picture: the open picture is finished first and a new one begun afterwards.
void DLManager::establish() {
    const bool wasOpen = m_pictureOpen;
    finishPicture();
    VelithEstablish(m_renderer);
    if (wasOpen) beginPicture();
}

void DLManager::beginPicture() {
    if (!std::exchange(m_pictureOpen, true)) VelithBeginPicture(m_renderer);
}

// Does nothing without an open picture, so each begin is matched by one end however often this is
// called.
void DLManager::finishPicture() {
    if (!std::exchange(m_pictureOpen, false)) return;
    VelithUpdate(m_renderer);
    VelithEndPicture(m_renderer);
}

void DLManager::clear() {
    beginPicture();
    VL_Rendition whole = rendition(m_style.background);
    // The clear must reach the whole window, even if setHardClip last chose a smaller part.
    whole.set_hard_clip(toHardClip(m_windowRect));
    m_renderer->call(VL_Action_Index::clear_drawing_buffer, &whole);
}

void DLManager::clearForWholePicture() {
    VL_Option* wholePicture =
        m_frameRenderer->user_options.find(VL_Surface_Option::whole_picture_next);
    // The option may be absent, and then this is a plain clear. It is switched off again at once
    // so that later clears don't inherit it.
    if (wholePicture) wholePicture->set(true);
    clear();
    if (wholePicture) wholePicture->set(false);
}

void DLManager::drawLists() {
    // Nothing between this clear and the update at the end reads the window or shows it.
    clearForWholePicture();
    // Paper space comes last, and so covers its viewports.
    DLSpace* last = shownSpace();
    for (const auto& [number, space] : currentList().spaces) {
        if (space.get() != last) space->draw(m_style);
    }
    if (last) last->draw(m_style);
    finishPicture();
}

VL_Font DLManager::findFont(const char* name, bool isItalic) const {
    const bool isOwn = !name && !isItalic;
    // The default upright font has its own slot, so requests for other fonts don't push it out.
    if (isOwn && m_font) return m_font;
    const char* wantedName = name ? name : kDefaultFont;
    // The engine keeps what it found, and finds it again first.
    const bool isLast =
        m_lastFound.font && m_lastFound.isItalic == isItalic && m_lastFound.name == wantedName;
    // A failed search leaves a null font here, which doesn't count as found, so the same request
    // searches again.
    if (isLast) return m_lastFound.font;
    VL_Font_Descriptor wanted;
    wanted.name = wantedName;
    wanted.italic = isItalic;
    wanted.set_fields = VL_Font_Descriptor::name_field | VL_Font_Descriptor::italic_field;
    const VL_Font font = m_fontEngine->find_font(wanted);
    if (isOwn) m_font = font;
    m_lastFound = {wantedName, isItalic, font};
    return font;
}

// Make changes through the reference before the next rendition() call; a later change goes
// unnoticed until changeStyle is called again.
DLStyle& DLManager::changeStyle() {
    m_renditionColour = -1;
    return m_style;
}

void DLManager::resetPalette(bool singleColour) {
    DLStyle& style = changeStyle();
    for (int index = 0; index < DEV_COLOUR_COUNT; ++index) {
        // With singleColour, index 7, say, takes entry 0 of the table, as does every other index.
        style.palette[index] = opaque(tarvos::kIndexColours[singleColour ? 0 : index]);
    }
}

// Applies the whole style only when m_renditionColour is negative; otherwise it changes just the
// colour, or nothing. The reference is to the one shared rendition, so the next call may recolour
// it.
const VL_Rendition& DLManager::rendition(int colour) {
    if (m_renditionColour < 0) {
        m_style.applyTo(m_rendition, colour);
    } else if (colour != m_renditionColour) {
        m_rendition.set_color(m_style.palette[colour]);
    }
    m_renditionColour = colour;
    return m_rendition;
}

void DLManager::setHardClip(const DL::Bounds& clip) {
    m_rendition.set_hard_clip(toHardClip(clip));
}

bool DLManager::hasSpace(int number) const {
    return (number == kModelSpace ? m_model : m_paper).spaces.contains(number);
}

// Sets the tile mode first, since shownSpace depends on it. A viewport that already exists is only
// selected: map and eyeToDL are used for it just once, when it is made.
void DLManager::selectViewport(int number, const MapRecord& map, const DL::Mapping& eyeToDL) {
    setTilemode(number == kModelSpace);
    const DL::Window window = toWindow(map.window);
    std::unique_ptr<DLSpace>& space = currentList().spaces[number];
    if (number <= kPaperSpace) {
        if (!space) space = std::make_unique<DLSpace>(m_renderer, eyeToDL, window, m_windowRect);
        space->setWindow(window);
    } else if (!space) {
        space = std::make_unique<DLViewportSpace>(m_renderer, eyeToDL, window, m_windowRect,
                                                  toWindow(map.port));
        // Without a paper space yet, the viewport keeps its initial placement until a later
        // followPaperWindow.
        if (const DLSpace* paper = shownSpace()) space->followPaperWindow(*paper);
    }
    m_currentSpace = space.get();
}

DLSpace* DLManager::shownSpace() const {
    const auto shown = currentList().spaces.find(m_tilemode ? kModelSpace : kPaperSpace);
    return shown == currentList().spaces.end() ? nullptr : shown->second.get();
}

void DLManager::zoomWindow(const DL::Window& window) {
    DLSpace* space = shownSpace();
    // Viewports lie on paper space, so they move only when its window does, not in model space.
    if (space && space->setWindow(window) && !m_tilemode) followPaperWindow();
}

void DLManager::followPaperWindow() {
    const auto paper = m_paper.spaces.find(kPaperSpace);
    if (paper == m_paper.spaces.end()) return;
    for (const auto& [number, space] : m_paper.spaces) space->followPaperWindow(*paper->second);
}

void DLManager::setTilemode(bool tilemode) {
    // Setting the same mode again keeps the selected viewport; a real change selects the shown
    // space, or null if there is none.
    if (std::exchange(m_tilemode, tilemode) != tilemode) m_currentSpace = shownSpace();
}

void DLManager::setPopulate(bool populate) {
    m_populate = populate;
    // A valid list is kept for redrawing; only an invalid one is emptied.
    if (!populate || isValid()) return;
    // They may hold the part of a picture whose drawing was interrupted.
    currentList().spaces.clear();
    currentList().holdsEveryFigure = true;
    m_currentSpace = nullptr;
}

// Invalidating drops both lists, not just the current one, and m_currentSpace must go with them
// because it points into their spaces.
void DLManager::setValid(bool valid) {
    currentList().valid = valid;
    if (valid) return;
    m_model = {};
    m_paper = {};
    m_currentSpace = nullptr;
}

// No value means the selector couldn't be loaded, which is tried again next time; an empty vector
// means nothing was hit.
std::optional<std::vector<DLManager::Hit>> DLManager::pick(const DL::Bounds& pixels,
                                                           std::size_t capacity) {
    if (!m_selector) m_selector = create<VL_Selector_Data>("pickmere5.vpk", "VD_Selector");
    if (!m_selector) return std::nullopt;

    std::vector<Hit> hits;
    for (const auto& [number, space] : currentList().spaces) {
        // Each space is asked only about the part of the area it covers on screen.
        const DL::Bounds overlap = pixels.intersected(space->displayList().screen_bounds());
        if (space->isVisible() && !overlap.is_empty()) pickIn(*space, overlap, capacity, hits);
    }
    return hits;
}

void DLManager::pickIn(DLSpace& space, const DL::Bounds& pixels, std::size_t capacity,
                       std::vector<Hit>& hits) {
    VL_Renderer selector = m_selector;
    // The order is x0, x1, y0, y1, not corner by corner.
    selector->user_options.find("Selection Area")
        ->set({pixels.x0, pixels.x1, pixels.y0, pixels.y1});
    VelithEstablish(selector);
    VelithBeginPicture(selector);
    space.pick(m_style, *m_selector, pixels);
    VelithUpdate(selector);
    VelithEndPicture(selector);

    VL_Selector_Item item;
    // The capacity covers all spaces together, as hits carries over from one to the next.
    while (hits.size() < capacity && m_selector->show_next_selection_item(&item)) {
        const auto& tags = *reinterpret_cast<const DL::Tags*>(item.key);
        const Hit hit{DwgEntId(tags.user), tags.view};
        const bool isEntity = tags.user != 0;
        // Drops only consecutive repeats: A, A, B gives A, B, but A, B, A stays three hits. A zero
        // user tag marks something that is no entity.
        if (isEntity && (hits.empty() || hit != hits.back())) hits.push_back(hit);
    }
}
