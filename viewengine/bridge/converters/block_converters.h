#pragma once

// The converters that draw a block through the walk. A block that is missing, hidden or inside
// itself is passed over: only the abort handler's answer ends the walk.

#include <string>

#include "viewengine/bridge/converters/converter.h"

class KxDbAttribute;
class KxDbBlockTableRecord;

class DwgInsertConverter : public DwgEntConverter {
public:
    DwgInsertConverter(ViewRecord* view, KxDbEntity* entity);
    /// Gives the view back the BYBLOCK colour that it had before the walk came to the reference.
    ~DwgInsertConverter() override;

    int draw() override;

    /// Draws the drawing that the block of an external reference names.
    static int drawXref(ViewRecord* view, const KxDbBlockTableRecord& block);

protected:
    /// Runs under the reference's transform, with the block open.
    virtual int drawBlock(const KxDbBlockTableRecord& block);
    /// Whether the view hides the block, as found once for the reference.
    bool isBlockHidden() const { return m_isBlockHidden; }

private:
    int drawContents(const KxDbBlockTableRecord& block);
    void drawAttributes() const;
    void drawAttribute(KxDbAttribute& attribute) const;

    int16_t m_savedByBlockColour;
    bool m_isBlockHidden = false;
    /// Whether the reference being drawn is the outermost of its walk.
    bool m_beginsTheWalk = false;
};

class DwgMInsertConverter : public DwgInsertConverter {
public:
    using DwgInsertConverter::DwgInsertConverter;

private:
    int drawBlock(const KxDbBlockTableRecord& block) override { return drawArray(block); }
    int drawArray(const KxDbBlockTableRecord& block);
};

/// A dimension's lines, arrows and text are the entities of its block.
class DwgDimensionConverter : public DwgEntConverter {
public:
    DwgDimensionConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};
