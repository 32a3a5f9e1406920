#include "viewengine/bridge/converters/raster_image_converter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <unistd.h>

#include "database/include/opened.h"
#include "database/include/rx_class.h"
#include "database/include/scan_lines.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_variables.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/loading/reference_search.h"
#include "viewengine/include/drawing.h"
#include "viewengine/include/linear_algebra.h"
#include "viewengine/include/xrefs.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/fixed_text.h"
#include "viewengine/render/drawing/render_globals.h"

using namespace tarvos;

namespace {

constexpr char kRasterLibrary[] = "libLM.so";
constexpr char kHybridRasterModule[] = "libpxmrast.so";
constexpr char kDefinitionClass[] = "KxDbRasterImageDef";
/// What a raster variable answers when nobody can say.
constexpr int kUnknownSetting = -1;
constexpr int kBytesPerPixel = 4;
constexpr double kHalfPixel = 0.5;
/// Below this, in squared pixels, the image covers no area on the device: it is seen edge-on.
constexpr double kEdgeOnArea = 1e-9;
/// How far off an axis, as a share of its length, a vector still counts as running along it.
constexpr double kAlignmentTolerance = 1e-6;

struct LoadedLibraries {
    std::optional<platform::Module> rasterLibrary;
    std::optional<platform::Module> hybridRaster;
    bool isRasterLibraryTried = false;
    DwgRasterLibraries functions;
};

/// The converters that hold their entities open.
std::unordered_set<DwgRasterImageConverter*>& liveConverters() {
    static std::unordered_set<DwgRasterImageConverter*> converters;
    return converters;
}

LoadedLibraries& loadedLibraries() {
    static LoadedLibraries libraries;
    return libraries;
}

void unloadLibraries() {
    LoadedLibraries& libraries = loadedLibraries();
    libraries.functions = {};
    libraries.hybridRaster.reset();
    libraries.rasterLibrary.reset();
    libraries.isRasterLibraryTried = false;
}

void bindLibraries() {
    LoadedLibraries& libraries = loadedLibraries();
    const bool isFirstLoad = !libraries.isRasterLibraryTried && !libraries.hybridRaster;
    if (!libraries.isRasterLibraryTried) {
        // Kept loaded for the raster image module, which reads its images through it.
        libraries.rasterLibrary = platform::Module::load(kRasterLibrary);
        libraries.isRasterLibraryTried = true;
    }
    if (isFirstLoad) bridgeState().moduleUnloaders.push_back(unloadLibraries);
    if (libraries.hybridRaster) return;
    libraries.hybridRaster = platform::Module::load(kHybridRasterModule);
    if (!libraries.hybridRaster) return;
    libraries.functions.getPalette =
        libraries.hybridRaster->function<uint8_t*(KxDbDatabase*)>("PXMGetPalette");
    libraries.functions.getRasterVariables =
        libraries.hybridRaster->function<KxDbRasterVariables*(KxDbDatabase*)>(
            "PXMGetRasterVariables");
}

Vec3 toVec3(const KxGePoint3d& point) {
    return {point.x, point.y, point.z};
}

Vec2 minus(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}

Vec2 plus(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}

Vec2 scaled(Vec2 a, double factor) {
    return {a.x * factor, a.y * factor};
}

double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec3 worldOf(const MapRecord& map, const Vec3& local) {
    Vec3 world{};
    mat4XformPoint(&world, &local, &map.entityToWorld);
    return world;
}

Vec2 pixelOf(const MapRecord& map, const Vec3& world) {
    Vec2 pixel{};
    mapWorldToPix(&map, &world, &pixel);
    return pixel;
}

Vec3 minus(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// True when a vector in eye coordinates runs along the eye's X axis.
bool isAlongTheXAxis(const Vec3& vector) {
    const double length = vec3Length(&vector);
    const double across = std::hypot(vector.y, vector.z);
    return length > 0 && across <= kAlignmentTolerance * length;
}

/// True when a normal in eye coordinates runs along the view direction, the eye's Z axis.
bool isAlongTheViewDirection(const Vec3& normal) {
    const double length = vec3Length(&normal);
    const double across = std::hypot(normal.x, normal.y);
    return length > 0 && across <= kAlignmentTolerance * length;
}

/// The device colour of a palette entry, as a scan-line colour.
KxGiScanLineColor scanLineColour(const DevRecord& dev, int index) {
    const uint32_t colour = dev.palette[std::clamp(index, 0, DEV_COLOUR_COUNT - 1)];
    KxGiScanLineColor result;
    // On a surface red is the low byte; the display list's palette holds the same words.
    result.bytes[0] = static_cast<uint8_t>(colour & 0xFF);
    result.bytes[1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
    result.bytes[2] = static_cast<uint8_t>((colour >> 16) & 0xFF);
    return result;
}

/// The rows of a strip the other way up, for a device that wants the bottom row first.
std::vector<uint8_t> bottomRowFirst(const KxGiSentScanLines& sent, int32_t rows) {
    const auto rowLength = static_cast<size_t>(sent.rowLength);
    std::vector<uint8_t> flipped(rowLength * static_cast<size_t>(rows));
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* from = sent.buffer + rowLength * static_cast<size_t>(row);
        std::memcpy(flipped.data() + rowLength * static_cast<size_t>(rows - 1 - row), from,
                    rowLength);
    }
    return flipped;
}

template <size_t N>
Rect2 boundsOf(const std::array<Vec2, N>& points) {
    Rect2 bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vec2 point : points) {
        bounds.x0 = std::min(bounds.x0, point.x);
        bounds.y0 = std::min(bounds.y0, point.y);
        bounds.x1 = std::max(bounds.x1, point.x);
        bounds.y1 = std::max(bounds.y1, point.y);
    }
    return bounds;
}

/// A name stored in a drawing may have backslashes and a drive letter.
std::string fileNameOfStored(std::string stored) {
    std::replace(stored.begin(), stored.end(), '\\', '/');
    return std::string(platform::fileNameOf(stored));
}

}  // namespace

void dwgRasterConvertersLetGo(const KxDbDatabase* database) {
    for (DwgRasterImageConverter* converter : liveConverters()) {
        const KxDbEntity* entity = converter->entity();
        if (entity && entity->database() == database) converter->letGoOfEntity();
    }
}

const DwgRasterLibraries& dwgRasterLibraries() {
    bindLibraries();
    return loadedLibraries().functions;
}

DwgRasterImageConverter::DwgRasterImageConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_NONE) {
    setCommonProperties();
    bindLibraries();
    m_isDisplayList = view->dev && view->dev->driverId == DEV_DRIVER_DISPLAY_LIST;
    liveConverters().insert(this);
}

DwgRasterImageConverter::~DwgRasterImageConverter() {
    letGoOfEntity();
    liveConverters().erase(this);
}

void DwgRasterImageConverter::letGoOfEntity() {
    if (m_entity) std::exchange(m_entity, nullptr)->close();
}

const KxDbRasterImage& DwgRasterImageConverter::image() const {
    return source<KxDbRasterImage>();
}

void DwgRasterImageConverter::addRef() {
    ++m_refCount;
}

void DwgRasterImageConverter::release() {
    if (--m_refCount == 0) delete this;
}

void DwgRasterImageConverter::redraw() {
    if (m_entity) draw();
}

int32_t DwgRasterImageConverter::roundPixel(double value) {
    const double truncated = std::trunc(value);
    if (value - truncated > kHalfPixel) return static_cast<int32_t>(std::ceil(value));
    return static_cast<int32_t>(truncated);
}

int DwgRasterImageConverter::draw() {
    if (!m_entity) return DWG_OK;
    DevRecord* dev = m_view->dev;
    if (renderGlobals().abortHandler) {
        if (const int answer = askAbortHandler(dev)) return answer;
    }
    // The display list holds the frame already: it asks only for the pixels of its new window.
    if (drawingFromDisplayList) {
        const PixelCorners pixels = cornersInPixels();
        return shouldDrawPixels(pixels) ? drawStrips(pixels) : DWG_OK;
    }
    if (!m_drawn) doOnceWork();

    const int frame = imageFrameSetting();
    if (frame == KxDbRasterVariables::kFrameBelow && !m_drawn) drawFrame();
    const PixelCorners pixels = cornersInPixels();
    int answer = DWG_OK;
    if (shouldDrawPixels(pixels)) answer = drawStrips(pixels);
    m_drawn = true;
    // Pixels that could not be read leave the frame and the rest of the drawing to be drawn.
    if (answer != DWG_OK && answer != DWG_ERR_READ) return answer;

    dev->ops.end(dev);
    dev->ops.begin(dev);
    if (frame == KxDbRasterVariables::kFrameAbove) drawFrame();
    dev->lastEntityType = static_cast<uint8_t>(m_record.header.type);
    if (dev->ops.endEntity) dev->ops.endEntity(dev);
    return answer;
}

void DwgRasterImageConverter::doOnceWork() {
    DevRecord* dev = m_view->dev;
    if (dev->ops.beginEntity) dev->ops.beginEntity(dev, &drawing(), &m_record);
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    image().getOrientation(origin, u, v);
    const MapRecord& map = *m_view->map;
    m_world = {.origin = worldOf(map, toVec3(origin)),
               .right = worldOf(map, toVec3(origin + u)),
               .top = worldOf(map, toVec3(origin + v))};
    const Vec3 corners[] = {m_world.origin,
                            m_world.right,
                            m_world.top,
                            {m_world.right.x + m_world.top.x - m_world.origin.x,
                             m_world.right.y + m_world.top.y - m_world.origin.y,
                             m_world.right.z + m_world.top.z - m_world.origin.z}};
    for (size_t i = 0; i < m_viewCorners.size(); ++i) {
        Vec3 eye{};
        mat4XformPoint(&eye, &corners[i], &map.viewMatrix);
        m_viewCorners[i] = {eye.x, eye.y};
    }
    const Rect2 bounds = boundsOf(m_viewCorners);
    RasterDrawObject::corners[0] = {bounds.x0, bounds.y0};
    RasterDrawObject::corners[1] = {bounds.x1, bounds.y1};
    resolveImageFile();
}

void DwgRasterImageConverter::resolveImageFile() {
    // A definition that cannot be opened leaves the frame to be drawn. It is known by its class
    // name: the raster image module is loaded at run time, and nothing here links it.
    const KxDbOpened<KxDbObject> opened(image().imageDefId(), KxDb::kForRead);
    if (!opened || std::strcmp(opened->isA()->name(), kDefinitionClass) != 0) return;
    auto* definition = static_cast<KxDbRasterImageDef*>(opened.get());
    const std::string source = definition->sourceFileName() ? definition->sourceFileName() : "";
    const std::string name = fileNameOfStored(source);
    int listed = -1;
    if (name.empty()) {
        // Nothing to find or list.
    } else if (dwgXrefFind(&drawing(), name.c_str(), &listed) == DWG_OK) {
        loadListedFile(definition, listed);
    } else {
        const int state = definition->isLoaded() ? kImageFound : findImageFile(definition, source);
        listImageFile(name, source, state == kImageFound ? definition->activeFileName() : "",
                      state);
    }
    m_organization = definition->organization();
    m_colorDepth = definition->colorDepth();
    if (definition->isLoaded()) {
        m_resolutionUnits = definition->resolutionUnits();
        m_loadedFile = definition->activeFileName() ? definition->activeFileName() : source;
    }
}

void DwgRasterImageConverter::loadListedFile(KxDbRasterImageDef* definition, int listed) {
    // Another image of the file, or an earlier drawing of the drawing, listed it: where it was
    // found is where this definition finds it too, without searching or asking again.
    char path[DWG_MAX_PATH] = {};
    int state = kImageMissing;
    if (dwgXrefGet(&drawing(), listed, path, &state, nullptr) != DWG_OK) return;
    if (state != kImageFound || path[0] == '\0' || definition->isLoaded()) return;
    loadFrom(definition, path);
}

bool DwgRasterImageConverter::loadFrom(KxDbRasterImageDef* definition, const char* path) {
    if (definition->upgradeOpen() != Ozra::eOk) return false;
    const bool isLoaded = definition->setActiveFileName(path) == Ozra::eOk &&
                          definition->load() == Ozra::eOk && definition->isLoaded();
    definition->downgradeOpen();
    return isLoaded;
}

int DwgRasterImageConverter::findImageFile(KxDbRasterImageDef* definition,
                                           const std::string& source) {
    if (source.empty()) return kImageMissing;
    DwgRecord& dwg = drawing();
    char path[DWG_MAX_PATH];
    setText(path, source);
    const int file = dwg13FindRefFile(dwg.controllingUnknown, &dwg, dwgGetXRefSearchPath(), nullptr,
                                      path, 1, bridgeState().missingHandler);
    if (file < 0) return kImageMissing;
    ::close(file);
    return loadFrom(definition, path) ? kImageFound : kImageMissing;
}

void DwgRasterImageConverter::listImageFile(const std::string& name, const std::string& source,
                                            const char* found, int state) {
    // The viewer lists image files beside the drawings that the drawing refers to.
    auto entry = std::make_unique<DwgXref>();
    entry->state = static_cast<uint16_t>(state);
    entry->blockName = name;
    entry->storedPath = source;
    entry->drawing.fileName = found ? found : "";
    drawing().xrefs.push_back(std::move(entry));
}

int DwgRasterImageConverter::imageFrameSetting() const {
    const DwgRasterLibraries& libraries = loadedLibraries().functions;
    if (!libraries.getRasterVariables) return kUnknownSetting;
    KxDbRasterVariables* variables = libraries.getRasterVariables(m_entity->database());
    if (!variables) return kUnknownSetting;
    const int frame = variables->imageFrame();
    variables->close();
    return frame;
}

void DwgRasterImageConverter::drawFrame() {
    KxGePoint3dArray vertices;
    if (image().getVertices(vertices) != Ozra::eOk || vertices.length() < 2) return;
    const MapRecord& map = *m_view->map;
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(vertices.length()) + 1);
    for (int i = 0; i < vertices.length(); ++i) {
        points.push_back(pixelOf(map, worldOf(map, toVec3(vertices[i]))));
    }
    // The frame closes on its first corner.
    points.push_back(points.front());
    DevRecord* dev = m_view->dev;
    dev->ops.setColor(dev, effectiveColor(m_record.header.colour));
    dev->ops.polyline(dev, static_cast<int>(points.size()), points.data());
}

DwgRasterImageConverter::PixelCorners DwgRasterImageConverter::cornersInPixels() const {
    const MapRecord& map = *m_view->map;
    return {.origin = pixelOf(map, m_world.origin),
            .right = pixelOf(map, m_world.right),
            .top = pixelOf(map, m_world.top)};
}

bool DwgRasterImageConverter::shouldDrawPixels(const PixelCorners& pixels) const {
    const KxDbRasterImage& raster = image();
    if (!raster.isSetDisplayOpt(KxDbRasterImage::kImageShow) || m_view->control.images == 0) {
        return false;
    }
    const Vec2 across = minus(pixels.right, pixels.origin);
    const Vec2 up = minus(pixels.top, pixels.origin);
    if (!(std::abs(cross(across, up)) > kEdgeOnArea)) return false;
    return isAxisAligned() || raster.isSetDisplayOpt(KxDbRasterImage::kImageShowRotated);
}

bool DwgRasterImageConverter::isAxisAligned() const {
    const Mat4& toEye = m_view->map->viewMatrix;
    Vec3 origin{};
    Vec3 right{};
    Vec3 top{};
    mat4XformPoint(&origin, &m_world.origin, &toEye);
    mat4XformPoint(&right, &m_world.right, &toEye);
    mat4XformPoint(&top, &m_world.top, &toEye);
    const Vec3 u = minus(right, origin);
    const Vec3 v = minus(top, origin);
    Vec3 normal{};
    vec3Cross(&normal, &u, &v);
    // Only an image seen face-on can be aligned; then either of its sides along X will do.
    if (!isAlongTheViewDirection(normal)) return false;
    return isAlongTheXAxis(u) || isAlongTheXAxis(v);
}

std::optional<Rect2> DwgRasterImageConverter::coveredPixels(const PixelCorners& pixels) const {
    const Vec2 far = plus(pixels.right, minus(pixels.top, pixels.origin));
    const Rect2 box = boundsOf(std::array<Vec2, 4>{pixels.origin, pixels.right, pixels.top, far});
    // Pixel centres lie on whole numbers: the first and last pixels whose centres the image
    // covers, kept within the device's clip (whose upper bounds are past its last pixel) so that
    // no strip asks for pixels off the image.
    const DevRecord& dev = *m_view->dev;
    const Rect2 clip{std::min(dev.clip.x0, dev.clip.x1), std::min(dev.clip.y0, dev.clip.y1),
                     std::max(dev.clip.x0, dev.clip.x1), std::max(dev.clip.y0, dev.clip.y1)};
    const Rect2 covered{std::max(std::ceil(box.x0 - kHalfPixel), std::ceil(clip.x0)),
                        std::max(std::ceil(box.y0 - kHalfPixel), std::ceil(clip.y0)),
                        std::min(std::floor(box.x1 + kHalfPixel), std::ceil(clip.x1) - 1),
                        std::min(std::floor(box.y1 + kHalfPixel), std::ceil(clip.y1) - 1)};
    if (!(covered.x0 <= covered.x1 && covered.y0 <= covered.y1)) return std::nullopt;
    return covered;
}

RasterDrawObject* DwgRasterImageConverter::ownerToFile() {
    // A display list keeps the converter once, and asks it for every strip when it redraws.
    if (!m_isDisplayList || drawingFromDisplayList || m_isFiled) return nullptr;
    m_isFiled = true;
    return this;
}

void DwgRasterImageConverter::fileWithoutPixels() {
    RasterDrawObject* owner = ownerToFile();
    if (!owner) return;
    DevImage empty{};
    empty.bitCount = kBytesPerPixel * CHAR_BIT;
    empty.owner = owner;
    m_view->dev->ops.drawImage(m_view->dev, &empty);
}

int DwgRasterImageConverter::drawStrips(const PixelCorners& pixels) {
    const std::optional<Rect2> area = coveredPixels(pixels);
    if (!area) {
        fileWithoutPixels();
        return DWG_OK;
    }
    const auto width = static_cast<int64_t>(area->x1 - area->x0) + 1;
    const auto height = static_cast<int32_t>(area->y1 - area->y0) + 1;
    m_stripRows = static_cast<int32_t>(
        std::clamp<int64_t>(kStripBytes / (width * kBytesPerPixel), 1, height));
    m_isStripUnread = false;
    for (int32_t first = 0; first < height; first += m_stripRows) {
        const int32_t rows = std::min(m_stripRows, height - first);
        if (const int answer = drawStrip(pixels, *area, first, rows)) return answer;
    }
    // Strips that gave no pixels filed nothing.
    fileWithoutPixels();
    if (!m_isStripUnread) return DWG_OK;
    std::string& unread = bridgeState().unreadImage;
    if (unread.empty()) unread = m_loadedFile;
    return DWG_ERR_READ;
}

KxGiRequestScanLines DwgRasterImageConverter::requestFor(const PixelCorners& pixels,
                                                         const Strip& strip) const {
    const KxGeVector2d size = image().imageSize();
    const DevRecord& dev = *m_view->dev;
    // The image's view coordinates are the device's pixels with y running up, whichever way the
    // device's own y runs.
    const auto toView = [&](Vec2 device) {
        return KxGePoint2d(device.x, strip.isYUp ? device.y : -device.y);
    };
    const auto toViewVector = [&](Vec2 device) {
        return KxGeVector2d(device.x, strip.isYUp ? device.y : -device.y);
    };
    // Image pixels run along the top row and down the image; (-0.5, -0.5) is its top left corner.
    const Vec2 alongRow = scaled(minus(pixels.right, pixels.origin), 1.0 / size.x);
    const Vec2 downColumn = scaled(minus(pixels.origin, pixels.top), 1.0 / size.y);
    const Vec2 firstCentre =
        plus(pixels.top, plus(scaled(alongRow, kHalfPixel), scaled(downColumn, kHalfPixel)));
    // The buffer covers its pixels from edge to edge.
    const double topEdge = toView({0, static_cast<double>(strip.firstRow)}).y + kHalfPixel;

    KxGiRequestScanLines request;
    request.x0 = 0;
    request.y0 = 0;
    request.x1 = strip.width - 1;
    request.y1 = strip.rows - 1;
    request.lowerLeft = {strip.left - kHalfPixel, topEdge - strip.rows};
    request.upperRight = {strip.left + strip.width - kHalfPixel, topEdge};
    request.organization = kGiImageBGRA;
    request.colorDepth = kBytesPerPixel * CHAR_BIT;
    request.backgroundColor = scanLineColour(dev, dev.attributes.background);
    request.transparentColor = request.backgroundColor;
    request.foregroundColor = scanLineColour(dev, effectiveColor(m_record.header.colour));
    request.pixelToView.setCoordSystem(toView(firstCentre), toViewVector(alongRow),
                                       toViewVector(downColumn));
    return request;
}

int DwgRasterImageConverter::drawStrip(const PixelCorners& pixels, const Rect2& area, int32_t top,
                                       int32_t rows) {
    DevRecord* dev = m_view->dev;
    // The strip's first row is the top of the picture: the smallest y of a device whose y runs
    // down, the largest of one whose y runs up.
    Strip place{.left = roundPixel(area.x0),
                .firstRow = 0,
                .width = static_cast<int32_t>(area.x1 - area.x0) + 1,
                .rows = rows,
                .isYUp = dev->map.orientation == MAP_Y_UP};
    place.firstRow = place.isYUp ? roundPixel(area.y1) - top : roundPixel(area.y0) + top;
    drawPiece(pixels, place);
    if (renderGlobals().abortHandler) return askAbortHandler(dev);
    return DWG_OK;
}

void DwgRasterImageConverter::drawPiece(const PixelCorners& pixels, const Strip& place) {
    const KxDbRasterImage& raster = image();
    KxGiSentScanLines* sent = raster.getScanLines(requestFor(pixels, place));
    if (!sent) return;
    if (sent->buffer && !sent->failed && !sent->userBreak) drawPixels(place, *sent);
    // A loaded image that fails to give its pixels could not read them from its file; one that
    // is not loaded was not found, which its listing tells.
    const bool isUnread = sent->failed && !m_loadedFile.empty();
    raster.freeScanLines(sent);
    if (!isUnread) return;
    const std::optional<std::pair<Strip, Strip>> halves = halvesOf(place);
    if (!halves) {
        m_isStripUnread = true;
        return;
    }
    drawPiece(pixels, halves->first);
    drawPiece(pixels, halves->second);
}

void DwgRasterImageConverter::drawPixels(const Strip& place, const KxGiSentScanLines& sent) {
    DevRecord* dev = m_view->dev;
    const KxDbRasterImage& raster = image();
    // A surface takes its rows from the bottom up.
    const std::vector<uint8_t> flipped =
        place.isYUp ? std::vector<uint8_t>() : bottomRowFirst(sent, place.rows);
    DevImage strip{};
    strip.x0 = place.left;
    strip.y0 = place.firstRow;
    strip.x1 = strip.x0 + place.width;
    strip.y1 = place.isYUp ? strip.y0 - place.rows : strip.y0 + place.rows;
    strip.bitCount = kBytesPerPixel * CHAR_BIT;
    strip.rowBytes = sent.rowLength;
    strip.bits = place.isYUp ? sent.buffer : flipped.data();
    strip.mode = raster.isSetDisplayOpt(KxDbRasterImage::kImageTransparent) ? 1 : 0;
    // The image gives alpha 0 to what its clip cuts off and to its transparent pixels.
    strip.isMasked = 1;
    strip.owner = ownerToFile();
    dev->ops.drawImage(dev, &strip);
}

std::optional<std::pair<DwgRasterImageConverter::Strip, DwgRasterImageConverter::Strip>>
DwgRasterImageConverter::halvesOf(const Strip& place) {
    constexpr int32_t kSmallestSplit = 2 * kSmallestUnreadPiece;
    Strip first = place;
    Strip second = place;
    if (place.width >= place.rows && place.width >= kSmallestSplit) {
        first.width = place.width / 2;
        second.left = place.left + first.width;
        second.width = place.width - first.width;
        return std::pair{first, second};
    }
    if (place.rows >= kSmallestSplit) {
        first.rows = place.rows / 2;
        second.firstRow = place.isYUp ? place.firstRow - first.rows : place.firstRow + first.rows;
        second.rows = place.rows - first.rows;
        return std::pair{first, second};
    }
    return std::nullopt;
}
