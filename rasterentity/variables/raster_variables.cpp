/*
 * Keeps a drawing's settings for raster images (frame, quality and user scale) in one object of
 * the named objects dictionary, and files it to DWG and DXF. The values live in a
 * RasterVariablesRecord that the accessors and the four filing methods share. openRasterVariables
 * finds the object or has addRasterVariables make it, and the caller must close what it gets. The
 * free functions at the end go through readVariable, which opens, reads one value and closes.
 */
#include "rasterentity/include/raster_variables.h"

#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/opened.h"
#include "database/include/resbuf.h"
#include "database/include/rx_class.h"
#include "rasterentity/filing/class_version.h"
#include "rasterentity/filing/dxf_group_loop.h"
#include "rasterentity/include/raster_names.h"

namespace {

constexpr const char* kSubclass = "KxDbRasterVariables";
constexpr int32_t kClassVersion = 0;
constexpr int32_t kInchUnits = 5;
/// Linear unit formats whose distances are in inches.
constexpr short kArchitecturalUnits = 4;
constexpr short kEngineeringUnits = 3;

enum VariablesGroup : int16_t {
    kVersionGroup = 90,
    kFrameGroup = 70,
    kQualityGroup = 71,
    kUserScaleGroup = 72,
};

// Takes the frame settings as one unbroken range from kFrameOff to kFrameBelow, so a new setting
// has to lie between them or move an end.
bool isFrameSetting(int value) {
    return value >= KxDbRasterVariables::kFrameOff && value <= KxDbRasterVariables::kFrameBelow;
}

bool isQuality(int value) {
    return value == KxDbRasterVariables::kQualityDraft ||
           value == KxDbRasterVariables::kQualityHigh;
}

}  // namespace

// The initial values are what a new object holds, and what dxfInFields leaves in place for a group
// that the file does not have.
struct RasterVariablesRecord {
    KxDbRasterVariables* owner;
    int16_t imageFrame = KxDbRasterVariables::kFrameAbove;
    int16_t imageQuality = KxDbRasterVariables::kQualityHigh;
    int32_t userScale = 0;
};

KXRX_DEFINE_CLASS(KxDbRasterVariables, KxDbObject, .create = kxrxNew<KxDbRasterVariables>,
                  .dxfName = "RASTERVARIABLES", .appName = kRasterAppName);

KxDbRasterVariables::KxDbRasterVariables()
    : m_record(std::make_unique<RasterVariablesRecord>(RasterVariablesRecord{this})) {}

// Defined after RasterVariablesRecord because unique_ptr needs the complete type to delete it.
KxDbRasterVariables::~KxDbRasterVariables() = default;

KxDbRasterVariables::FrameSettings KxDbRasterVariables::imageFrame() const {
    assertReadEnabled();
    return static_cast<FrameSettings>(m_record->imageFrame);
}

Ozra::ErrorStatus KxDbRasterVariables::setImageFrame(FrameSettings frame) {
    // A refused value returns before assertWriteEnabled, so it leaves the object untouched.
    if (!isFrameSetting(frame)) return Ozra::eInvalidInput;
    assertWriteEnabled();
    m_record->imageFrame = frame;
    return Ozra::eOk;
}

KxDbRasterVariables::ImageQuality KxDbRasterVariables::imageQuality() const {
    assertReadEnabled();
    return static_cast<ImageQuality>(m_record->imageQuality);
}

Ozra::ErrorStatus KxDbRasterVariables::setImageQuality(ImageQuality quality) {
    if (!isQuality(quality)) return Ozra::eInvalidInput;
    assertWriteEnabled();
    m_record->imageQuality = quality;
    return Ozra::eOk;
}

int32_t KxDbRasterVariables::userScale() const {
    assertReadEnabled();
    // Zero is handed back as it is, before the drawing's units are looked at. With any other
    // value, engineering or architectural units override the stored one: a stored 2 reads as 5
    // when lunits is 4, though the record still holds 2.
    if (m_record->userScale == 0) return 0;
    const KxDbDatabase* drawing = database();
    if (drawing) {
        const short linearUnits = drawing->lunits();
        if (linearUnits == kEngineeringUnits || linearUnits == kArchitecturalUnits)
            return kInchUnits;
    }
    return m_record->userScale;
}

Ozra::ErrorStatus KxDbRasterVariables::setUserScale(int32_t units) {
    assertWriteEnabled();
    m_record->userScale = units;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbRasterVariables::dwgOutFields(KxDbDwgFiler* filer) const {
    assertReadEnabled();
    KxDbObject::dwgOutFields(filer);
    // The order and widths here are the DWG layout: a 32-bit version, then three 16-bit values.
    // dwgInFields must read them in the same order.
    filer->writeInt32(kClassVersion);
    filer->writeInt16(m_record->imageFrame);
    filer->writeInt16(m_record->imageQuality);
    filer->writeInt16(static_cast<int16_t>(m_record->userScale));
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbRasterVariables::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    KxDbObject::dwgInFields(filer);
    if (readClassVersion(filer, kClassVersion) != Ozra::eOk) return Ozra::eUnreadableObject;
    // The filer fills a 16-bit value while the record's field has 32 bits, so the scale passes
    // through a local.
    int16_t userScale = 0;
    filer->readInt16(&m_record->imageFrame);
    filer->readInt16(&m_record->imageQuality);
    filer->readInt16(&userScale);
    m_record->userScale = userScale;
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbRasterVariables::dxfOutFields(KxDbDxfFiler* filer) const {
    assertReadEnabled();
    const Ozra::ErrorStatus base = KxDbObject::dxfOutFields(filer);
    if (base != Ozra::eOk) return base;
    filer->writeString(KxDb::kDxfSubclass, kSubclass);
    filer->writeInt32(kVersionGroup, kClassVersion);
    filer->writeInt16(kFrameGroup, m_record->imageFrame);
    filer->writeInt16(kQualityGroup, m_record->imageQuality);
    filer->writeInt16(kUserScaleGroup, static_cast<int16_t>(m_record->userScale));
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbRasterVariables::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    // Without this class's subclass marker nothing is read, and the filer's own status tells
    // whether that is an error.
    if (KxDbObject::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass))
        return filer->filerStatus();
    resbuf group;
    bool more = true;
    // Groups are taken in whatever order they come. The loop ends when nextOwnGroup has no more,
    // or at a code that is not handled here.
    for (;;) {
        const Ozra::ErrorStatus status = nextOwnGroup(filer, group, more);
        if (status != Ozra::eOk) return status;
        if (!more) break;
        if (group.code == kFrameGroup) {
            m_record->imageFrame = group.value.int16;
        } else if (group.code == kQualityGroup) {
            m_record->imageQuality = group.value.int16;
        } else if (group.code == kUserScaleGroup) {
            m_record->userScale = group.value.int16;
        } else if (group.code == kVersionGroup) {
            // Data of a newer class version is refused; values read before this group stay in the
            // record.
            if (group.value.int32 > kClassVersion) return Ozra::eUnreadableObject;
        } else {
            // The group belongs to some later reader, so it goes back to the filer.
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}

KxDbRasterVariables* KxDbRasterVariables::create() {
    return static_cast<KxDbRasterVariables*>(desc()->create());
}

namespace {

/// Makes the drawing's raster variables, which it has none of yet, and hands them out open for
/// write.
KxDbRasterVariables* addRasterVariables(KxDbDictionary* namedObjects) {
    // openRasterVariables opened the dictionary for read only, and adding an entry needs it open
    // for write.
    if (namedObjects->upgradeOpen() != Ozra::eOk) return nullptr;
    KxDbRasterVariables* variables = KxDbRasterVariables::create();
    if (!variables) return nullptr;
    KxDbObjectId id;
    if (namedObjects->setAt(kRasterVariablesKey, variables, id) != Ozra::eOk) {
        // The dictionary did not take the object, so it is still owned here.
        delete variables;
        return nullptr;
    }
    return variables;
}

}  // namespace

KxDbRasterVariables* KxDbRasterVariables::openRasterVariables(KxDb::OpenMode mode,
                                                              KxDbDatabase* database) {
    if (!database) return nullptr;
    KxDbOpened<KxDbDictionary> namedObjects;
    namedObjects.openWith([&](KxDbDictionary*& dictionary) {
        return database->getNamedObjectsDictionary(dictionary, KxDb::kForRead);
    });
    if (!namedObjects) return nullptr;

    KxDbObject* entry = nullptr;
    const Ozra::ErrorStatus found = namedObjects->getAt(kRasterVariablesKey, entry, mode);
    if (found == Ozra::eOk) {
        KxDbRasterVariables* variables = cast(entry);
        // The key holds an object of another class. It was opened by getAt and must be closed
        // before null is returned.
        if (!variables) entry->close();
        return variables;
    }
    // Only a missing key leads to a new object; other errors, such as an entry that cannot be
    // opened in this mode, give null. A new object comes back open for write whatever the mode, so
    // even a read can add one to the drawing.
    if (found != Ozra::eKeyNotFound) return nullptr;
    return addRasterVariables(namedObjects.get());
}

namespace {

template <class Value, class Read>
Value readVariable(KxDbDatabase* database, Value missing, Read read) {
    KxDbRasterVariables* variables =
        KxDbRasterVariables::openRasterVariables(KxDb::kForRead, database);
    // The fallback stands for no drawing, and for variables that can be neither opened nor made.
    if (!variables) return missing;
    const Value value = read(*variables);
    variables->close();
    return value;
}

}  // namespace

int rasterImageFrame(KxDbDatabase* database) {
    return readVariable(database, -1, [](const KxDbRasterVariables& v) {
        return static_cast<int>(v.imageFrame());
    });
}

int rasterImageQuality(KxDbDatabase* database) {
    return readVariable(database, -1, [](const KxDbRasterVariables& v) {
        return static_cast<int>(v.imageQuality());
    });
}

int32_t rasterUserScale(KxDbDatabase* database) {
    // Goes through userScale, so the rule for inch units applies here too. A result of 0 can mean
    // a stored 0 or no variables.
    return readVariable(database, int32_t{0},
                        [](const KxDbRasterVariables& v) { return v.userScale(); });
}
