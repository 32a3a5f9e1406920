/*
 * Holds an image entity as an origin, the model vectors of one pixel step along u and v, a size in
 * pixels and a clip boundary in pixel coordinates. KxDbRasterImage passes filing on to an
 * implementation object that a factory pointer makes. The size comes from the referenced
 * definition when it can be opened and from the stored copy otherwise; orientation, transform and
 * vertices are worked out from it on request. Taking another definition or reading DWG may bring a
 * new size, and the clip boundary is then reset to the whole image.
 */
#include "rasterentity/include/raster_image.h"

#include <optional>
#include <string>

#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/kds.h"
#include "database/include/opened.h"
#include "database/include/resbuf.h"
#include "database/include/resource_strings.h"
#include "database/include/rx_class.h"
#include "geometry/foundation/matrix3d.h"
#include "rasterentity/entity/raster_image_imp.h"
#include "rasterentity/filing/class_version.h"
#include "rasterentity/filing/dxf_group_loop.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"
#include "rasterentity/include/raster_names.h"
#include "rasterentity/include/raster_variables.h"

namespace {

constexpr const char* kSubclass = "KxDbRasterImage";
constexpr int32_t kClassVersion = 0;
constexpr int kProxyFlags = 127;
// Brightness, contrast and fade share this range, and both ends are accepted by the setters.
constexpr int8_t kLowestAdjustment = 0;
constexpr int8_t kHighestAdjustment = 100;
constexpr int kRectanglePoints = 5;
/// A pixel's centre lies half a pixel inside its outer corner.
constexpr double kHalfPixel = 0.5;

enum ImageGroup : int16_t {
    kOriginGroup = 10,
    kUGroup = 11,
    kVGroup = 12,
    kSizeGroup = 13,
    kDisplayGroup = 70,
    kClipTypeGroup = 71,
    kVersionGroup = 90,
    kClippingGroup = 280,
    kBrightnessGroup = 281,
    kContrastGroup = 282,
    kFadeGroup = 283,
    kDefinitionGroup = 340,
    kReactorGroup = 360,
};

RasterImageImp* createDefaultImp(KxDbRasterImage* owner) {
    return new DefaultRasterImageImp(owner);
}

bool isAdjustment(int8_t value) {
    return value >= kLowestAdjustment && value <= kHighestAdjustment;
}

}  // namespace

// The constructor calls through this pointer, so a replacement takes effect for entities made
// after it is set.
RasterImageImp::Factory RasterImageImp::mpCreateInstance = createDefaultImp;

KXRX_DEFINE_CLASS(KxDbRasterImage, KxDbImage, .create = kxrxNew<KxDbRasterImage>,
                  .dxfName = "IMAGE", .appName = kRasterAppName, .flags = kProxyFlags);

namespace {

// The cast is unchecked: it holds only while the factory makes a DefaultRasterImageImp or a class
// derived from it.
DefaultRasterImageImp& fieldsOf(const KxDbRasterImage* image) {
    return *static_cast<DefaultRasterImageImp*>(image->implementation());
}

}  // namespace

KxDbRasterImage::KxDbRasterImage() : m_imp(RasterImageImp::mpCreateInstance(this)) {}

KxDbRasterImage::~KxDbRasterImage() = default;

Ozra::ErrorStatus DefaultRasterImageImp::setImageDefId(KxDbObjectId id) {
    self()->assertWriteEnabled();
    m_imageDefId = id;
    // The new id must already be stored, as imageSize opens the definition through it. If that
    // fails, the stored size comes back, equals m_size, and the boundary stays untouched.
    KxGeVector2d size = imageSize(false);
    if (size == m_size) return Ozra::eOk;
    m_size = size;
    // A zero size makes setClipBoundaryToWholeImage fetch the size itself. The call also switches
    // clipping off, since the old outline was drawn on pixels of another image.
    KxGeVector2d zero;
    return setClipBoundaryToWholeImage(zero);
}

KxDbObjectId DefaultRasterImageImp::imageDefId() const {
    self()->assertReadEnabled();
    return m_imageDefId;
}

void DefaultRasterImageImp::setReactorId(KxDbObjectId id) {
    self()->assertWriteEnabled();
    m_reactorId = id;
}

KxDbObjectId DefaultRasterImageImp::reactorId() const {
    self()->assertReadEnabled();
    return m_reactorId;
}

bool DefaultRasterImageImp::setOrientation(const KxGePoint3d& origin, const KxGeVector3d& u,
                                           const KxGeVector3d& v) {
    const KxGeVector2d size = imageSize(false);
    // Every check comes before the first change, so a refused orientation leaves the entity as it
    // was. Empty or parallel vectors span no plane, and a size below one pixel cannot serve as a
    // divisor below.
    if (u.isZeroLength() || v.isZeroLength()) return false;
    if (size.x < 1 || size.y < 1) return false;
    if (u.isParallelTo(v)) return false;
    self()->assertWriteEnabled();
    m_origin = origin;
    // The arguments span the whole image, but the fields hold one pixel's step: a u of length 8
    // over 400 pixels is stored with length 0.02.
    m_u = u / size.x;
    m_v = v / size.y;
    return true;
}

void DefaultRasterImageImp::getOrientation(KxGePoint3d& origin, KxGeVector3d& u,
                                           KxGeVector3d& v) const {
    self()->assertReadEnabled();
    // The size is asked for anew, so the pixel step is what stays fixed when the definition
    // changes size. A step of 0.02 gives a u of length 8 at 400 pixels and 16 at 800.
    const KxGeVector2d size = imageSize(false);
    origin = m_origin;
    u = m_u * size.x;
    v = m_v * size.y;
}

// The stored size answers when the caller asks for it, when the definition cannot be opened, and
// when the definition reports 0 by 0. The entity thus keeps its extent while its definition is out
// of reach.
KxGeVector2d DefaultRasterImageImp::imageSize(bool cached) const {
    self()->assertReadEnabled();
    const KxGeVector2d stored = m_size;
    if (cached) return stored;
    const KxDbOpened<KxDbRasterImageDef> definition(m_imageDefId, KxDb::kForRead);
    if (!definition) return stored;
    const KxGeVector2d size = definition->size();
    if (size.x == 0 && size.y == 0) return stored;
    return size;
}

namespace {

constexpr int kUnitNameMessages = 18360;
constexpr int kUnknownUnitMessage = 18369;
constexpr int kHighestNamedUnit = 8;

const char* unitName(int32_t units) {
    const bool named = units >= 1 && units <= kHighestNamedUnit;
    // Units 1 to 8 map to messages 18361 to 18368, so unit 3 reads 18363. Values outside that
    // range, such as 0 or 9, read the unknown-unit message 18369.
    return get_rc_str_static(named ? kUnitNameMessages + units : kUnknownUnitMessage);
}

/// How many millimetres one unit of the user scale is; nothing when the units do not convert.
std::optional<double> millimetresPerUnit(int32_t units) {
    // The message buffer is static: keep the first name before the second is fetched.
    const std::string from = unitName(units);
    const std::string to = unitName(KxDbRasterImageDef::kMillimeter);
    double factor = 0;
    if (kds_cvunit(1.0, from.c_str(), to.c_str(), &factor) != Kds::kNormal) return {};
    return factor;
}

}  // namespace

// Gives drawing units per user unit where both the image resolution and the user scale are known.
// Otherwise it falls back to the length of the image's two sides in drawing units, so the meaning
// of the result depends on these settings.
KxGeVector2d DefaultRasterImageImp::scale() const {
    self()->assertReadEnabled();
    KxDbRasterImageDef::Units resolutionUnits = KxDbRasterImageDef::kNone;
    KxGeVector2d pixelSize;
    {
        // The inner block lets go of the definition before imageSize opens it again.
        const KxDbOpened<KxDbRasterImageDef> definition(m_imageDefId, KxDb::kForRead);
        if (!definition) return {};
        resolutionUnits = definition->resolutionUnits();
        pixelSize = definition->resolutionMMPerPixel();
    }
    const KxGeVector2d size = imageSize(false);
    const KxGeVector2d drawingSize(m_u.length() * size.x, m_v.length() * size.y);
    const int32_t userScale = rasterUserScale(self()->database());
    if (resolutionUnits == KxDbRasterImageDef::kNone || userScale == 0) return drawingSize;
    const std::optional<double> factor = millimetresPerUnit(userScale);
    if (!factor) return drawingSize;
    // Drawing length per pixel over millimetres per pixel gives drawing units per millimetre, and
    // the factor turns that into user units. A step of 0.5 at 0.25 mm per pixel, with a user unit
    // of 10 mm, gives 0.5 / 0.25 * 10 = 20.
    return {m_u.length() / pixelSize.x * *factor, m_v.length() / pixelSize.y * *factor};
}

Ozra::ErrorStatus DefaultRasterImageImp::setClipBoundaryToWholeImage(KxGeVector2d& size) {
    self()->assertWriteEnabled();
    // The argument works both ways. With a side below 1 it is overwritten with the current image
    // size and m_size is left alone; otherwise it becomes the stored size.
    if (size.x < 1 || size.y < 1) {
        size = imageSize(false);
    } else {
        m_size = size;
    }
    // Pixel centres lie on whole numbers, so the outer edge is half a pixel further out. An image
    // of 640 by 480 gets a boundary from (-0.5, -0.5) to (639.5, 479.5).
    m_clipBoundary.setRectangle({-kHalfPixel, -kHalfPixel},
                                {size.x - kHalfPixel, size.y - kHalfPixel});
    m_clipping = false;
    return Ozra::eOk;
}

namespace {

bool isRectangle(const KxGePoint2dArray& points) {
    if (points.length() != kRectanglePoints) return false;
    KxGeVector2d edges[kRectanglePoints - 1];
    for (int index = 0; index + 1 < kRectanglePoints; ++index) {
        edges[index] = points[index + 1] - points[index];
        // An edge of no length has no direction to test for a right angle, so repeated
        // neighbouring points are refused here. Whether the outline closes is left to setBoundary.
        if (edges[index].isZeroLength()) return false;
    }
    return edges[0].isPerpendicularTo(edges[1]) && edges[2].isPerpendicularTo(edges[3]);
}

}  // namespace

Ozra::ErrorStatus DefaultRasterImageImp::setClipBoundary(ClipBoundaryType type,
                                                         const KxGePoint2dArray& points) {
    self()->assertWriteEnabled();
    if (type == kClipRectangle && !isRectangle(points)) return Ozra::eInvalidInput;
    const Ozra::ErrorStatus status = m_clipBoundary.setBoundary(points);
    if (status != Ozra::eOk) return status;
    // This must follow setBoundary, which marks the list as a polygon, and setType judges the
    // points now stored. A list refused above changes neither the boundary nor the clipping flag.
    m_clipBoundary.setType(type);
    m_clipping = true;
    return Ozra::eOk;
}

const KxGePoint2dArray& DefaultRasterImageImp::clipBoundary() const {
    self()->assertReadEnabled();
    return m_clipBoundary;
}

ClipBoundaryType DefaultRasterImageImp::clipBoundaryType() const {
    self()->assertReadEnabled();
    return m_clipBoundary.type();
}

bool DefaultRasterImageImp::isClipped() const {
    self()->assertReadEnabled();
    return m_clipping;
}

Ozra::ErrorStatus DefaultRasterImageImp::getPixelToModelTransform(KxGeMatrix3d& transform) const {
    self()->assertReadEnabled();
    const KxGeVector2d size = imageSize(false);
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    getOrientation(origin, u, v);
    const KxGeVector3d normal = u.normal().crossProduct(v.normal()).normal();
    // Pixel rows run down while v points up, so the pixel corner (-0.5, -0.5) goes to origin + v
    // and the y axis to -v. In an image 300 pixels high, (-0.5, 299.5) lands on the origin.
    // Flipping one axis while the normal stays u cross v makes this a mirroring transform.
    transform.setToAlignCoordSys({-kHalfPixel, -kHalfPixel, 0}, {size.x, 0, 0}, {0, size.y, 0},
                                 KxGeVector3d::kZAxis, origin + v, u, -v, normal);
    return Ozra::eOk;
}

Ozra::ErrorStatus DefaultRasterImageImp::getVertices(KxGePoint3dArray& vertices) const {
    self()->assertReadEnabled();
    // The clip outline counts only when a boundary is in force and the display option for clipping
    // is on; otherwise the full frame is given. Points are appended, so whatever the caller's
    // array already holds stays in front.
    if (m_clipping && isSetDisplayOpt(KxDbRasterImage::kImageClip)) {
        KxGeMatrix3d toModel;
        const Ozra::ErrorStatus status = getPixelToModelTransform(toModel);
        if (status != Ozra::eOk) return status;
        for (const KxGePoint2d& point : m_clipBoundary.points())
            vertices.append(KxGePoint3d(point.x, point.y, 0).transformBy(toModel));
        return Ozra::eOk;
    }
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    getOrientation(origin, u, v);
    // The frame repeats its first corner at the end, as the clip outline does, so callers get a
    // closed loop in both cases.
    vertices.append(origin);
    vertices.append(origin + v);
    vertices.append(origin + u + v);
    vertices.append(origin + u);
    vertices.append(origin);
    return Ozra::eOk;
}

Ozra::ErrorStatus DefaultRasterImageImp::getGeomExtents(KxDbExtents& extents) const {
    KxGePoint3dArray vertices;
    const Ozra::ErrorStatus status = getVertices(vertices);
    if (status != Ozra::eOk) return status;
    // The points are added to the extents passed in, which therefore keep what they covered
    // before. A clipped image adds just its clip outline.
    for (const KxGePoint3d& vertex : vertices) extents.addPoint(vertex);
    return Ozra::eOk;
}

Ozra::ErrorStatus DefaultRasterImageImp::transformBy(const KxGeMatrix3d& transform) {
    // A singular matrix could flatten u and v into empty or parallel vectors, which setOrientation
    // refuses too.
    if (transform.isSingular()) return Ozra::eInvalidInput;
    self()->assertWriteEnabled();
    // The clip boundary needs no change: it is in pixel coordinates, and getPixelToModelTransform
    // picks up the new origin and axes.
    m_origin.transformBy(transform);
    m_u.transformBy(transform);
    m_v.transformBy(transform);
    return Ozra::eOk;
}

void DefaultRasterImageImp::setDisplayOpt(KxDbRasterImage::ImageDisplayOpt option, bool on) {
    self()->assertWriteEnabled();
    uint16_t& options = m_displayOptions;
    // The option is a bit mask, so the other options keep their state. Switching off 4 in a value
    // of 5 leaves 1.
    options = on ? options | option : options & ~option;
}

bool DefaultRasterImageImp::isSetDisplayOpt(KxDbRasterImage::ImageDisplayOpt option) const {
    self()->assertReadEnabled();
    return (m_displayOptions & option) != 0;
}

Ozra::ErrorStatus DefaultRasterImageImp::setBrightness(int8_t value) {
    if (!isAdjustment(value)) return Ozra::eInvalidInput;
    self()->assertWriteEnabled();
    m_brightness = value;
    return Ozra::eOk;
}

int8_t DefaultRasterImageImp::brightness() const {
    self()->assertReadEnabled();
    return m_brightness;
}

Ozra::ErrorStatus DefaultRasterImageImp::setContrast(int8_t value) {
    if (!isAdjustment(value)) return Ozra::eInvalidInput;
    self()->assertWriteEnabled();
    m_contrast = value;
    return Ozra::eOk;
}

int8_t DefaultRasterImageImp::contrast() const {
    self()->assertReadEnabled();
    return m_contrast;
}

Ozra::ErrorStatus DefaultRasterImageImp::setFade(int8_t value) {
    if (!isAdjustment(value)) return Ozra::eInvalidInput;
    self()->assertWriteEnabled();
    m_fade = value;
    return Ozra::eOk;
}

int8_t DefaultRasterImageImp::fade() const {
    self()->assertReadEnabled();
    return m_fade;
}

Ozra::ErrorStatus KxDbRasterImage::dwgOutFields(KxDbDwgFiler* filer) const {
    assertReadEnabled();
    KxDbImage::dwgOutFields(filer);
    return fieldsOf(this).dwgOutFields(filer);
}

namespace {

/// Links a cloned image's reactor to its translated definition.
void attachReactorToDefinition(KxDbObjectId definitionId, KxDbObjectId reactorId) {
    // The switch is shared by the whole reactor class and stays off while the definition is opened
    // for write and given its reactor. It must come back on even when the definition cannot be
    // opened, hence no early return.
    KxDbRasterImageDefReactor::setEnable(false);
    KxDbOpened<KxDbRasterImageDef> definition(definitionId, KxDb::kForWrite);
    if (definition) definition->addPersistentReactor(reactorId);
    KxDbRasterImageDefReactor::setEnable(true);
}

}  // namespace

Ozra::ErrorStatus KxDbRasterImage::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    KxDbImage::dwgInFields(filer);
    DefaultRasterImageImp& fields = fieldsOf(this);
    const Ozra::ErrorStatus status = fields.dwgInFields(filer);
    if (status != Ozra::eOk) return status;
    // The ids must have been read by now, as they name the two objects to link.
    if (filer->filerType() == KxDb::kFilerIdTranslate)
        attachReactorToDefinition(fields.m_imageDefId, fields.m_reactorId);
    // The writer files the boundary inside its own dwgOutFields, but it is read here, after the
    // linking. The sequence of fields, boundary and extra data has to stay the same on both sides.
    fields.m_clipBoundary.dwgInFields(filer);
    // Extra data goes only to filers other than the file one. dwgOutFields has the same condition,
    // and the two must change together, or reading would lose its place.
    if (filer->filerType() != KxDb::kFilerFile) fields.subDwgInFields(filer);
    // This comes last because it compares the size just read and may replace the boundary just
    // read. Done earlier, its reset would be overwritten by the filed boundary.
    fields.takeDefinitionSize();
    return filer->filerStatus();
}

void DefaultRasterImageImp::takeDefinitionSize() {
    KxGeVector2d size;
    {
        const KxDbOpened<KxDbRasterImageDef> definition(m_imageDefId, KxDb::kForRead);
        if (!definition) return;
        size = definition->size();
    }
    // A definition with a side below one pixel has no usable size, so the filed size and boundary
    // stand.
    if (size.x < 1 || size.y < 1) return;
    // The filed boundary survives only if the sizes agree. A 640 by 480 entity that meets an 800
    // by 600 definition gets the outline (-0.5, -0.5) to (799.5, 599.5) with clipping off.
    if (size != m_size) setClipBoundaryToWholeImage(size);
    m_size = size;
}

Ozra::ErrorStatus KxDbRasterImage::dxfOutFields(KxDbDxfFiler* filer) const {
    assertReadEnabled();
    const Ozra::ErrorStatus base = KxDbImage::dxfOutFields(filer);
    if (base != Ozra::eOk) return base;
    return fieldsOf(this).dxfOutFields(filer);
}

Ozra::ErrorStatus KxDbRasterImage::dxfInFields(KxDbDxfFiler* filer) {
    DefaultRasterImageImp& fields = fieldsOf(this);
    // These stand in for the u and v groups if the file does not carry them, giving an image of
    // one drawing unit per pixel.
    fields.m_u = KxGeVector3d::kXAxis;
    fields.m_v = KxGeVector3d::kYAxis;
    assertWriteEnabled();
    if (KxDbImage::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass))
        return filer->filerStatus();
    return fields.dxfInFields(filer);
}

Ozra::ErrorStatus DefaultRasterImageImp::dwgOutFields(KxDbDwgFiler* filer) const {
    // The order of these writes is the file format: dwgInFields must read the same types in the
    // same sequence, with the version first so that it can stop before touching a field.
    filer->writeInt32(kClassVersion);
    filer->writePoint3d(m_origin);
    filer->writeVector3d(m_u);
    filer->writeVector3d(m_v);
    filer->writeVector2d(m_size);
    // The definition is filed as a reference, whereas the reactor below is filed as owned by this
    // entity.
    filer->writeHardPointerId(m_imageDefId);
    filer->writeUInt16(m_displayOptions);
    filer->writeBoolean(m_clipping);
    filer->writeChar(m_brightness);
    filer->writeChar(m_contrast);
    filer->writeChar(m_fade);
    filer->writeHardOwnershipId(m_reactorId);
    m_clipBoundary.dwgOutFields(filer);
    if (filer->filerType() != KxDb::kFilerFile) subDwgOutFields(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus DefaultRasterImageImp::dwgInFields(KxDbDwgFiler* filer) {
    if (readClassVersion(filer, kClassVersion) != Ozra::eOk) return Ozra::eUnreadableObject;
    KxDbHardPointerId definition;
    KxDbHardOwnershipId reactor;
    // The filer reads into a plain char, a type distinct from int8_t, so the three adjustments
    // pass through this variable.
    char value = 0;
    filer->readPoint3d(&m_origin);
    filer->readVector3d(&m_u);
    filer->readVector3d(&m_v);
    filer->readVector2d(&m_size);
    filer->readHardPointerId(&definition);
    filer->readUInt16(&m_displayOptions);
    filer->readBoolean(&m_clipping);
    filer->readChar(&value);
    m_brightness = value;
    filer->readChar(&value);
    m_contrast = value;
    filer->readChar(&value);
    m_fade = value;
    filer->readHardOwnershipId(&reactor);
    m_imageDefId = definition;
    m_reactorId = reactor;
    return filer->filerStatus();
}

Ozra::ErrorStatus DefaultRasterImageImp::dxfOutFields(KxDbDxfFiler* filer) const {
    // The reader looks for this marker through atSubclassData before it takes any of the groups
    // below.
    filer->writeString(KxDb::kDxfSubclass, kSubclass);
    filer->writeInt32(kVersionGroup, kClassVersion);
    filer->writePoint3d(kOriginGroup, m_origin);
    filer->writeVector3d(kUGroup, m_u);
    filer->writeVector3d(kVGroup, m_v);
    filer->writeVector2d(kSizeGroup, m_size);
    filer->writeObjectId(kDefinitionGroup, m_imageDefId);
    filer->writeInt16(kDisplayGroup, static_cast<int16_t>(m_displayOptions));
    filer->writeBoolean(kClippingGroup, m_clipping);
    filer->writeUInt8(kBrightnessGroup, static_cast<uint8_t>(m_brightness));
    filer->writeUInt8(kContrastGroup, static_cast<uint8_t>(m_contrast));
    filer->writeUInt8(kFadeGroup, static_cast<uint8_t>(m_fade));
    filer->writeObjectId(kReactorGroup, m_reactorId);
    // The boundary opens with its type group, which is the group that makes dxfInFields hand over
    // to the boundary's own reader.
    return m_clipBoundary.dxfOutFields(filer);
}

Ozra::ErrorStatus DefaultRasterImageImp::dxfInFields(KxDbDxfFiler* filer) {
    resbuf group;
    bool more = true;
    for (;;) {
        const Ozra::ErrorStatus status = nextOwnGroup(filer, group, more);
        if (status != Ozra::eOk) return status;
        if (!more) break;
        switch (group.code) {
            case kOriginGroup:
                m_origin = group.point3d();
                break;
            case kUGroup:
                m_u = group.vector3d();
                break;
            case kVGroup:
                m_v = group.vector3d();
                break;
            case kSizeGroup:
                m_size.set(group.point3d().x, group.point3d().y);
                break;
            case kDisplayGroup:
                m_displayOptions = static_cast<uint16_t>(group.value.int16);
                break;
            case kClipTypeGroup:
                // The type group is put back because the boundary's reader wants to see it itself.
                // That reader then takes the type, count and point groups and returns the first
                // other group to this loop.
                filer->pushBackItem();
                m_clipBoundary.dxfInFields(filer);
                break;
            case kVersionGroup:
                // A version above the one known here is refused, since its groups might mean
                // something else; an equal or lower one is read on.
                if (group.value.int32 > kClassVersion) return Ozra::eUnreadableObject;
                break;
            case kClippingGroup:
                m_clipping = group.value.int16 != 0;
                break;
            case kBrightnessGroup:
                m_brightness = static_cast<int8_t>(group.value.int16);
                break;
            case kContrastGroup:
                m_contrast = static_cast<int8_t>(group.value.int16);
                break;
            case kFadeGroup:
                m_fade = static_cast<int8_t>(group.value.int16);
                break;
            case kDefinitionGroup:
                m_imageDefId = group.objectId();
                break;
            case kReactorGroup:
                m_reactorId = group.objectId();
                break;
            default:
                // A group that does not belong here ends the reading and is put back, so the next
                // reader starts with it.
                filer->pushBackItem();
                return filer->filerStatus();
        }
    }
    return filer->filerStatus();
}
