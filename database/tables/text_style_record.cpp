/*
 * Implements the text style record: its checked values, its font and its forms in DWG and DXF. The
 * public class passes calls on to the implementation object, where the setters test ranges and
 * keep the font file, the TrueType face and the extended data in step. Neither file format carries
 * the face among the style's own fields, so reading clears it and sets isFontDataPending. The next
 * subClose with write access then takes the face from the extended data or, failing that, works it
 * out from the font file.
 */
#include <algorithm>

#include "database/core/angles.h"
#include "database/core/database_impl.h"
#include "database/core/peek.h"
#include "database/runtime/font_catalog.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/font_table.h"
#include "database/tables/record_definition.h"
#include "database/tables/standard_names.h"
#include "database/tables/table_kinds_impl.h"
#include "database/tables/text_style_record_impl.h"
#include "platform/system/ascii.h"
#include "platform/system/paths.h"

namespace {

constexpr char kClassName[] = "KxDbTextStyleTableRecord";
constexpr char kDefaultFontFile[] = "txt.shx";

constexpr double kMinTextSize = 1e-50;
constexpr double kMinXScale = 0.01;
constexpr double kMaxXScale = 100;
// Angles are kept between 0 and a full turn, so a backward slant of 85 degrees is held as 275.
// Whatever lies between the two limits is refused.
constexpr double kMaxForwardSlant = 1.4835298641951802;  // 85 degrees
constexpr double kMaxBackwardSlant = 4.799655442984406;  // 275 degrees

// Layout of the packed word: pitch and family in the lowest byte, the character set in the next,
// then one bit each for italic and bold. Drawings store this word, so a change here would misread
// existing ones.
constexpr int32_t kByteMask = 0xFF;
constexpr int kCharacterSetShift = 8;
constexpr int32_t kItalicBit = 1 << 24;
constexpr int32_t kBoldBit = 1 << 25;

// DXF group codes, used for both reading and writing. The name and the flags use the common codes
// from KxDb.
enum Group {
    kFileName = 3,
    kBigFontFileName = 4,
    kTextSize = 40,
    kXScale = 41,
    kPriorSize = 42,
    kObliquingAngle = 50,
    kFlagBits = 71,
};

/// The face of an installed TrueType file; a face without a name for any other file.
KxDbStyleFace faceOfFile(std::string_view path) {
    const std::string_view file = platform::fileNameOf(path);
    if (!platform::startsWithNoCase(platform::extensionOf(file), ".ttf")) return {};

    // The catalogue is asked with the bare file name, without its folder. The face name it gives
    // is turned into the English one, the form in which the style keeps it.
    KxFontCatalog& catalog = KxFontCatalog::instance();
    KxDbStyleFace face;
    if (catalog.lookupFontFileEx(file, face.name, face.isBold, face.isItalic, face.characterSet,
                                 face.pitchAndFamily)) {
        face.name = catalog.englishFaceName(face.name);
    }
    return face;
}

}  // namespace

// The masks keep a number above 255 from spilling into its neighbour's bits. Bold with character
// set 238 and pitch 34 gives 0x0200EE22.
int32_t KxDbStyleFace::packed() const {
    return (pitchAndFamily & kByteMask) | (characterSet & kByteMask) << kCharacterSetShift |
           (isItalic ? kItalicBit : 0) | (isBold ? kBoldBit : 0);
}

// Reverses packed(). The name is left as it is, because it is stored in an item of its own.
void KxDbStyleFace::unpack(int32_t word) {
    pitchAndFamily = word & kByteMask;
    characterSet = word >> kCharacterSetShift & kByteMask;
    isItalic = (word & kItalicBit) != 0;
    isBold = (word & kBoldBit) != 0;
}

KXDB_DEFINE_RECORD(KxDbTextStyleTableRecord, KxDbImpTextStyleTableRecord, KxDbSymbolTableRecord,
                   "STYLE");

KXDB_DEFINE_FIELD(KxDbTextStyleTableRecord, bool, isShapeFile, setIsShapeFile)
KXDB_DEFINE_FIELD(KxDbTextStyleTableRecord, bool, isVertical, setIsVertical)
KXDB_DEFINE_FIELD(KxDbTextStyleTableRecord, std::uint8_t, flagBits, setFlagBits)
KXDB_DEFINE_TEXT_GETTERS(KxDbTextStyleTableRecord, fileName, fileName)
KXDB_DEFINE_TEXT_GETTERS(KxDbTextStyleTableRecord, bigFontFileName, bigFontFileName)

double KxDbTextStyleTableRecord::textSize() const {
    return imp()->textSize;
}

Ozra::ErrorStatus KxDbTextStyleTableRecord::setTextSize(double size) {
    return imp()->setTextSize(size);
}

double KxDbTextStyleTableRecord::xScale() const {
    return imp()->xScale;
}

Ozra::ErrorStatus KxDbTextStyleTableRecord::setXScale(double scale) {
    return imp()->setXScale(scale);
}

double KxDbTextStyleTableRecord::obliquingAngle() const {
    return imp()->obliquingAngle;
}

Ozra::ErrorStatus KxDbTextStyleTableRecord::setObliquingAngle(double angle) {
    return imp()->setObliquingAngle(angle);
}

double KxDbTextStyleTableRecord::priorSize() const {
    return imp()->priorSize;
}

Ozra::ErrorStatus KxDbTextStyleTableRecord::setPriorSize(double size) {
    return imp()->setPriorSize(size);
}

Ozra::ErrorStatus KxDbTextStyleTableRecord::setFileName(const char* name) {
    return imp()->setFileName(name);
}

// Unlike the main font file, the big font has no bearing on the face, so the extended data is left
// alone.
Ozra::ErrorStatus KxDbTextStyleTableRecord::setBigFontFileName(const char* name) {
    imp()->change(imp()->bigFontFileName, name ? name : "");
    return Ozra::eOk;
}

// Hands out the local name of the face, while the style keeps the English one; setFont turns it
// back. The numbers are set before the string is created, so they are filled in whatever status
// that returns.
Ozra::ErrorStatus KxDbTextStyleTableRecord::font(char*& typeface, bool& bold, bool& italic,
                                                 int& characterSet, int& pitchAndFamily) const {
    const KxDbStyleFace& face = imp()->face;
    bold = face.isBold;
    italic = face.isItalic;
    characterSet = face.characterSet;
    pitchAndFamily = face.pitchAndFamily;
    if (face.name.empty()) return newString("", typeface);
    return newString(KxFontCatalog::instance().localFaceName(face.name).c_str(), typeface);
}

// A null typeface counts as an empty name, which removes the face but keeps the font file.
Ozra::ErrorStatus KxDbTextStyleTableRecord::setFont(const char* typeface, bool bold, bool italic,
                                                    int characterSet, int pitchAndFamily) {
    return imp()->setFont({typeface ? typeface : "", bold, italic, characterSet, pitchAndFamily});
}

// Values ----------------------------------------------------------------------------------------

int KxDbImpTextStyleTableRecord::styleFlags() const {
    // Yields just the two bits that belong to the style, 4 for a vertical one and 5 if it is a
    // shape file as well. The external reference bits of the same group are handled separately.
    return (isShapeFile ? kShapeFileFlag : 0) | (isVertical ? kVerticalFlag : 0);
}

void KxDbImpTextStyleTableRecord::setStyleFlags(int flags) {
    isShapeFile = (flags & kShapeFileFlag) != 0;
    isVertical = (flags & kVerticalFlag) != 0;
}

// Write access is asserted even when the value is refused. A refused value leaves the field
// unchanged. Callers state the condition that must hold, not the one that must not, so that NaN
// fails in a check such as that of setXScale.
Ozra::ErrorStatus KxDbImpTextStyleTableRecord::changeIf(bool isValid, double& field, double value) {
    assertWriteEnabled();
    if (!isValid) return Ozra::eInvalidInput;
    field = value;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::setTextSize(double size) {
    // Zero is a value of its own and passes although it lies below the minimum.
    return changeIf(size == 0 || size >= kMinTextSize, textSize, size);
}

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::setXScale(double scale) {
    return changeIf(scale >= kMinXScale && scale <= kMaxXScale, xScale, scale);
}

// Tests and stores the reduced angle. -10 degrees becomes 350 and passes, while -86 becomes 274,
// just short of 275, and is refused.
Ozra::ErrorStatus KxDbImpTextStyleTableRecord::setObliquingAngle(double angle) {
    const double reduced = kxdbNormalizeAngle(angle);
    return changeIf(reduced <= kMaxForwardSlant || reduced >= kMaxBackwardSlant, obliquingAngle,
                    reduced);
}

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::setPriorSize(double size) {
    return changeIf(size > 0, priorSize, size);
}

// A shape file collects the external references that need it: each new id is added once and
// earlier ones stay. A null id empties the whole list.
Ozra::ErrorStatus KxDbImpTextStyleTableRecord::setXrefBlockId(KxDbObjectId id) {
    KxDbImpSymbolTableRecord::setXrefBlockId(id);
    if (!isShapeFile) return Ozra::eOk;

    if (!id) {
        m_dependencies.clear();
    } else if (std::ranges::find(m_dependencies, id) == m_dependencies.end()) {
        m_dependencies.push_back(id);
    }
    return Ozra::eOk;
}

// The font --------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::setFileName(const char* name) {
    // The name is copied into a new string before the change, so the caller may pass the style's
    // own fileName, as subClose does. The face is worked out from the new name and therefore has
    // to come after it.
    change(fileName, std::string(name ? name : ""));
    face = faceOfFile(fileName);
    storeFaceInXData();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::setFont(KxDbStyleFace newFace) {
    change(face, newFace);
    if (!face.name.empty()) {
        KxFontCatalog& catalog = KxFontCatalog::instance();
        // The name may be a local one, so it is translated before the file is looked up and before
        // the face is stored. If no file is found, fileName keeps its value.
        face.name = catalog.englishFaceName(face.name);
        catalog.findFontFile(face.name, face.isBold, face.isItalic, fileName);
    }
    storeFaceInXData();
    return Ozra::eOk;
}

void KxDbImpTextStyleTableRecord::storeFaceInXData() {
    // The face is now settled, so subClose must not replace it with an older one.
    isFontDataPending = false;

    KxDbResBufBuilder items;
    items.append(KxDb::kDxfXDataApplication).setText(KxDb::kOwnApplicationName);
    if (!face.name.empty()) {
        items.append(KxDb::kDxfXDataText).setText(face.name);
        items.append(KxDb::kDxfXDataInt32).value.int32 = face.packed();
    }
    // A shape font without extended data gets none. Where there is some already, the list is still
    // set, holding the application name but no face.
    if (!face.name.empty() || extendedData()) setXData(items.head());
}

// No result means that there is no data at all, which sends subClose to the font file. Data
// without a face gives a face with an empty name, and subClose accepts that as the answer.
std::optional<KxDbStyleFace> KxDbImpTextStyleTableRecord::faceInXData() const {
    const KxDbResBufChain items(xData(KxDb::kOwnApplicationName));
    if (!items) return std::nullopt;

    KxDbStyleFace stored;
    for (const resbuf* item = items.get(); item; item = item->next) {
        if (item->code == KxDb::kDxfXDataText) stored.name = item->text();
        if (item->code == KxDb::kDxfXDataInt32) stored.unpack(item->value.int32);
    }
    return stored;
}

// Life cycle ------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::checkNewName(const std::string& name) const {
    // A shape file has an empty name, which the usual check is not asked about.
    return isShapeFile ? Ozra::eOk : KxDbImpSymbolTableRecord::checkNewName(name);
}

// The current text style and the first record of the table count as needed.
bool KxDbImpTextStyleTableRecord::isNeededBy(const KxDbDatabase& drawing) const {
    return drawing.textstyle() == objectId() || tableIndex() == 0;
}

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::subClose() {
    // The order of the two conditions matters: a style open only for reading stops at the first,
    // so the flag stays set for a later close with write access. The exchange clears the flag, so
    // the work is done once.
    if (isWriteEnabled() && std::exchange(isFontDataPending, false)) {
        if (const auto stored = faceInXData()) {
            face = *stored;
        } else {
            // Goes through the setter so that the face found is also written to the extended data.
            setFileName(fileName.c_str());
        }
    }
    return KxDbImpSymbolTableRecord::subClose();
}

// Drawing files ---------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;

    // The sequence must match the write call in dwgOutFields, since the values carry no labels.
    filer->read(isShapeFile, isVertical, textSize, xScale, obliquingAngle, flagBits, priorSize,
                fileName, bigFontFileName);
    // A style with just a big font still needs a main font, so it gets the default one.
    if (fileName.empty() && !bigFontFileName.empty()) fileName = kDefaultFontFile;
    face = {};
    isFontDataPending = true;
    // Has to follow the fields above, because it depends on isShapeFile.
    dwgInDependencies(filer);
    return filer->filerStatus();
}

// Only a filer of the memory state carries the list, as a count followed by the ids. From any
// other the list is rebuilt with at most one entry, the style's own external reference block.
void KxDbImpTextStyleTableRecord::dwgInDependencies(KxDbDwgFiler* filer) {
    m_dependencies.clear();
    if (kxdbFilesMemoryState(filer)) {
        m_dependencies.resize(filer->readCount<int32_t>());
        for (KxDbObjectId& id : m_dependencies) filer->readSoftPointer(id);
    } else if (isShapeFile && xrefBlockId()) {
        m_dependencies.push_back(xrefBlockId());
    }
}

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;
    // A purge filer gets references instead of values: after the base class has written its part,
    // the fonts in use are added and the rest is left out.
    if (filer->filerType() == KxDb::kFilerPurge) {
        dwgOutLoadedFonts(filer);
        return filer->filerStatus();
    }

    filer->write(isShapeFile, isVertical, textSize, xScale, obliquingAngle, flagBits, priorSize,
                 fontFileToSave(), bigFontFileName);
    if (kxdbFilesMemoryState(filer)) {
        filer->write(static_cast<int32_t>(m_dependencies.size()));
        for (const KxDbObjectId id : m_dependencies) filer->writeSoftPointer(id);
    }
    return filer->filerStatus();
}

// A face that is not installed here keeps the file name that it came with.
std::string KxDbImpTextStyleTableRecord::fontFileToSave() const {
    std::string file = fileName;
    if (!face.name.empty()) {
        KxFontCatalog::instance().findFontFile(face.name, face.isBold, face.isItalic, file);
    }
    return file;
}

// Writes a hard pointer to each font record that this style names. Without a drawing or a font
// table there is nothing to write.
void KxDbImpTextStyleTableRecord::dwgOutLoadedFonts(KxDbDwgFiler* filer) const {
    if (!database()) return;
    const auto* fonts = kxdbPeek<KxDbFontTable>(databaseImp()->header().fontTableId());
    if (!fonts) return;

    for (const KxDbObjectId id : fonts->imp()->records()) {
        const std::string font = KxDbSymbolNameIndex::recordName(id);
        // The test for an empty name matters because bigFontFileName is often empty, and a font
        // without a name would then count as used.
        if (id.isErased() || font.empty()) continue;
        if (font == fileName || font == bigFontFileName) filer->writeHardPointer(id);
    }
}

// DXF -------------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    face = {};
    isFontDataPending = true;
    const auto readGroup = [&](const resbuf& group) { dxfInGroup(group); };
    // The closing check needs the name and the flags together, and these come in separate groups,
    // so it cannot be made in dxfInGroup. Name "A" with flags 1 is a shape file with a name and
    // gives eInvalidTextStyle.
    return dxfInGroups(filer, kClassName, readGroup, [&] {
        if (isShapeFile && !storedName().empty()) {
            filer->setError(Ozra::eInvalidTextStyle, kxdbString(KxDbTableMessage::kNamedShapeFile));
        } else if (!isShapeFile && !validSymbolName(storedName().c_str(), isDependent())) {
            filer->setError(Ozra::eInvalidSymbolTableName,
                            kxdbString(KxDbTableMessage::kBadStyleName), storedName().c_str());
        }
    });
}

// Fills the fields directly. Going through setFileName would rewrite the extended data and clear
// isFontDataPending in the middle of reading.
void KxDbImpTextStyleTableRecord::dxfInGroup(const resbuf& group) {
    switch (group.code) {
        case KxDb::kDxfName:
            storeName(kxdbUpperCaseName(group.text()));
            break;
        case kFileName:
            fileName = group.text();
            break;
        case kBigFontFileName:
            bigFontFileName = group.text();
            break;
        case kTextSize:
            textSize = group.value.real;
            break;
        case kXScale:
            xScale = group.value.real;
            break;
        case kPriorSize:
            priorSize = group.value.real;
            break;
        case kObliquingAngle:
            // Brings the angle into the range that the setter keeps, so -10 degrees from a file is
            // held as 350.
            obliquingAngle = kxdbNormalizeAngle(group.value.real);
            break;
        case kFlagBits:
            flagBits = static_cast<uint8_t>(group.value.int16);
            break;
        case KxDb::kDxfFlags:
            // One number holds two sets of bits; each of these calls picks out its own.
            dxfInXrefFlags(group.value.int16);
            setStyleFlags(group.value.int16);
            break;
    }
}

Ozra::ErrorStatus KxDbImpTextStyleTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    if (isForeignInFile(filer)) return Ozra::eXRefDependent;
    // A shape file goes out with an empty name, which is what dxfInFields demands when it reads
    // the style back. For other styles the null pointer leaves the name to dxfOutHead.
    const auto status = dxfOutHead(filer, kClassName, styleFlags(), isShapeFile ? "" : nullptr);
    if (status != Ozra::eOk) return status;

    // The tests compare the written groups in sequence, so a change of order here must be made
    // there too.
    filer->write(kTextSize, textSize);
    filer->write(kXScale, xScale);
    filer->write(kObliquingAngle, obliquingAngle);
    filer->write(kFlagBits, int32_t{flagBits});
    filer->write(kPriorSize, priorSize);
    filer->write(kFileName, kxdbCutForDxf(fileName));
    filer->write(kBigFontFileName, kxdbCutForDxf(bigFontFileName));
    return filer->filerStatus();
}
