#pragma once

// A text is drawn from the insertion point that the database has computed, whatever its alignment.

#include "viewengine/bridge/converters/converter.h"

/// What the three kinds of one-line text share.
class DwgTextLineConverter : public DwgEntConverter {
protected:
    using DwgEntConverter::DwgEntConverter;

    void copyText(DwgText& text);
    /// Shows the record, with its profile link, to the drawing's text handler.
    void tellTextHandler();
};

class DwgTextConverter : public DwgTextLineConverter {
public:
    DwgTextConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgAttribConverter : public DwgTextLineConverter {
public:
    DwgAttribConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgAttdefConverter : public DwgTextLineConverter {
public:
    DwgAttdefConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgMTextConverter : public DwgEntConverter {
public:
    DwgMTextConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

namespace tarvos {

/// Moves an MTEXT to the origin of the XY plane, unturned, and answers the way back to its place.
Mat4 takePlacement(DwgEntRecord& mtext);

}  // namespace tarvos
