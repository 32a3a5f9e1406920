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
    /// Runs under the reference's transform. The name may be empty.
    virtual int drawBlock(const std::string& name, KxDbObjectId id);

private:
    int drawContents(const KxDbBlockTableRecord& block, const std::string& name);
    void drawAttributes(const std::string& blockName) const;
    void drawAttribute(KxDbAttribute& attribute) const;

    int16_t m_savedByBlockColour;
    /// Whether the reference being drawn is the outermost of its walk.
    bool m_beginsTheWalk = false;
};

class DwgMInsertConverter : public DwgInsertConverter {
public:
    using DwgInsertConverter::DwgInsertConverter;

private:
    int drawBlock(const std::string& name, KxDbObjectId id) override { return drawArray(name, id); }
    int drawArray(const std::string& name, KxDbObjectId id);
};

/// A dimension's lines, arrows and text are the entities of its block.
class DwgDimensionConverter : public DwgEntConverter {
public:
    DwgDimensionConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};
