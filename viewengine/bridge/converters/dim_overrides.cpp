/*
 * Finds the value of a dimension variable, first among the overrides in an entity's extended data
 * and then in its dimension style. xdataDimOverride walks the item chain, overrideOf checks the
 * kind of the value found, and the public getters supply the variable's code and the style's own
 * value. Sizes are multiplied by a scale that can itself be overridden.
 */
#include "viewengine/bridge/converters/dim_overrides.h"

#include <cmath>

#include "database/include/color.h"
#include "database/include/handle.h"
#include "viewengine/bridge/database_access.h"

namespace {

enum DimVariableCode {
    kDimblk1 = 6,
    kDimscale = 40,
    kDimasz = 41,
    kDimtxt = 140,
    kDimgap = 147,
    kDimclrd = 176,
    kDimclrt = 178,
    kDimtxsty = 340
};

}  // namespace

const resbuf* xdataDimOverride(const resbuf* xdata, int code) {
    const resbuf* item = xdata;
    // The list must open with these three items in this order; anything else counts as no
    // overrides.
    for (const int opening :
         {KxDb::kDxfXDataApplication, KxDb::kDxfXDataText, KxDb::kDxfXDataBrace}) {
        if (!item || item->code != opening) return nullptr;
        item = item->next;
    }
    // Items come in pairs of code and value, so the walk moves two at a time and a value is not
    // mistaken for a code: in 176, 178, 178, 1 a search for 178 returns the item holding 1. A code
    // without a value ends the walk.
    for (; item && item->next && item->code != KxDb::kDxfXDataBrace; item = item->next->next) {
        if (item->code == KxDb::kDxfXDataInt16 && item->value.int16 == code) return item->next;
    }
    return nullptr;
}

namespace tarvos {

DimVariables::DimVariables(const KxDbEntity& entity, KxDbObjectId style)
    : m_style(style, KxDb::kForRead), m_xdata(entity.xData(kOwnApplication)) {}

const resbuf* DimVariables::overrideOf(int variable, int itemCode) const {
    const resbuf* item = xdataDimOverride(m_xdata.get(), variable);
    // The callers read the value member that belongs to itemCode, so an item of another kind must
    // not reach them. The pointer leads into m_xdata and must not outlive this object.
    return item && item->code == itemCode ? item : nullptr;
}

double DimVariables::real(int variable, double ofStyle) const {
    const resbuf* item = overrideOf(variable, KxDb::kDxfXDataReal);
    return item ? item->value.real : ofStyle;
}

int DimVariables::colour(int variable, const KxCmColor& ofStyle) const {
    const resbuf* item = overrideOf(variable, KxDb::kDxfXDataInt16);
    return item ? item->value.int16 : ofStyle.colorIndex();
}

double DimVariables::scale() const {
    return real(kDimscale, m_style->dimscale());
}

double DimVariables::arrowSize() const {
    return real(kDimasz, m_style->dimasz()) * scale();
}

double DimVariables::textHeight() const {
    return real(kDimtxt, m_style->dimtxt()) * scale();
}

double DimVariables::gap() const {
    const resbuf* item = overrideOf(kDimgap, KxDb::kDxfXDataReal);
    // The sign of an override is dropped: -0.09 at a scale of 2 gives 0.18.
    return (item ? std::abs(item->value.real) : m_style->dimgap()) * scale();
}

int DimVariables::textColour() const {
    return colour(kDimclrt, m_style->dimclrt());
}

int DimVariables::lineColour() const {
    return colour(kDimclrd, m_style->dimclrd());
}

KxDbObjectId DimVariables::textStyle(KxDbDatabase& database) const {
    const resbuf* item = overrideOf(kDimtxsty, KxDb::kDxfXDataHandle);
    if (!item) return m_style->dimtxsty();
    KxDbObjectId id;
    // The override holds the handle as text, which has to be resolved in a database to give an id.
    database.getKxDbObjectId(id, false, KxDbHandle(item->text()));
    return id;
}

std::string DimVariables::arrowBlock() const {
    if (const resbuf* item = overrideOf(kDimblk1, KxDb::kDxfXDataText)) return item->text();
    return copiedText([&](char*& name) { m_style->getDimblk1(name); });
}

}  // namespace tarvos
