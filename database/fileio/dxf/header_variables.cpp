/*
 * Builds the constant table that ties a header variable's name and group code to functions that
 * move its value out of the database header and back in. Every value travels in one common struct:
 * the put overloads fill the member that suits the type of a header field, and the take overloads
 * read it back. Three templates make the entries from pointers to member functions: plain for
 * fields held by value, text for strings that the getter gives out through a pointer, and record
 * for ids that travel as names. The table is built at compile time and nothing here keeps state,
 * so the entries can be used in any order.
 */
#include "database/fileio/dxf/header_variables.h"

#include "database/core/peek.h"
#include "database/include/dim_style_table.h"
#include "database/include/memory.h"
#include "database/include/mline_style.h"
#include "database/tables/dim_style_record_impl.h"

namespace {

using H = KxDbImpHeader;
using Names = KxDbDxfHeaderNames;
using Value = KxDbHeaderVarValue;

// From the type of a header field to a value, and back.

void put(Value& value, int field) {
    // A short from a getter lands here as well, because promotion to int beats conversion to
    // double. On the way back it needs an overload of its own, as a reference to int cannot bind
    // to a short.
    value.integer = field;
}
void put(Value& value, double field) {
    value.real = field;
}
void put(Value& value, const KxGePoint2d& field) {
    // Flat points share the member of the spatial ones. A corner at (12, 9) travels as (12, 9, 0),
    // and the matching take drops the third number again.
    value.point = KxGePoint3d(field.x, field.y, 0);
}
void put(Value& value, const KxGePoint3d& field) {
    value.point = field;
}
void put(Value& value, const KxGeVector3d& field) {
    // A direction has no member of its own in the value; its three components travel as a point
    // and become a vector again in take.
    value.point = KxGePoint3d(field.x, field.y, field.z);
}
void put(Value& value, const KxCmColor& field) {
    // Just the index travels, so whatever else a colour may hold is not part of the value.
    value.integer = field.colorIndex();
}
void put(Value& value, const KxDbDate& field) {
    value.date = field;
}

void take(const Value& value, int& field) {
    field = value.integer;
}
void take(const Value& value, short& field) {
    // The number has to fit a short by the time it gets here, since the cast keeps the low 16
    // bits: 70000 would arrive as 4464.
    field = static_cast<short>(value.integer);
}
void take(const Value& value, double& field) {
    field = value.real;
}
void take(const Value& value, KxGePoint2d& field) {
    // The third coordinate is left behind here, whatever the file gave for it.
    field = KxGePoint2d(value.point.x, value.point.y);
}
void take(const Value& value, KxGePoint3d& field) {
    field = value.point;
}
void take(const Value& value, KxGeVector3d& field) {
    field = value.point.asVector();
}
void take(const Value& value, KxCmColor& field) {
    // Works on the colour that the header has already, because the setter made by plain copies the
    // field out first. The index is then set anew on that copy.
    field.setColorIndex(static_cast<uint16_t>(value.integer));
}
void take(const Value& value, KxDbDate& field) {
    field = value.date;
}

// Turns an id into the name that stands for it in a file. A multiline style is asked for by its
// own type, apart from the symbol table records. An id that neither lookup resolves gives an empty
// name and no error.
std::string nameOf(KxDbObjectId id) {
    if (const auto* style = kxdbPeek<KxDbMlineStyle>(id)) return style->name();
    const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id);
    if (!record) return {};
    const std::string& name = record->imp()->name();
    const auto* dimStyle = KxDbDimStyleTableRecord::cast(record);
    // The table index is added to the name of an anonymous dimension style: a stored name of *D at
    // index 7 comes out as *D7. Any other record gives its name unchanged.
    return dimStyle && dimStyle->imp()->isAnonymous
               ? name + std::to_string(record->imp()->tableIndex())
               : name;
}

// Makes the entry for a field held by value. The two member functions are template arguments and
// not captures, so the lambdas capture nothing and can turn into the plain function pointers that
// an entry stores.
template <auto getter, auto setter>
constexpr KxDbHeaderVarEntry plain(std::string_view name, int code) {
    const auto get = [](const H& header) {
        Value value;
        // The return type of the getter picks the overload of put. A field of a new type therefore
        // needs both a put and a take before it can stand in the table.
        put(value, (header.*getter)());
        return value;
    };
    const auto set = [](H& header, const Value& value) {
        // The read serves to get a variable of the right type with the present value in it. Since
        // auto drops any reference or const, this is a copy, and the header changes through the
        // setter alone.
        auto field = (header.*getter)();
        take(value, field);
        (header.*setter)(field);
    };
    // The record name keeps its default of null, as the value goes straight into the header.
    return {name, code, get, set};
}

// Makes the entry for a string. Its getter hands the characters out through a pointer argument and
// does not return them, so plain could not wrap it.
template <auto getter, auto setter>
constexpr KxDbHeaderVarEntry text(std::string_view name, int code) {
    const auto get = [](const H& header) {
        // Null to begin with, so that a getter that leaves the pointer alone can be told from one
        // that gave a string.
        char* copy = nullptr;
        (header.*getter)(copy);
        // Nothing reads this object later. It holds the getter's string until the lambda returns,
        // and so has to outlive the assignment below, which copies the characters into the value.
        const KxDbOwnedText owned(copy);
        Value value;
        // A std::string must not be assigned a null pointer, so a string that was not given
        // becomes an empty one.
        value.text = copy ? copy : "";
        return value;
    };
    // The pointer belongs to the value and is good for the length of this call.
    const auto set = [](H& header, const Value& value) { (header.*setter)(value.text.c_str()); };
    return {name, code, get, set};
}

// Makes the entry for a variable that refers to a record. Giving the value means looking up the
// name behind the header's id. Taking it is not possible here, since a name can be turned into an
// id only once its record exists, so the entry says which member of the reader's names is to keep
// it.
template <auto getter>
constexpr KxDbHeaderVarEntry record(std::string_view name, int code,
                                    std::string Names::*recordName) {
    const auto get = [](const H& header) {
        Value value;
        // An id without a record shows as an empty text, which a caller cannot tell from a record
        // with an empty name.
        value.text = nameOf((header.*getter)());
        return value;
    };
    // The null stands in the place of the setter, so whoever walks the table has to test it before
    // calling.
    return {name, code, get, nullptr, recordName};
}

// The code and the getter's type have to agree, and the compiler does not check it. The code tells
// a caller which member of the value to look at, while put chooses the member by type: with code
// 40 on a getter that returns an int, put would fill the integer and the caller would look at the
// real. Entries with just a name and a code, such as HANDSEED, have neither functions nor a place
// for a name. Add a new variable at its place in the file's order, before VIEWCTR if it is to be
// used.
constexpr KxDbHeaderVarEntry kVariables[] = {
    {"OZRAVER", 1},
    {"OZRAMAINTVER", 70},
    {"DWGCODEPAGE", 3},
    plain<&H::insbase, &H::setInsbase>("INSBASE", 30),
    plain<&H::extmin, &H::setExtmin>("EXTMIN", 30),
    plain<&H::extmax, &H::setExtmax>("EXTMAX", 30),
    plain<&H::limmin, &H::setLimmin>("LIMMIN", 10),
    plain<&H::limmax, &H::setLimmax>("LIMMAX", 10),
    plain<&H::orthomode, &H::setOrthomode>("ORTHOMODE", 70),
    plain<&H::regenmode, &H::setRegenmode>("REGENMODE", 70),
    plain<&H::fillmode, &H::setFillmode>("FILLMODE", 70),
    plain<&H::qtextmode, &H::setQtextmode>("QTEXTMODE", 70),
    plain<&H::mirrtext, &H::setMirrtext>("MIRRTEXT", 70),
    plain<&H::dragmode, &H::setDragmode>("DRAGMODE", 70),
    plain<&H::ltscale, &H::setLtscale>("LTSCALE", 40),
    plain<&H::osmode, &H::setOsmode>("OSMODE", 70),
    plain<&H::attmode, &H::setAttmode>("ATTMODE", 70),
    plain<&H::textsize, &H::setTextsize>("TEXTSIZE", 40),
    plain<&H::tracewid, &H::setTracewid>("TRACEWID", 40),
    record<&H::textstyle>("TEXTSTYLE", 7, &Names::textStyle),
    record<&H::clayer>("CLAYER", 8, &Names::layer),
    record<&H::celtype>("CELTYPE", 6, &Names::linetype),
    plain<&H::cecolor, &H::setCecolor>("CECOLOR", 62),
    plain<&H::celtscale, &H::setCeltscale>("CELTSCALE", 40),
    plain<&H::delUsedObj, &H::setDelUsedObj>("DELOBJ", 70),
    plain<&H::dispSilh, &H::setDispSilh>("DISPSILH", 70),
    plain<&H::dimscale, &H::setDimscale>("DIMSCALE", 40),
    plain<&H::dimasz, &H::setDimasz>("DIMASZ", 40),
    plain<&H::dimexo, &H::setDimexo>("DIMEXO", 40),
    plain<&H::dimdli, &H::setDimdli>("DIMDLI", 40),
    plain<&H::dimrnd, &H::setDimrnd>("DIMRND", 40),
    plain<&H::dimdle, &H::setDimdle>("DIMDLE", 40),
    plain<&H::dimexe, &H::setDimexe>("DIMEXE", 40),
    plain<&H::dimtp, &H::setDimtp>("DIMTP", 40),
    plain<&H::dimtm, &H::setDimtm>("DIMTM", 40),
    plain<&H::dimtxt, &H::setDimtxt>("DIMTXT", 40),
    plain<&H::dimcen, &H::setDimcen>("DIMCEN", 40),
    plain<&H::dimtsz, &H::setDimtsz>("DIMTSZ", 40),
    plain<&H::dimtol, &H::setDimtol>("DIMTOL", 80),
    plain<&H::dimlim, &H::setDimlim>("DIMLIM", 80),
    plain<&H::dimtih, &H::setDimtih>("DIMTIH", 80),
    plain<&H::dimtoh, &H::setDimtoh>("DIMTOH", 80),
    plain<&H::dimse1, &H::setDimse1>("DIMSE1", 80),
    plain<&H::dimse2, &H::setDimse2>("DIMSE2", 80),
    plain<&H::dimtad, &H::setDimtad>("DIMTAD", 80),
    plain<&H::dimzin, &H::setDimzin>("DIMZIN", 80),
    text<&H::getDimblk, &H::setDimblk>("DIMBLK", 1),
    plain<&H::dimaso, &H::setDimaso>("DIMASO", 80),
    plain<&H::dimsho, &H::setDimsho>("DIMSHO", 80),
    text<&H::getDimpost, &H::setDimpost>("DIMPOST", 1),
    text<&H::getDimapost, &H::setDimapost>("DIMAPOST", 1),
    plain<&H::dimalt, &H::setDimalt>("DIMALT", 80),
    plain<&H::dimaltd, &H::setDimaltd>("DIMALTD", 80),
    plain<&H::dimaltf, &H::setDimaltf>("DIMALTF", 40),
    plain<&H::dimlfac, &H::setDimlfac>("DIMLFAC", 40),
    plain<&H::dimtofl, &H::setDimtofl>("DIMTOFL", 80),
    plain<&H::dimtvp, &H::setDimtvp>("DIMTVP", 40),
    plain<&H::dimtix, &H::setDimtix>("DIMTIX", 80),
    plain<&H::dimsoxd, &H::setDimsoxd>("DIMSOXD", 80),
    plain<&H::dimsah, &H::setDimsah>("DIMSAH", 80),
    text<&H::getDimblk1, &H::setDimblk1>("DIMBLK1", 1),
    text<&H::getDimblk2, &H::setDimblk2>("DIMBLK2", 1),
    record<&H::dimstyle>("DIMSTYLE", 2, &Names::dimStyle),
    plain<&H::dimclrd, &H::setDimclrd>("DIMCLRD", 70),
    plain<&H::dimclre, &H::setDimclre>("DIMCLRE", 70),
    plain<&H::dimclrt, &H::setDimclrt>("DIMCLRT", 70),
    plain<&H::dimtfac, &H::setDimtfac>("DIMTFAC", 40),
    plain<&H::dimgap, &H::setDimgap>("DIMGAP", 40),
    plain<&H::dimjust, &H::setDimjust>("DIMJUST", 80),
    plain<&H::dimsd1, &H::setDimsd1>("DIMSD1", 80),
    plain<&H::dimsd2, &H::setDimsd2>("DIMSD2", 80),
    plain<&H::dimtolj, &H::setDimtolj>("DIMTOLJ", 80),
    plain<&H::dimtzin, &H::setDimtzin>("DIMTZIN", 80),
    plain<&H::dimaltz, &H::setDimaltz>("DIMALTZ", 80),
    plain<&H::dimalttz, &H::setDimalttz>("DIMALTTZ", 80),
    plain<&H::dimfit, &H::setDimfit>("DIMFIT", 80),
    plain<&H::dimupt, &H::setDimupt>("DIMUPT", 80),
    plain<&H::dimunit, &H::setDimunit>("DIMUNIT", 70),
    plain<&H::dimdec, &H::setDimdec>("DIMDEC", 70),
    plain<&H::dimtdec, &H::setDimtdec>("DIMTDEC", 70),
    plain<&H::dimaltu, &H::setDimaltu>("DIMALTU", 70),
    plain<&H::dimalttd, &H::setDimalttd>("DIMALTTD", 70),
    record<&H::dimtxsty>("DIMTXSTY", 7, &Names::dimTextStyle),
    plain<&H::dimaunit, &H::setDimaunit>("DIMAUNIT", 70),
    plain<&H::lunits, &H::setLunits>("LUNITS", 70),
    plain<&H::luprec, &H::setLuprec>("LUPREC", 70),
    plain<&H::sketchinc, &H::setSketchinc>("SKETCHINC", 40),
    plain<&H::filletrad, &H::setFilletrad>("FILLETRAD", 40),
    plain<&H::aunits, &H::setAunits>("AUNITS", 70),
    plain<&H::auprec, &H::setAuprec>("AUPREC", 70),
    text<&H::getMenu, &H::setMenu>("MENU", 1),
    plain<&H::elevation, &H::setElevation>("ELEVATION", 40),
    plain<&H::pelevation, &H::setPelevation>("PELEVATION", 40),
    plain<&H::thickness, &H::setThickness>("THICKNESS", 40),
    plain<&H::limcheck, &H::setLimcheck>("LIMCHECK", 70),
    plain<&H::blipmode, &H::setBlipmode>("BLIPMODE", 70),
    plain<&H::chamfera, &H::setChamfera>("CHAMFERA", 40),
    plain<&H::chamferb, &H::setChamferb>("CHAMFERB", 40),
    plain<&H::chamferc, &H::setChamferc>("CHAMFERC", 40),
    plain<&H::chamferd, &H::setChamferd>("CHAMFERD", 40),
    plain<&H::skpoly, &H::setSkpoly>("SKPOLY", 70),
    plain<&H::tdcreate, &H::setTdcreate>("TDCREATE", 250),
    plain<&H::tdupdate, &H::setTdupdate>("TDUPDATE", 250),
    plain<&H::tdindwg, &H::setTdindwg>("TDINDWG", 250),
    plain<&H::tdusrtimer, &H::setTdusrtimer>("TDUSRTIMER", 250),
    plain<&H::usrtimer, &H::setUsrtimer>("USRTIMER", 70),
    plain<&H::angbase, &H::setAngbase>("ANGBASE", 50),
    plain<&H::angdir, &H::setAngdir>("ANGDIR", 70),
    plain<&H::pdmode, &H::setPdmode>("PDMODE", 70),
    plain<&H::pdsize, &H::setPdsize>("PDSIZE", 40),
    plain<&H::plinewid, &H::setPlinewid>("PLINEWID", 40),
    plain<&H::coords, &H::setCoords>("COORDS", 70),
    plain<&H::splframe, &H::setSplframe>("SPLFRAME", 70),
    plain<&H::splinetype, &H::setSplinetype>("SPLINETYPE", 70),
    plain<&H::splinesegs, &H::setSplinesegs>("SPLINESEGS", 70),
    plain<&H::attdia, &H::setAttdia>("ATTDIA", 70),
    plain<&H::attreq, &H::setAttreq>("ATTREQ", 70),
    {"HANDLING", 70},
    {"HANDSEED", 5},
    plain<&H::surftab1, &H::setSurftab1>("SURFTAB1", 70),
    plain<&H::surftab2, &H::setSurftab2>("SURFTAB2", 70),
    plain<&H::surftype, &H::setSurftype>("SURFTYPE", 70),
    plain<&H::surfu, &H::setSurfu>("SURFU", 70),
    plain<&H::surfv, &H::setSurfv>("SURFV", 70),
    record<&H::ucsname>("UCSNAME", 2, &Names::ucs),
    plain<&H::ucsorg, &H::setUcsorg>("UCSORG", 30),
    plain<&H::ucsxdir, &H::setUcsxdir>("UCSXDIR", 30),
    plain<&H::ucsydir, &H::setUcsydir>("UCSYDIR", 30),
    record<&H::pucsname>("PUCSNAME", 2, &Names::paperUcs),
    plain<&H::pucsorg, &H::setPucsorg>("PUCSORG", 30),
    plain<&H::pucsxdir, &H::setPucsxdir>("PUCSXDIR", 30),
    plain<&H::pucsydir, &H::setPucsydir>("PUCSYDIR", 30),
    plain<&H::useri1, &H::setUseri1>("USERI1", 70),
    plain<&H::useri2, &H::setUseri2>("USERI2", 70),
    plain<&H::useri3, &H::setUseri3>("USERI3", 70),
    plain<&H::useri4, &H::setUseri4>("USERI4", 70),
    plain<&H::useri5, &H::setUseri5>("USERI5", 70),
    plain<&H::userr1, &H::setUserr1>("USERR1", 40),
    plain<&H::userr2, &H::setUserr2>("USERR2", 40),
    plain<&H::userr3, &H::setUserr3>("USERR3", 40),
    plain<&H::userr4, &H::setUserr4>("USERR4", 40),
    plain<&H::userr5, &H::setUserr5>("USERR5", 40),
    plain<&H::worldview, &H::setWorldview>("WORLDVIEW", 70),
    plain<&H::shadedge, &H::setShadedge>("SHADEDGE", 70),
    plain<&H::shadedif, &H::setShadedif>("SHADEDIF", 70),
    plain<&H::tilemode, &H::setTilemode>("TILEMODE", 70),
    plain<&H::maxactvp, &H::setMaxactvp>("MAXACTVP", 70),
    plain<&H::pinsbase, &H::setPinsbase>("PINSBASE", 30),
    plain<&H::plimcheck, &H::setPlimcheck>("PLIMCHECK", 70),
    plain<&H::pextmin, &H::setPextmin>("PEXTMIN", 30),
    plain<&H::pextmax, &H::setPextmax>("PEXTMAX", 30),
    plain<&H::plimmin, &H::setPlimmin>("PLIMMIN", 10),
    plain<&H::plimmax, &H::setPlimmax>("PLIMMAX", 10),
    plain<&H::unitmode, &H::setUnitmode>("UNITMODE", 70),
    plain<&H::visretain, &H::setVisretain>("VISRETAIN", 70),
    plain<&H::plinegen, &H::setPlinegen>("PLINEGEN", 70),
    plain<&H::psltscale, &H::setPsltscale>("PSLTSCALE", 70),
    plain<&H::treedepth, &H::setTreedepth>("TREEDEPTH", 70),
    plain<&H::pickstyle, &H::setPickstyle>("PICKSTYLE", 70),
    record<&H::cmlstyleID>("CMLSTYLE", 2, &Names::mlineStyle),
    plain<&H::cmljust, &H::setCmljust>("CMLJUST", 70),
    plain<&H::cmlscale, &H::setCmlscale>("CMLSCALE", 40),
    plain<&H::saveproxygraphics, &H::setSaveproxygraphics>("PROXYGRAPHICS", 70),
    {"MEASUREMENT", 70},
    {"VIEWCTR", 10},
    {"VIEWSIZE", 40},
    {"SNAPMODE", 70},
    {"SNAPUNIT", 10},
    {"SNAPBASE", 10},
    {"SNAPANG", 50},
    {"SNAPSTYLE", 70},
    {"SNAPISOPAIR", 70},
    {"GRIDMODE", 70},
    {"GRIDUNIT", 10},
    {"FASTZOOM", 70},
    {"VIEWDIR", 30},
};

}  // namespace

// The array has static storage, so the span and pointers to its entries stay good for the whole
// run.
std::span<const KxDbHeaderVarEntry> kxdbDxfHeaderVariables() {
    return kVariables;
}
