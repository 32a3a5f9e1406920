// Header variables between the engine and a database, and between two databases.

#include "database/include/color.h"
#include "database/include/dictionary.h"
#include "database/include/mline_style.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/header_variables.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

// Only the address of the value is handed over, so T must be the type in which the engine keeps
// the variable. Short integers therefore name int16_t explicitly instead of taking whatever type
// the database's getter returns.
template <class T>
void setVariable(DwgRecord* dwg, const char* name, T value) {
    dwgSetHeaderVar(dwg, name, &value);
}

void setExtents(DwgRecord* dwg, DwgSpace space, Box3 box) {
    dwgSetExtents(dwg, space, &box.min, &box.max);
}

// What the engine shows as extents. The overload below asks the database, and the two can differ
// until one is written to the other.
Box3 extentsOf(const DwgRecord* dwg, DwgSpace space) {
    Box3 box{};
    dwgGetExtents(dwg, space, &box.min, &box.max);
    return box;
}

Box3 extentsOf(const KxDbDatabase& database, DwgSpace space) {
    if (space == DWG_PAPER_SPACE) return {toVec(database.pextmin()), toVec(database.pextmax())};
    return {toVec(database.extmin()), toVec(database.extmax())};
}

/// The variables that say where the drawing lies and how large its parts are.
void loadLayout(DwgRecord* dwg) {
    const KxDbDatabase& database = *dwg->database;
    setExtents(dwg, DWG_MODEL_SPACE, extentsOf(database, DWG_MODEL_SPACE));
    setVariable(dwg, "INSBASE", toVec(database.insbase()));
    setVariable(dwg, "LIMMIN", toVec(database.limmin()));
    setVariable(dwg, "LIMMAX", toVec(database.limmax()));
    setExtents(dwg, DWG_PAPER_SPACE, extentsOf(database, DWG_PAPER_SPACE));
    setVariable(dwg, "PINSBASE", toVec(database.pinsbase()));
    dwg->header.set(place::kLtScale, database.ltscale());
    setVariable<int16_t>(dwg, "TILEMODE", database.tilemode());
    setVariable(dwg, "TEXTSIZE", database.textsize());
    // Does not come from the database: the variable is set to 1 for each drawing that passes
    // through here.
    setVariable<int16_t>(dwg, "HANDLING", 1);
}

/// The record of a table that is named like a record of another database.
KxDbObjectId namesakeOf(KxDbObjectId record, KxDbObjectId table) {
    return findInTable(table, nameOfRecord(record));
}

// Multiline styles live in a dictionary instead of a symbol table, so namesakeOf does not serve
// for them. If either side cannot be opened or the name is absent, the destination keeps its
// current style.
void copyCurrentMlineStyle(const KxDbDatabase& from, KxDbDatabase& to) {
    const KxDbOpened<KxDbMlineStyle> style(from.cmlstyleID(), KxDb::kForRead);
    const KxDbOpened<KxDbDictionary> styles(to.mLStyleDictionaryId(), KxDb::kForRead);
    KxDbObjectId id;
    if (style && styles && styles->getAt(style->name(), id) == Ozra::eOk) to.setCmlstyleID(id);
}

void copyCurrentRecords(const KxDbDatabase& from, KxDbDatabase& to) {
    if (const auto id = namesakeOf(from.clayer(), to.layerTableId())) to.setClayer(id);
    if (const auto id = namesakeOf(from.textstyle(), to.textStyleTableId())) to.setTextstyle(id);
    if (const auto id = namesakeOf(from.celtype(), to.linetypeTableId())) to.setCeltype(id);
    copyCurrentMlineStyle(from, to);
}

// The variables that COPY passes over, so the destination keeps its own values. The names are
// compared exactly, in capitals.
bool staysWithItsDrawing(std::string_view name) {
    return name == "DIMFIT" || name == "DIMUPT" || name == "DIMAUNIT";
}

// Each KXDB_ list expands the macro given to it once per variable. The macros use from and to
// without taking them as parameters, so they work only in a function with variables of those
// names; the trailing dots absorb columns that a macro does not need.
#define COPY(getter, setter, name, ...) \
    if (!staysWithItsDrawing(name)) to.setter(from.getter());
#define COPY_OF_SPACE(Type, getter, setter, ...) to.setter(from.getter());
// A getter that fails leaves the destination's text as it is. The braces of the if keep text local
// to each expansion, so the name can be used again by the next.
#define COPY_TEXT(field, getter, setter, ...) \
    if (char* text = nullptr; from.getter(text) == Ozra::eOk) to.setter(takeText(text).c_str());

void copyVariables(const KxDbDatabase& from, KxDbDatabase& to) {
    KXDB_HEADER_FLAGS(COPY)
    KXDB_HEADER_SHORTS(COPY)
    KXDB_HEADER_REALS(COPY)
    to.setCecolor(from.cecolor());
    // These settings are ids and would mean nothing in the other database, so they go by name and
    // not through COPY. DIMTXSTY below is handled the same way.
    copyCurrentRecords(from, to);
    KXDB_HEADER_SPACE_VARIABLES(COPY_OF_SPACE)

    KXDB_DIM_INTEGERS(COPY)
    if (const auto id = namesakeOf(from.dimtxsty(), to.textStyleTableId())) to.setDimtxsty(id);
    KXDB_DIM_REALS(COPY)
    KXDB_DIM_TEXTS(COPY_TEXT)
    KXDB_DIM_COLORS(COPY)
}

#undef COPY
#undef COPY_OF_SPACE
#undef COPY_TEXT

}  // namespace

int dwg13HeaderLoad(DwgRecord* dwg) {
    const KxDbDatabase& database = *dwg->database;
    loadLayout(dwg);
    dwg->header.set(place::kVisRetain, database.visretain());
    setVariable<int16_t>(dwg, "PDMODE", database.pdmode());
    setVariable(dwg, "PDSIZE", database.pdsize());
    setVariable<int16_t>(dwg, "LUNITS", database.lunits());
    setVariable<int16_t>(dwg, "LUPREC", database.luprec());
    // The handle goes over as text, unlike the numbers above, which are passed by address.
    dwgSetHeaderVar(dwg, "HANDSEED", database.handseed().text().c_str());
    dwg->menuName = copiedText([&](char*& name) { database.getMenu(name); });
    return DWG_OK;
}

int dwg13SetHeaderFrom(DwgRecord* source, DwgRecord* destination) {
    if (!source->database || !destination->database) return DWG_ERR_ARGUMENT;
    copyVariables(*source->database, *destination->database);
    // The copy changed only the database, so the destination's engine header is brought in line
    // for the layout variables.
    loadLayout(destination);
    return DWG_OK;
}

// The opposite direction to loadLayout: what the engine shows is written into the database, for
// both spaces.
void dwg13SetKxDbExtentsFromTarvos(DwgRecord* dwg) {
    KxDbDatabase* database = dwg->database;
    if (!database) return;

    const Box3 model = extentsOf(dwg, DWG_MODEL_SPACE);
    database->setExtmin(toPoint(model.min));
    database->setExtmax(toPoint(model.max));
    database->setLimmin(toPoint(headerValue<Vec2>(dwg, "LIMMIN")));
    database->setLimmax(toPoint(headerValue<Vec2>(dwg, "LIMMAX")));

    const Box3 paper = extentsOf(dwg, DWG_PAPER_SPACE);
    database->setPextmin(toPoint(paper.min));
    database->setPextmax(toPoint(paper.max));
    database->setPlimmin(toPoint(headerValue<Vec2>(dwg, "PLIMMIN")));
    database->setPlimmax(toPoint(headerValue<Vec2>(dwg, "PLIMMAX")));
}

int dwg13DrawingExtents(DwgRecord* dwg) {
    if (!dwg->database) return DWG_OK;
    KxDbDatabase& database = *dwg->database;
    // Must come before the extents are read, or the old measure would be merged in.
    database.updateExt();
    for (const DwgSpace space : {DWG_MODEL_SPACE, DWG_PAPER_SPACE}) {
        Box3 box = extentsOf(dwg, space);
        const Box3 measured = extentsOf(database, space);
        // Widens each axis on its own: a shown range of 0 to 10 and a measured one of 2 to 15 give
        // 0 to 15. The shown box never shrinks, even when the entities at its edge are gone.
        for (double Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
            box.min.*axis = std::min(box.min.*axis, measured.min.*axis);
            box.max.*axis = std::max(box.max.*axis, measured.max.*axis);
        }
        setExtents(dwg, space, box);
    }
    // The measure only widens what is shown, and a save must keep what is shown.
    const Box3 model = extentsOf(dwg, DWG_MODEL_SPACE);
    database.setExtmin(toPoint(model.min));
    database.setExtmax(toPoint(model.max));
    return DWG_OK;
}
