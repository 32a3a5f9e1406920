#pragma once

#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/markup/redline/items.h"

class CQvRed;

/// A redline as one main view shows it: its drawing over the marked-up drawing, its notes and
/// links, the selection of its markup entities and the undo list of the edits made through it.
class CQvRedVw : public CQvOzraVw {
public:
    CQvRedVw(const CQvEngDwg& drawing, const CQvDevice& device, MapRecord* map);

    int ApplyDisplaySettings() override;
    /// Also draws the notes and links, and the selection. A drawing whose file has gone closes
    /// the document after a message.
    int Draw(const DrawRequest& request) override;

    CQvRed* redline() const;

    /// Selects the markup entities at a pixel point or in a pixel rectangle; answers how many are
    /// selected then. Links are never selected here: they have a store of their own.
    int SelectEntities(const Rect2& pixels, unsigned flags);
    /// Draws the entity of every selected record in a colour.
    int HighlightSelection(canvas::Surface& surface, int colour);
    int HighlightItem(const COzraItem* record, int colour);
    /// The drag outline of every selected record.
    int MoveSelectedItems(canvas::Surface& surface, const DragPositions& positions);
    /// Erases or brings back a record's entity.
    int DeleteItemEntity(const COzraItem* record);
    /// Moves every selected record to the undo list as deleted; answers how many.
    int DeleteSelection();
    /// A copy of a record's entity, moved, in the target's drawing; null when it cannot be made.
    ItemPtr CopyItemEntity(const COzraItem* record, CQvEngDwgView& target, double dx, double dy,
                           int paperSpace);

    int PushUndoRecord(ItemPtr record);
    /// The newest record of the undo list, which leaves the list; null for none.
    ItemPtr PopSelectedItem();

    CQvItemList m_undo;  ///< newest first
    int m_nCopies = 0;   ///< copies of the selection since it was made
};

/// How `SelectEntities` treats the selection.
enum EntitySelectFlags : unsigned {
    kEntitiesKeep = 0x01,
    kEntitiesUnlessSelected = 0x04,
    kEntitiesToggle = 0x08
};
