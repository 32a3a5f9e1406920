/*
 * Looks up, draws, transforms and files shapes, each kept as a number and the text style of its
 * shape file. The shape engine answers for the style loaded last, so a lookup or a drawing loads
 * the style first. Setting a name and reading DXF both go through findShape, which walks the shape
 * files of the drawing and sets number and style together. DWG filing carries the two directly and
 * needs no lookup.
 */
#include "database/annotation/text/shape_impl.h"

#include "database/core/database_impl.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/style_fonts.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/opened.h"
#include "database/include/text_style_table.h"
#include "database/include/world_draw.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/symbol_name.h"

namespace {

constexpr char kClassName[] = "KxDbShape";
constexpr int kNumberGroup = KxDb::kDxfInt16;

}  // namespace

// The string stays empty when the style belongs to no drawing, there is no context or the file
// does not load. dxfOutFields takes an empty name as the sign to write the number instead.
std::string KxDbImpShape::name() const {
    std::string found;
    const KxDbDatabase* styleDrawing = style.database();
    KxDbLegacyContext* context = styleDrawing ? styleDrawing->imp()->legacyContext() : nullptr;
    // The shape engine names the shape in the style that the context in use has loaded.
    if (context && kxdbLoadTextStyleToDraw(*context, style) > 0) shname(shapeNumber, found);
    return found;
}

// A name that no file has and a shape file that does not load give the same status here; the DXF
// reader tells them apart.
Ozra::ErrorStatus KxDbImpShape::setName(const char* name) {
    recordModified();
    if (!database()) return Ozra::eNotInDatabase;
    if (!databaseImp()->isCurrent()) return Ozra::eNotCurrentDatabase;
    return findName(database(), name) == Search::kFound ? Ozra::eOk : Ozra::eRecordNotInTable;
}

Ozra::ErrorStatus KxDbImpShape::setStyleIndex(KxDbLegacyContext& context, int32_t index) {
    KxDbDatabase* drawing = kxdbLegacyStateOf(context).currentDrawing;
    return change(style, getIdFromIndex(index, KxDb::kTextStyleIndex, drawing));
}

KxDbImpShape::Search KxDbImpShape::findShape(KxDbDatabase* drawing,
                                             const std::function<int()>& numberOf) {
    const KxDbDrawingContext served(drawing);
    Search result = Search::kNotFound;
    // Indexes are tried from 0 up to the first that has no id. A null drawing skips the loop and
    // gives kNotFound.
    for (int32_t index = 0; drawing; ++index) {
        const KxDbObjectId id = getIdFromIndex(index, KxDb::kTextStyleIndex, drawing);
        if (!id) break;
        const auto* record = kxdbPeek<KxDbTextStyleTableRecord>(id);
        if (!record || record->isErased() || !record->isShapeFile()) continue;

        // A file that does not load is remembered but does not end the walk. With the first of
        // three files missing and the shape in the third, the result is kFound; if neither of the
        // others has it, kFileMissing. The load must come before numberOf, which asks the font
        // just loaded.
        if (smioLoadTextStyle(served.context(), index) <= 0) {
            result = Search::kFileMissing;
        } else if (const int number = numberOf()) {
            shapeNumber = int16_t(number);
            style = id;
            return Search::kFound;
        }
    }
    return result;
}

// A null name is searched for as an empty one. The name is cut to the symbol name size and put in
// upper case once, before the walk.
KxDbImpShape::Search KxDbImpShape::findName(KxDbDatabase* drawing, const char* name) {
    std::string wanted = std::string(name ? name : "").substr(0, kSymbolNameBufferSize);
    upperCaseDwgString(wanted);
    return findShape(drawing, [&] { return kxdbShapeNumber(wanted.c_str()); });
}

// The number is stored before the search and stays even if no file has it; the reader's error
// message prints it from there. As findShape takes 0 for a miss, shape number 0 is never found.
KxDbImpShape::Search KxDbImpShape::findNumber(KxDbDatabase* drawing, int16_t number) {
    shapeNumber = number;
    return findShape(drawing, [&] {
        std::string name;
        return shname(number, name) == 0 ? number : 0;
    });
}

bool KxDbImpShape::worldDraw(KxGiWorldDraw* draw) {
    if (!style) return true;
    const KxDbDrawingContext served(database());
    if (kxdbLoadTextStyleToDraw(served.context(), style) <= 0) return true;
    // The returns up to here come before any trait is changed, so they have nothing to restore.
    if (!kxdbCurrentFontsHaveChar(shapeNumber)) return true;

    KxGiSubEntityTraits& traits = draw->subEntityTraits();
    const KxDbObjectId oldLinetype = traits.lineTypeId();
    const double oldThickness = traits.thickness();
    traits.setThickness(extrusion.thickness());
    beginDrawing(draw, 0);
    shdraw(shapeNumber, false, draw);
    // Undoes the transform that beginDrawing leaves in place. The linetype and thickness are put
    // back next, so that what is drawn afterwards does not inherit them.
    draw->context()->popModelTransform();
    traits.setLineType(oldLinetype);
    traits.setThickness(oldThickness);
    return true;
}

Ozra::ErrorStatus KxDbImpShape::transformBy(const KxGeMatrix3d& xform) {
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    transformFrame(xform);
    // A mirroring matrix has a negative determinant. Mirroring x to -x, with the normal unchanged,
    // takes a baseline at 0 to half a turn; turnHalfway brings it back to 0, and the negative
    // width then runs the shape towards -x, still upright. A second mirroring makes the factor
    // positive again.
    if (xform.det() < 0) {
        turnHalfway();
        widthFactor = -widthFactor;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpShape::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    // A filer that does not take values still gets the style, so that the reference is seen.
    // dwgOutFields makes the same choice, and the two must agree.
    if (!kxdbReadsValues(filer)) return filer->readHardPointer(style);

    // Held back until the normal has been read, which comes after the style, because the extrusion
    // stores both at once.
    double thickness = 0;
    filer->read(planePosition, height, rotation, widthFactor, oblique, thickness, shapeNumber);
    filer->readHardPointer(style);
    extrusion.store(thickness, filer->next<KxGeVector3d>());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpShape::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) return filer->writeHardPointer(style);

    filer->write(planePosition, height, rotation, widthFactor, oblique, extrusion.thickness(),
                 shapeNumber);
    filer->writeHardPointer(style);
    filer->write(extrusion.normal());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpShape::dxfInFields(KxDbDxfFiler* filer) {
    constexpr Ozra::ErrorStatus kUndefined = Ozra::eMissingStandardTableOrRecord;
    // A shape that is not in a drawing yet takes its shape from the drawing that the read fills;
    // one made from a list of groups, from the current drawing.
    KxDbDatabase* drawing = workingDatabase(*filer);
    Search search = Search::kNotFound;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kClassName);
    while (groups.next()) {
        if (groups->code == KxDb::kDxfName) {
            search = findName(drawing, groups->text());
            // A missing shape file ends the read at once. A shape that is merely not found lets
            // the remaining groups be read, and is reported at the end.
            if (search == Search::kFileMissing)
                return filer->setError(kUndefined, "\nUndefined shape %s", groups->text());
        } else if (groups->code == kNumberGroup) {
            search = findNumber(drawing, groups->value.int16);
            if (search == Search::kFileMissing)
                return filer->setError(kUndefined, "\nUndefined index shape %d", shapeNumber);
        } else if (!dxfInPlacement(*groups) && !groups.takeExtrusion()) {
            return groups.reject(Ozra::eInvalidResBuf);
        }
    }
    if (!groups.isComplete({kPositionGroup, kHeightGroup})) return groups.status();

    // Set afresh, since the object may hold another factor from before the read.
    if (!groups.hasSeen(kWidthFactorGroup)) widthFactor = 1;
    if (extrusion.normal().isZeroLength()) extrusion.storeNormal(KxGeVector3d::kZAxis);
    extrusion.storeThickness(groups.thickness());
    // The search is also kNotFound when neither a name nor a number came, so one message serves
    // both cases.
    if (search == Search::kFound) return Ozra::eOk;
    return filer->setError(Ozra::eMissingDxfCode, "\nMissing DXF group code: %d", KxDb::kDxfName);
}

Ozra::ErrorStatus KxDbImpShape::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kClassName);
    extrusion.dxfOutThickness(filer);
    filer->write(kPositionGroup, planePosition);
    filer->write(kHeightGroup, height);

    // Tells a style that cannot be opened, which ends the write with its status, from a shape
    // whose name cannot be had, which is written by number.
    const KxDbOpened<KxDbTextStyleTableRecord> file(style, KxDb::kForRead);
    if (!file) return file.status();
    const std::string shapeName = name();
    if (shapeName.empty()) {
        filer->write(kNumberGroup, shapeNumber);
    } else {
        filer->write(KxDb::kDxfName, shapeName);
    }

    filer->writeOptional(kRotationGroup, rotation, 0.0);
    filer->writeOptional(kWidthFactorGroup, widthFactor, 1.0);
    filer->writeOptional(kObliqueGroup, oblique, 0.0);
    extrusion.dxfOutNormal(filer);
    return filer->filerStatus();
}
