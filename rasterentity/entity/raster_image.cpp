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

RasterImageImp::Factory RasterImageImp::mpCreateInstance = createDefaultImp;

KXRX_DEFINE_CLASS(KxDbRasterImage, KxDbImage, .create = kxrxNew<KxDbRasterImage>,
                  .dxfName = "IMAGE", .appName = kRasterAppName, .flags = kProxyFlags);

namespace {

DefaultRasterImageImp& fieldsOf(const KxDbRasterImage* image) {
    return *static_cast<DefaultRasterImageImp*>(image->implementation());
}

}  // namespace

KxDbRasterImage::KxDbRasterImage() : m_imp(RasterImageImp::mpCreateInstance(this)) {}

KxDbRasterImage::~KxDbRasterImage() = default;

Ozra::ErrorStatus KxDbRasterImage::setImageDefId(KxDbObjectId id) {
    assertWriteEnabled();
    DefaultRasterImageImp& fields = fieldsOf(this);
    fields.imageDefId = id;
    KxGeVector2d size = imageSize(false);
    if (size == fields.size) return Ozra::eOk;
    fields.size = size;
    KxGeVector2d zero;
    return setClipBoundaryToWholeImage(zero);
}

KxDbObjectId KxDbRasterImage::imageDefId() const {
    assertReadEnabled();
    return fieldsOf(this).imageDefId;
}

void KxDbRasterImage::setReactorId(KxDbObjectId id) {
    assertWriteEnabled();
    fieldsOf(this).reactorId = id;
}

KxDbObjectId KxDbRasterImage::reactorId() const {
    assertReadEnabled();
    return fieldsOf(this).reactorId;
}

bool KxDbRasterImage::setOrientation(const KxGePoint3d& origin, const KxGeVector3d& u,
                                     const KxGeVector3d& v) {
    const KxGeVector2d size = imageSize(false);
    if (u.isZeroLength() || v.isZeroLength()) return false;
    if (size.x < 1 || size.y < 1) return false;
    if (u.isParallelTo(v)) return false;
    assertWriteEnabled();
    DefaultRasterImageImp& fields = fieldsOf(this);
    fields.origin = origin;
    fields.u = u / size.x;
    fields.v = v / size.y;
    return true;
}

void KxDbRasterImage::getOrientation(KxGePoint3d& origin, KxGeVector3d& u, KxGeVector3d& v) const {
    assertReadEnabled();
    const DefaultRasterImageImp& fields = fieldsOf(this);
    const KxGeVector2d size = imageSize(false);
    origin = fields.origin;
    u = fields.u * size.x;
    v = fields.v * size.y;
}

KxGeVector2d KxDbRasterImage::imageSize(bool cached) const {
    assertReadEnabled();
    const KxGeVector2d stored = fieldsOf(this).size;
    if (cached) return stored;
    const KxDbOpened<KxDbRasterImageDef> definition(fieldsOf(this).imageDefId, KxDb::kForRead);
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

KxGeVector2d KxDbRasterImage::scale() const {
    assertReadEnabled();
    const DefaultRasterImageImp& fields = fieldsOf(this);
    KxDbRasterImageDef::Units resolutionUnits = KxDbRasterImageDef::kNone;
    KxGeVector2d pixelSize;
    {
        const KxDbOpened<KxDbRasterImageDef> definition(fields.imageDefId, KxDb::kForRead);
        if (!definition) return {};
        resolutionUnits = definition->resolutionUnits();
        pixelSize = definition->resolutionMMPerPixel();
    }
    const KxGeVector2d size = imageSize(false);
    const KxGeVector2d drawingSize(fields.u.length() * size.x, fields.v.length() * size.y);
    const int32_t userScale = rasterUserScale(database());
    if (resolutionUnits == KxDbRasterImageDef::kNone || userScale == 0) return drawingSize;
    const std::optional<double> factor = millimetresPerUnit(userScale);
    if (!factor) return drawingSize;
    return {fields.u.length() / pixelSize.x * *factor, fields.v.length() / pixelSize.y * *factor};
}

Ozra::ErrorStatus KxDbRasterImage::setClipBoundaryToWholeImage(KxGeVector2d& size) {
    assertWriteEnabled();
    DefaultRasterImageImp& fields = fieldsOf(this);
    if (size.x < 1 || size.y < 1) {
        size = imageSize(false);
    } else {
        fields.size = size;
    }
    fields.clipBoundary.setRectangle({-kHalfPixel, -kHalfPixel},
                                     {size.x - kHalfPixel, size.y - kHalfPixel});
    fields.clipping = false;
    return Ozra::eOk;
}

namespace {

bool isRectangle(const KxGePoint2dArray& points) {
    if (points.length() != kRectanglePoints) return false;
    KxGeVector2d edges[kRectanglePoints - 1];
    for (int index = 0; index + 1 < kRectanglePoints; ++index) {
        edges[index] = points[index + 1] - points[index];
        if (edges[index].isZeroLength()) return false;
    }
    return edges[0].isPerpendicularTo(edges[1]) && edges[2].isPerpendicularTo(edges[3]);
}

}  // namespace

Ozra::ErrorStatus KxDbRasterImage::setClipBoundary(ClipBoundaryType type,
                                                   const KxGePoint2dArray& points) {
    assertWriteEnabled();
    if (type == kClipRectangle && !isRectangle(points)) return Ozra::eInvalidInput;
    DefaultRasterImageImp& fields = fieldsOf(this);
    const Ozra::ErrorStatus status = fields.clipBoundary.setBoundary(points);
    if (status != Ozra::eOk) return status;
    fields.clipBoundary.setType(type);
    fields.clipping = true;
    return Ozra::eOk;
}

const KxGePoint2dArray& KxDbRasterImage::clipBoundary() const {
    assertReadEnabled();
    return fieldsOf(this).clipBoundary;
}

ClipBoundaryType KxDbRasterImage::clipBoundaryType() const {
    assertReadEnabled();
    return fieldsOf(this).clipBoundary.type();
}

bool KxDbRasterImage::isClipped() const {
    assertReadEnabled();
    return fieldsOf(this).clipping;
}

Ozra::ErrorStatus KxDbRasterImage::getPixelToModelTransform(KxGeMatrix3d& transform) const {
    assertReadEnabled();
    const KxGeVector2d size = imageSize(false);
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    getOrientation(origin, u, v);
    const KxGeVector3d normal = u.normal().crossProduct(v.normal()).normal();
    transform.setToAlignCoordSys({-kHalfPixel, -kHalfPixel, 0}, {size.x, 0, 0}, {0, size.y, 0},
                                 KxGeVector3d::kZAxis, origin + v, u, -v, normal);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbRasterImage::getVertices(KxGePoint3dArray& vertices) const {
    assertReadEnabled();
    const DefaultRasterImageImp& fields = fieldsOf(this);
    if (fields.clipping && isSetDisplayOpt(kImageClip)) {
        KxGeMatrix3d toModel;
        const Ozra::ErrorStatus status = getPixelToModelTransform(toModel);
        if (status != Ozra::eOk) return status;
        for (const KxGePoint2d& point : fields.clipBoundary.points())
            vertices.append(KxGePoint3d(point.x, point.y, 0).transformBy(toModel));
        return Ozra::eOk;
    }
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    getOrientation(origin, u, v);
    vertices.append(origin);
    vertices.append(origin + v);
    vertices.append(origin + u + v);
    vertices.append(origin + u);
    vertices.append(origin);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbRasterImage::getGeomExtents(KxDbExtents& extents) const {
    KxGePoint3dArray vertices;
    const Ozra::ErrorStatus status = getVertices(vertices);
    if (status != Ozra::eOk) return status;
    for (const KxGePoint3d& vertex : vertices) extents.addPoint(vertex);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbRasterImage::transformBy(const KxGeMatrix3d& transform) {
    if (transform.isSingular()) return Ozra::eInvalidInput;
    assertWriteEnabled();
    DefaultRasterImageImp& fields = fieldsOf(this);
    fields.origin.transformBy(transform);
    fields.u.transformBy(transform);
    fields.v.transformBy(transform);
    return Ozra::eOk;
}

void KxDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool on) {
    assertWriteEnabled();
    uint16_t& options = fieldsOf(this).displayOptions;
    options = on ? options | option : options & ~option;
}

bool KxDbRasterImage::isSetDisplayOpt(ImageDisplayOpt option) const {
    assertReadEnabled();
    return (fieldsOf(this).displayOptions & option) != 0;
}

Ozra::ErrorStatus KxDbRasterImage::setBrightness(int8_t value) {
    if (!isAdjustment(value)) return Ozra::eInvalidInput;
    assertWriteEnabled();
    fieldsOf(this).brightness = value;
    return Ozra::eOk;
}

int8_t KxDbRasterImage::brightness() const {
    assertReadEnabled();
    return fieldsOf(this).brightness;
}

Ozra::ErrorStatus KxDbRasterImage::setContrast(int8_t value) {
    if (!isAdjustment(value)) return Ozra::eInvalidInput;
    assertWriteEnabled();
    fieldsOf(this).contrast = value;
    return Ozra::eOk;
}

int8_t KxDbRasterImage::contrast() const {
    assertReadEnabled();
    return fieldsOf(this).contrast;
}

Ozra::ErrorStatus KxDbRasterImage::setFade(int8_t value) {
    if (!isAdjustment(value)) return Ozra::eInvalidInput;
    assertWriteEnabled();
    fieldsOf(this).fade = value;
    return Ozra::eOk;
}

int8_t KxDbRasterImage::fade() const {
    assertReadEnabled();
    return fieldsOf(this).fade;
}

Ozra::ErrorStatus KxDbRasterImage::dwgOutFields(KxDbDwgFiler* filer) const {
    assertReadEnabled();
    KxDbImage::dwgOutFields(filer);
    return fieldsOf(this).dwgOutFields(filer);
}

namespace {

/// Links a cloned image's reactor to its translated definition.
void attachReactorToDefinition(KxDbObjectId definitionId, KxDbObjectId reactorId) {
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
    if (filer->filerType() == KxDb::kFilerIdTranslate)
        attachReactorToDefinition(fields.imageDefId, fields.reactorId);
    fields.clipBoundary.dwgInFields(filer);
    if (filer->filerType() != KxDb::kFilerFile) fields.subDwgInFields(filer);
    takeDefinitionSize();
    return filer->filerStatus();
}

void KxDbRasterImage::takeDefinitionSize() {
    DefaultRasterImageImp& fields = fieldsOf(this);
    KxGeVector2d size;
    {
        const KxDbOpened<KxDbRasterImageDef> definition(fields.imageDefId, KxDb::kForRead);
        if (!definition) return;
        size = definition->size();
    }
    if (size.x < 1 || size.y < 1) return;
    if (size != fields.size) setClipBoundaryToWholeImage(size);
    fields.size = size;
}

Ozra::ErrorStatus KxDbRasterImage::dxfOutFields(KxDbDxfFiler* filer) const {
    assertReadEnabled();
    const Ozra::ErrorStatus base = KxDbImage::dxfOutFields(filer);
    if (base != Ozra::eOk) return base;
    return fieldsOf(this).dxfOutFields(filer);
}

Ozra::ErrorStatus KxDbRasterImage::dxfInFields(KxDbDxfFiler* filer) {
    DefaultRasterImageImp& fields = fieldsOf(this);
    fields.u = KxGeVector3d::kXAxis;
    fields.v = KxGeVector3d::kYAxis;
    assertWriteEnabled();
    if (KxDbImage::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass))
        return filer->filerStatus();
    return fields.dxfInFields(filer);
}

Ozra::ErrorStatus DefaultRasterImageImp::dwgOutFields(KxDbDwgFiler* filer) const {
    filer->writeInt32(kClassVersion);
    filer->writePoint3d(origin);
    filer->writeVector3d(u);
    filer->writeVector3d(v);
    filer->writeVector2d(size);
    filer->writeHardPointerId(imageDefId);
    filer->writeUInt16(displayOptions);
    filer->writeBoolean(clipping);
    filer->writeChar(brightness);
    filer->writeChar(contrast);
    filer->writeChar(fade);
    filer->writeHardOwnershipId(reactorId);
    clipBoundary.dwgOutFields(filer);
    if (filer->filerType() != KxDb::kFilerFile) subDwgOutFields(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus DefaultRasterImageImp::dwgInFields(KxDbDwgFiler* filer) {
    if (readClassVersion(filer, kClassVersion) != Ozra::eOk) return Ozra::eUnreadableObject;
    KxDbHardPointerId definition;
    KxDbHardOwnershipId reactor;
    char value = 0;
    filer->readPoint3d(&origin);
    filer->readVector3d(&u);
    filer->readVector3d(&v);
    filer->readVector2d(&size);
    filer->readHardPointerId(&definition);
    filer->readUInt16(&displayOptions);
    filer->readBoolean(&clipping);
    filer->readChar(&value);
    brightness = value;
    filer->readChar(&value);
    contrast = value;
    filer->readChar(&value);
    fade = value;
    filer->readHardOwnershipId(&reactor);
    imageDefId = definition;
    reactorId = reactor;
    return filer->filerStatus();
}

Ozra::ErrorStatus DefaultRasterImageImp::dxfOutFields(KxDbDxfFiler* filer) const {
    filer->writeString(KxDb::kDxfSubclass, kSubclass);
    filer->writeInt32(kVersionGroup, kClassVersion);
    filer->writePoint3d(kOriginGroup, origin);
    filer->writeVector3d(kUGroup, u);
    filer->writeVector3d(kVGroup, v);
    filer->writeVector2d(kSizeGroup, size);
    filer->writeObjectId(kDefinitionGroup, imageDefId);
    filer->writeInt16(kDisplayGroup, static_cast<int16_t>(displayOptions));
    filer->writeBoolean(kClippingGroup, clipping);
    filer->writeUInt8(kBrightnessGroup, static_cast<uint8_t>(brightness));
    filer->writeUInt8(kContrastGroup, static_cast<uint8_t>(contrast));
    filer->writeUInt8(kFadeGroup, static_cast<uint8_t>(fade));
    filer->writeObjectId(kReactorGroup, reactorId);
    return clipBoundary.dxfOutFields(filer);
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
                origin = group.point3d();
                break;
            case kUGroup:
                u = group.vector3d();
                break;
            case kVGroup:
                v = group.vector3d();
                break;
            case kSizeGroup:
                size.set(group.point3d().x, group.point3d().y);
                break;
            case kDisplayGroup:
                displayOptions = static_cast<uint16_t>(group.value.int16);
                break;
            case kClipTypeGroup:
                filer->pushBackItem();
                clipBoundary.dxfInFields(filer);
                break;
            case kVersionGroup:
                if (group.value.int32 > kClassVersion) return Ozra::eUnreadableObject;
                break;
            case kClippingGroup:
                clipping = group.value.int16 != 0;
                break;
            case kBrightnessGroup:
                brightness = static_cast<int8_t>(group.value.int16);
                break;
            case kContrastGroup:
                contrast = static_cast<int8_t>(group.value.int16);
                break;
            case kFadeGroup:
                fade = static_cast<int8_t>(group.value.int16);
                break;
            case kDefinitionGroup:
                imageDefId = group.objectId();
                break;
            case kReactorGroup:
                reactorId = group.objectId();
                break;
            default:
                filer->pushBackItem();
                return filer->filerStatus();
        }
    }
    return filer->filerStatus();
}
