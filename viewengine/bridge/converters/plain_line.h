#pragma once

// A LINE drawn as its converter and the vertex-list drawing would draw it, straight from its
// entity: one segment between two world points, with none of the converter's lists.

#include "viewengine/bridge/bridge_data.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/view.h"

class KxDbLine;

/// The engine record's header of one LINE at a time, kept from one line of a picture to the next,
/// and the line's ends. The record's body stays that of a default POLYLINE, as the converter's.
class DwgPlainLine {
public:
    DwgPlainLine();
    ~DwgPlainLine();
    DwgPlainLine(const DwgPlainLine&) = delete;
    DwgPlainLine& operator=(const DwgPlainLine&) = delete;

    /// Fills the header as the line converter fills its record, and makes the line the drawing's
    /// current entity, where the line is drawn between its world points with the thickness it has:
    /// it has no thickness, or its thickness runs along Z. False, with nothing changed, for any
    /// other line, which takes the converter's road. `walked` is the engine id that the walk
    /// found for the id it reached the line by, if it found one.
    bool take(ViewRecord& view, const KxDbLine& line, const DwgWalkedEntity& walked = {});
    const DwgEntRecord& record() const { return m_record; }
    /// Brackets the segment for the device and draws it in its linetype. Answers DWG_OK.
    int draw(ViewRecord& view) const;

private:
    DwgEntRecord m_record{};
    Vec3 m_start{};
    Vec3 m_end{};
    double m_linetypeScale = 1;
    /// The lines of a picture mostly lie on a few layers in a few linetypes.
    DwgKnownIndexes m_knownIndexes;
};

/// Whether a picture draws its plain LINEs through `DwgPlainLine`. While false each takes the line
/// converter, as other entities take theirs: a test compares the two roads with it.
bool& dwg13PlainLineRoad();
