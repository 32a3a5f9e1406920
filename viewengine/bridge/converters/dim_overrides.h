#pragma once

#include <string>

#include "database/include/dim_style_table.h"
#include "database/include/opened.h"
#include "database/include/resbuf.h"

class KxDbEntity;

/// The item that holds the override of a dimension variable, named by its DXF group code, in an
/// entity's extended data of the database's own application. Null when there is none.
const resbuf* xdataDimOverride(const resbuf* xdata, int code);

namespace tarvos {

/// The dimension variables of a leader or a tolerance frame: its overrides, then its style.
class DimVariables {
public:
    DimVariables(const KxDbEntity& entity, KxDbObjectId style);

    /// The variables may be read only while this holds.
    bool hasStyle() const { return bool(m_style); }

    /// These three include DIMSCALE.
    double arrowSize() const;
    double textHeight() const;
    double gap() const;

    int textColour() const;
    int lineColour() const;
    KxDbObjectId textStyle(KxDbDatabase& database) const;
    std::string arrowBlock() const;

private:
    /// Null too for an override of another kind than expected.
    const resbuf* overrideOf(int variable, int itemCode) const;
    double real(int variable, double ofStyle) const;
    int colour(int variable, const KxCmColor& ofStyle) const;
    double scale() const;

    KxDbOpened<KxDbDimStyleTableRecord> m_style;
    KxDbResBufChain m_xdata;
};

}  // namespace tarvos
