// Selecting, moving, copying and deleting markup, Edit Undo and the other Edit commands of markup.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/desktop/boxes.h"
#include "viewengine/include/map.h"
#include "viewer/docview/main_view.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/markup/redline/redline_sheet.h"
#include "viewer/markup/redline/redline_sheet_view.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/markup/redline/redline_tools.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

namespace {

/// A rectangle of no size at a point.
Rect2 pointRect(const Vec2& point) {
    // A point then goes through the same selection calls as a dragged rectangle: (40, 30) becomes
    // {40, 30, 40, 30}.
    return {point.x, point.y, point.x, point.y};
}

// Gates hit-testing of notes by mouse and the stepping commands. Deleting and editing do not ask
// it, so a note that is already selected can still be removed while this is false. m_nNoteSwitch1
// is a separate option that here decides only whether a selection repaints the view.
bool notesActive() {
    return QvApp().m_noteOptions.m_nNoteSwitch2 != 0;
}

// The same gate for links, except that TrackRedlineHover does not ask it and selects links under
// the pointer either way.
bool linksActive() {
    return QvApp().m_linkOptions.m_nLinkSwitch2 != 0;
}

// bindRedlineCommands gives each entry the same enabling test and uses the command id itself as
// the tool id, so a tool added here needs no binding of its own.
constexpr cmd::Id kRedlineTools[] = {
    cmd::kMarkLine, cmd::kMarkCircle,     cmd::kMarkRectangle, cmd::kMarkCloud, cmd::kMarkArrow,
    cmd::kMarkText, cmd::kMarkTextHeight, cmd::kMarkSketch,    cmd::kMarkNote,  cmd::kMarkLink,
};

/// An Edit command of markup: what it does, and when it can.
struct EditCommand {
    cmd::Id id;
    // Member pointers carry no object, which lets the table be constexpr; bindRedlineCommands
    // supplies `this` when a command runs or is tested.
    void (CQvRedlineTools::*action)();
    bool (CQvRedlineTools::*enabled)() const;
};

// Every row is bound separately, so the order of rows does not matter. A new row needs a void
// method without parameters and a const test.
constexpr EditCommand kEditCommands[] = {
    {cmd::kCut, &CQvRedlineTools::CutRedlineSelection, &CQvRedlineTools::CanCutRedline},
    {cmd::kPaste, &CQvRedlineTools::PasteRedline, &CQvRedlineTools::CanCutRedline},
    {cmd::kDuplicate, &CQvRedlineTools::CopyRedlineSelection, &CQvRedlineTools::CanCopyRedline},
    {cmd::kEditNoteOrLink, &CQvRedlineTools::EditNoteOrLink, &CQvRedlineTools::CanEditNoteOrLink},
    {cmd::kMoveMarkup, &CQvRedlineTools::StartMoveNotes, &CQvRedlineTools::HasRedlineSelection},
    {cmd::kDelete, &CQvRedlineTools::RedlineDeleteSelection, &CQvRedlineTools::HasRedlineSelection},
    {cmd::kNextNote, &CQvRedlineTools::SelectNextNote, &CQvRedlineTools::CanSelectNextNote},
    {cmd::kNextLink, &CQvRedlineTools::SelectNextLink, &CQvRedlineTools::CanSelectNextLink},
    {cmd::kOpenNoteOrLink, &CQvRedlineTools::RedlineOnChar, &CQvRedlineTools::CanOpenNoteOrLink},
};

/// How far a duplicate lies from what it copies, in pixels right and down.
constexpr double kDuplicateShiftPixels = 20.0;

}  // namespace

bool CQvRedlineTools::hasSelectedNotes() const {
    const CQvRed* sheet = currentRedline();
    return sheet && sheet->m_notes.HasSelection();
}

bool CQvRedlineTools::hasSelectedLinks() const {
    const CQvRed* sheet = currentRedline();
    return sheet && sheet->m_links.HasSelection();
}

// Answers the field only when it is visible and has selected text. Null therefore tells the caller
// to go on with the markup selection, not that the frame has no field.
QLineEdit* CQvRedlineTools::promptFieldWithSelection() {
    CMainFrameServices* frame = QvApp().mainFrame();
    QLineEdit* edit = frame ? frame->findChild<QLineEdit*>() : nullptr;
    return edit && edit->isVisible() && edit->hasSelectedText() ? edit : nullptr;
}

// Selected geometry is kept by the overlay view, whereas notes and links keep their selections in
// stores of the sheet. Code that handles the whole selection has to ask both places.
bool CQvRedlineTools::hasSelectedGeometry() const {
    const CQvRedVw* overlay = currentRedlineView();
    return overlay && !overlay->m_selection.IsEmpty();
}

// Selecting

int CQvRedlineTools::RedlineSelectAt(const Rect2& pixels, bool keep) {
    if (!isRedlineAllowed() || !document()) return 0;
    CQvRedVw* overlay = currentRedlineView();
    CQvRed* sheet = currentRedline();
    if (!overlay || !sheet) return 0;
    CQvEngDwgView& binding = *overlay->GetEngView();
    // Without an engine view no pixel can be related to the drawing. The distinct result keeps
    // this apart from 0, which means that nothing was hit.
    if (!binding.view) return kStepRefused;

    // Notes are tried first, then links, then geometry, and the first kind with a hit ends the
    // search. A rectangle that covers one note and five lines answers the hits among notes and
    // never reaches the lines.
    int hits = 0;
    if (notesActive()) {
        hits = sheet->m_notes.SelectAt(binding, pixels, 0);
        if (QvApp().m_noteOptions.m_nNoteSwitch1) view().InvalidateView(false);
    }
    if (hits == 0 && linksActive()) {
        hits = sheet->m_links.SelectAt(binding, pixels, 0);
        if (QvApp().m_linkOptions.m_nLinkSwitch1) view().InvalidateView(false);
    }
    if (hits == 0) {
        // `keep` matters to geometry alone; the calls for notes and links above pass 0 whatever
        // its value.
        hits = overlay->SelectEntities(pixels, keep ? unsigned{kEntitiesKeep} : 0u);
        view().InvalidateView(false);
    }
    return hits;
}

int CQvRedlineTools::RedlineBeginDrag(const Vec2& point, unsigned flags) {
    if (!isRedlineAllowed() || !document()) return 0;
    CQvRedVw* overlay = currentRedlineView();
    CQvRed* sheet = currentRedline();
    if (!overlay || !sheet) return 0;
    CQvEngDwgView& binding = *overlay->GetEngView();
    if (!binding.view) return kStepRefused;
    const Rect2 at = pointRect(point);
    // All three positions are the pressed point, so the first feedback is drawn without
    // displacement and the next call of DrawRedlineDrag has something to erase.
    const DragPositions start{point, point, point};

    // The feedback is drawn over the picture as it is: a repaint now would leave the next erase
    // drawing it afresh. The release repaints.
    if (notesActive() && sheet->m_notes.SelectAt(binding, at, kSelectNewestFirst)) {
        sheet->m_notes.DrawSelectedMoved(binding, surface(), start);
        // The tool set here is the only record of what is being dragged: DrawRedlineDrag compares
        // its `tool` argument with these same ids to choose whose feedback to draw.
        view().SetTool(cmd::kDragNoteTool);
        return 1;
    }
    if (linksActive() && sheet->m_links.SelectAt(binding, at, 0)) {
        sheet->m_links.DrawSelectedMoved(binding, surface(), start);
        view().SetTool(cmd::kDragLinkTool);
        return 1;
    }
    // Anything hit counts, so that the view starts no selection rectangle over it.
    if (overlay->SelectEntities(at, flags) > 0) {
        // No feedback has been drawn on this branch, so a repaint is possible here, unlike for
        // notes and links above.
        view().InvalidateView(false);
        view().SetTool(cmd::kDragSelectionTool);
        return 1;
    }
    // A miss repaints too, because the selection calls above may have changed what is highlighted.
    view().InvalidateView(false);
    return 0;
}

void CQvRedlineTools::DrawRedlineDrag(int tool, const DragPositions& positions) {
    CQvRedVw* overlay = currentRedlineView();
    CQvRed* sheet = currentRedline();
    if (!overlay || !sheet) return;
    CQvEngDwgView& binding = *overlay->GetEngView();
    // The ids exclude each other, so at most one of the three draws; with any other tool the call
    // does nothing.
    if (tool == cmd::kDragNoteTool) sheet->m_notes.DrawSelectedMoved(binding, surface(), positions);
    if (tool == cmd::kDragLinkTool) sheet->m_links.DrawSelectedMoved(binding, surface(), positions);
    if (tool == cmd::kDragSelectionTool) overlay->MoveSelectedItems(surface(), positions);
}

int CQvRedlineTools::TrackRedlineHover(const Vec2& point) {
    if (!document()) return 0;
    const Rect2 at = pointRect(point);
    int hits = 0;
    if (CQvRedVw* overlay = currentRedlineView(); overlay && currentRedline()) {
        CQvLinkStore& links = currentRedline()->m_links;
        // Read before SelectAt, which changes the selection. The view is repainted when the
        // pointer is over a link or has just left one, so that the highlight also goes away;
        // moving over empty space causes no repaint.
        const bool wasSelected = links.HasSelection();
        hits = links.SelectAt(*overlay->GetEngView(), at, 0);
        if (hits || wasSelected) view().InvalidateView(false);
    }
    // The first sheet view may be of another type, which the cast answers with null. Where it
    // fits, the displayed drawing's own links are tracked as well as those of the redline.
    if (auto* shown = dynamic_cast<CQvOzraVw*>(view().GetFirstSheetVw())) {
        CQvLinkStore& own = shown->m_links;
        const bool wasSelected = own.HasSelection();
        hits = own.SelectAt(*shown->GetEngView(), at, 0);
        if (hits || wasSelected) view().InvalidateView(false);
    }
    return hits;
}

int CQvRedlineTools::OpenNoteOrLink(const Vec2& point) {
    if (!document()) return 0;
    const Rect2 at = pointRect(point);
    // Markup lies in front: a hit on a redline note or link returns at once, and the drawing's own
    // links are tried only when the redline gave none.
    if (CQvRedVw* overlay = currentRedlineView(); overlay && currentRedline()) {
        CQvEngDwgView& binding = *overlay->GetEngView();
        if (!binding.view) return kStepRefused;
        CQvRed* sheet = currentRedline();
        if (notesActive()) {
            const int hits = sheet->m_notes.SelectAt(binding, at, kSelectNewestFirst);
            if (hits) {
                // ShowSelected answers 1 only when the user changed the text, so merely reading a
                // note does not mark the redline as modified.
                if (sheet->m_notes.ShowSelected(sheet->drawing(), 0)) markChanged(*sheet);
                return hits;
            }
        }
        if (linksActive()) {
            const int hits = sheet->m_links.SelectAt(binding, at, 0);
            if (hits) {
                sheet->m_links.FollowSelected(sheet->drawing(), 0);
                return hits;
            }
        }
    }
    if (auto* shown = dynamic_cast<CQvOzraVw*>(view().GetFirstSheetVw())) {
        const int hits = shown->m_links.SelectAt(*shown->GetEngView(), at, 0);
        // Mode 2 hands the target to the desktop, while links of the redline are followed with
        // mode 0 above.
        if (hits) shown->m_links.FollowSelected(shown->drawing(), 2);
        return hits;
    }
    return 0;
}

void CQvRedlineTools::RedlineDeleteSelection() {
    CQvRedVw* overlay = currentRedlineView();
    CQvRed* sheet = currentRedline();
    if (!isRedlineAllowed() || !overlay || !sheet) return;
    if (overlay->DeleteSelection() > 0) markChanged(*sheet);

    bool removedItem = false;
    // The casts give both pointers the base type, because a braced list in a range loop needs
    // elements of one type.
    for (CQvItemStore* store : {static_cast<CQvItemStore*>(&sheet->m_notes),
                                static_cast<CQvItemStore*>(&sheet->m_links)}) {
        std::shared_ptr<CQvQuery> removed = store->RemoveSelected(sheet->drawing(), 0);
        if (!removed) continue;
        // The kind must be set before the record is pushed, since undoStoredItem chooses by it and
        // would otherwise not restore the item. Clearing the selected flag keeps a later restore
        // from bringing the old highlight back.
        removed->SetKind(kItemDeleted);
        removed->SetSelected(false);
        // The record is moved away, so `removed` is empty from here on and must not be used again.
        overlay->PushUndoRecord(std::move(removed));
        markChanged(*sheet);
        removedItem = true;
    }
    if (removedItem || sheet->m_bModified) view().InvalidateView(false);
}

// Moving and copying

int CQvRedlineTools::RedlineMoveItems(const Vec2& dragStart, const Vec2& current) {
    CQvRedVw* overlay = currentRedlineView();
    Vec3 from{};
    Vec3 to{};
    if (!isRedlineAllowed() || !overlay || !toWorld(dragStart, from) || !toWorld(current, to)) {
        return kStepRefused;
    }
    // The distance is taken between converted points, so it is in drawing units: from (10, 5) to
    // (13, 9) gives (3, 4, 0). The zero keeps the height of each entity.
    const Vec3 offset{to.x - from.x, to.y - from.y, 0};
    DwgRecord* drawing = overlay->drawing();
    std::vector<ItemPtr> records;
    for (const ItemPtr& item : overlay->m_selection) {
        const MoveResult moved = QvMoveEntity(drawing, item->entityId(drawing), offset);
        // An entity that cannot be moved is skipped without a record, and the rest of the
        // selection still moves.
        if (!moved.id) continue;
        // The id answered by the move need not be the old one. It has to be stored before the
        // record is built from the item's entity, or the undo would look for the wrong entity.
        item->setEntityId(drawing, moved.id);
        auto record = std::make_shared<COzraItem>(item->GetEntity(), kItemMoved);
        record->SetMoveOffset(offset);
        records.push_back(std::move(record));
    }
    // Nothing moved, so there is nothing to undo and the redline is not reported as changed.
    if (records.empty()) return kStepDone;
    finishChange(records);
    view().InvalidateView(false);
    return kStepDone;
}

int CQvRedlineTools::RedlineCopyItems(const Vec2& dragStart, const Vec2& current) {
    CQvRedVw* overlay = currentRedlineView();
    Vec3 from{};
    Vec3 to{};
    if (!isRedlineAllowed() || !overlay || !toWorld(dragStart, from) || !toWorld(current, to)) {
        return kStepRefused;
    }
    // The counter belongs to the overlay and goes up on every call, even when no entity can be
    // copied, so that repeated copies do not cover one another.
    ++overlay->m_nCopies;
    // Each copy goes half a drawing unit further right and down. For a drag of (10, 4) as the
    // third copy the shift is 1.5, giving dx 11.5 and dy 2.5. A counter that is not positive adds
    // no shift.
    const double shift = overlay->m_nCopies > 0 ? overlay->m_nCopies / 2.0 : 0.0;
    const double dx = to.x - from.x + shift;
    const double dy = to.y - from.y - shift;
    std::vector<ItemPtr> records;
    for (const ItemPtr& item : overlay->m_selection) {
        ItemPtr copy =
            overlay->CopyItemEntity(item.get(), *overlay->GetEngView(), dx, dy, paperSpaceFlag());
        if (copy) records.push_back(std::move(copy));
    }
    if (records.empty()) return kStepDone;
    finishChange(records);
    view().InvalidateView(false);
    return kStepDone;
}

int CQvRedlineTools::RedlineMoveNote(const Vec2& point) {
    CQvRed* sheet = currentRedline();
    Vec3 at{};
    if (!isRedlineAllowed() || !sheet || !toWorld(point, at)) return kStepRefused;
    // With this option off the step counts as done but the note stays where it is; copying a note
    // does not depend on it.
    if (!QvApp().m_noteOptions.m_nNoteDependent) return kStepDone;
    // A note goes to the point itself, not by a distance as links and geometry do. The answer is
    // an unlisted note with the old state, which MoveItemBack later uses.
    std::shared_ptr<CQvNote> before = sheet->m_notes.MoveSelectedTo(sheet->drawing(), at.x, at.y);
    if (!before) return kStepDone;
    before->SetKind(kItemMoved);
    // finishChange takes a span of base pointers, so the note needs a converted local variable
    // that lives until the call returns.
    const ItemPtr record = before;
    finishChange(std::span(&record, 1));
    view().InvalidateView(false);
    return kStepDone;
}

int CQvRedlineTools::RedlineCopyNote(const Vec2& point) {
    CQvRed* sheet = currentRedline();
    Vec3 at{};
    if (!isRedlineAllowed() || !sheet || !toWorld(point, at)) return kStepRefused;
    std::shared_ptr<CQvNote> copy =
        sheet->m_notes.CopySelected(sheet->drawing(), at.x, at.y, paperSpaceFlag());
    if (!copy) return kStepDone;
    // As an added item, the copy is taken back by its number: undoStoredItem removes it from the
    // store.
    copy->SetKind(kItemAdded);
    const ItemPtr record = copy;
    finishChange(std::span(&record, 1));
    view().InvalidateView(false);
    return kStepDone;
}

int CQvRedlineTools::RedlineMoveLink(const Vec2& dragStart, const Vec2& current) {
    CQvRed* sheet = currentRedline();
    Vec3 from{};
    Vec3 to{};
    if (!isRedlineAllowed() || !sheet || !toWorld(dragStart, from) || !toWorld(current, to)) {
        return kStepRefused;
    }
    if (!QvApp().m_linkOptions.m_nLinkDependent) return kStepDone;
    // Links move by the distance between the two points, so it does not matter where on the
    // outline the drag began. The answer holds the state before the move and serves as the undo
    // record.
    std::shared_ptr<CQvLink> before =
        sheet->m_links.MoveSelected(sheet->drawing(), to.x - from.x, to.y - from.y);
    if (!before) return kStepDone;
    before->SetKind(kItemMoved);
    const ItemPtr record = before;
    finishChange(std::span(&record, 1));
    view().InvalidateView(false);
    return kStepDone;
}

int CQvRedlineTools::RedlineCopyLink(const Vec2& dragStart, const Vec2& current) {
    CQvRed* sheet = currentRedline();
    Vec3 from{};
    Vec3 to{};
    if (!isRedlineAllowed() || !sheet || !toWorld(dragStart, from) || !toWorld(current, to)) {
        return kStepRefused;
    }
    std::shared_ptr<CQvLink> copy = sheet->m_links.CopySelected(sheet->drawing(), to.x - from.x,
                                                                to.y - from.y, paperSpaceFlag());
    if (!copy) return kStepDone;
    // Marks the record so that undo removes the copy; the link it was copied from is not touched.
    copy->SetKind(kItemAdded);
    const ItemPtr record = copy;
    finishChange(std::span(&record, 1));
    view().InvalidateView(false);
    return kStepDone;
}

// Undo

void CQvRedlineTools::UndoRedlineEdit() {
    CQvRedVw* overlay = currentRedlineView();
    if (!isRedlineAllowed() || !overlay || !currentRedline()) return;
    const ItemPtr record = overlay->PopSelectedItem();
    if (!record) return;
    CQvRed& sheet = *currentRedline();
    // Stays true for geometry, because undoGeometry reports no result; only notes and links can
    // turn it to false.
    bool isChanged = true;
    // The derived types are tested first, because only notes and links live in a store with
    // numbers. Every other record is treated as plain geometry.
    if (auto note = std::dynamic_pointer_cast<CQvNote>(record)) {
        isChanged = undoStoredItem(sheet.m_notes, note);
    } else if (auto link = std::dynamic_pointer_cast<CQvLink>(record)) {
        isChanged = undoStoredItem(sheet.m_links, link);
    } else {
        undoGeometry(*record);
    }
    // Taking a change back is a change too: only a save makes the redline unmodified. A note or
    // link that could not be put back leaves the flag as it was.
    if (isChanged) markChanged(sheet);
    repaintAfresh();
}

bool CQvRedlineTools::undoStoredItem(CQvItemStore& store, const std::shared_ptr<CQvQuery>& record) {
    // Relies on UndoRedlineEdit having checked that a redline exists; the pointer is not tested
    // again here.
    DwgRecord* drawing = currentRedline()->drawing();
    switch (record->GetKind()) {
        case kItemAdded: {
            // Numbers count from 1 and places from 0, so the item with number 3 is removed at
            // place 2.
            const std::shared_ptr<CQvQuery> removed =
                store.RemoveAt(drawing, record->GetNumber() - 1);
            // The loop takes out every entry for the item, in case it is listed more than once.
            // `removed` still owns the item meanwhile, so the pointer stays valid during the
            // comparison.
            while (store.m_selection.Remove(removed.get())) {
            }
            return removed != nullptr;
        }
        case kItemDeleted:
            if (!store.RestoreItem(drawing, record)) return false;
            // Changed only after the restore has succeeded; a failed one leaves the record marked
            // as deleted.
            record->SetKind(kItemAdded);
            return true;
        case kItemMoved:
            // The record holds the earlier state of the item, so the item returns to a stored
            // place, whereas geometry is moved by a negated offset.
            return store.MoveItemBack(drawing, *record) != nullptr;
        default:
            return false;
    }
}

void CQvRedlineTools::undoGeometry(const COzraItem& record) {
    // Like undoStoredItem, this depends on the caller's check that the overlay exists.
    CQvRedVw* overlay = currentRedlineView();
    DwgRecord* drawing = overlay->drawing();
    switch (record.GetKind()) {
        case kItemAdded: {
            const DwgEntId id = record.entityId(drawing);
            // The record and the selected items are different objects, so they are compared by
            // entity id. Selected entries go before the entity is deleted, so that none is left
            // naming it. Erasing answers the next entry, which is why the loop advances only in
            // the other branch.
            for (auto entry = overlay->m_selection.begin(); entry != overlay->m_selection.end();) {
                if ((*entry)->entityId(drawing) != id) {
                    ++entry;
                    continue;
                }
                entry = overlay->m_selection.erase(entry);
            }
            overlay->DeleteItemEntity(&record);
            break;
        }
        case kItemDeleted:
            overlay->DeleteItemEntity(&record);
            break;
        case kItemMoved: {
            // Moves the entity by the opposite distance: a recorded (3, 4, 0) becomes (-3, -4, 0).
            // The record was built after the move and so names the moved entity.
            const Vec3& offset = record.GetMoveOffset();
            QvMoveEntity(drawing, record.entityId(drawing), {-offset.x, -offset.y, -offset.z});
            break;
        }
        default:
            break;
    }
}

bool CQvRedlineTools::UpdateUndoRedline() const {
    const CQvRedVw* overlay = currentRedlineView();
    return isRedlineAllowed() && overlay && !overlay->m_undo.IsEmpty();
}

QString CQvRedlineTools::undoRedlineLabel() const {
    const CQvRedVw* overlay = currentRedlineView();
    const COzraItem* newest = overlay ? overlay->m_undo.GetHead() : nullptr;
    // An empty undo list and a record of an unknown kind get the same label.
    if (!newest) return text::kUndoNothing;
    switch (newest->GetKind()) {
        case kItemAdded:
            return text::kUndoAdd;
        case kItemDeleted:
            return text::kUndoDelete;
        case kItemMoved:
            return text::kUndoMove;
        default:
            return text::kUndoNothing;
    }
}

// Duplicating, editing and stepping

void CQvRedlineTools::CopyRedlineSelection() {
    // Selected text in the prompt field takes precedence over markup. The test comes before the
    // check for redlining, so text can be copied even where markup may not be edited.
    if (QLineEdit* edit = promptFieldWithSelection()) {
        edit->copy();
        return;
    }
    CQvRedVw* overlay = currentRedlineView();
    CQvRed* sheet = currentRedline();
    if (!isRedlineAllowed() || !overlay || !sheet) return;
    // For links and geometry only the difference between the two points counts, so any start would
    // do. At 10 pixels to a drawing unit, 20 pixels become 2 units right and 2 down.
    const Vec2 start{0, 0};
    const Vec2 shifted{kDuplicateShiftPixels, kDuplicateShiftPixels};
    // A note needs an absolute target, so its present pixel position is read first: a note at
    // (100, 50) is copied to (120, 70). Only the first selected note is copied.
    if (CQvQuery* first = sheet->m_notes.firstSelected()) {
        const Vec2 at = static_cast<CQvNote*>(first)->pixelOf(*overlay->GetEngView());
        RedlineCopyNote({at.x + kDuplicateShiftPixels, at.y + kDuplicateShiftPixels});
    }
    // These tests are not alternatives: one command copies a selected note, link and geometry
    // together, each through its own step with its own undo record.
    if (sheet->m_links.HasSelection()) RedlineCopyLink(start, shifted);
    if (!overlay->m_selection.IsEmpty()) RedlineCopyItems(start, shifted);
}

void CQvRedlineTools::CutRedlineSelection() {
    CQvRedVw* overlay = currentRedlineView();
    if (!isRedlineAllowed() || !overlay) return;
    // Acts on selected geometry alone and marks the redline only if something was deleted;
    // RedlineDeleteSelection handles notes and links too.
    if (overlay->DeleteSelection() > 0 && currentRedline()) markChanged(*currentRedline());
}

void CQvRedlineTools::EditNoteOrLink() {
    CQvRed* sheet = currentRedline();
    if (!isRedlineAllowed() || !sheet) return;
    // When links and notes are both selected, the link is edited and the notes are left alone.
    const int changed = sheet->m_links.HasSelection()
                            ? sheet->m_links.EditSelected(sheet->drawing(), 0)
                            : sheet->m_notes.EditSelected(sheet->drawing(), 0);
    if (changed) markChanged(*sheet);
}

void CQvRedlineTools::StartMoveNotes() {
    // Only a note can be placed this way, so without a selected one neither the prompt nor the
    // tool changes.
    if (!hasSelectedNotes()) return;
    view().SetPrompt(kPromptPane, text::kPromptMarkNote, false);
    view().SetTool(cmd::kPlaceItemTool);
}

void CQvRedlineTools::SelectNextNote() {
    // This check also guarantees that the redline exists, which the next line uses without a test
    // of its own.
    if (!CanSelectNextNote()) return;
    currentRedline()->m_notes.SelectNext();
    if (QvApp().m_noteOptions.m_nNoteSwitch1) view().InvalidateView(false);
}

void CQvRedlineTools::SelectNextLink() {
    CQvRed* sheet = currentRedline();
    if (!QvApp().m_noteOptions.m_nNoteSwitch2 || !sheet) return;
    if (!QvApp().m_linkOptions.m_nLinkSwitch2) return;
    sheet->m_links.SelectNext();
    if (QvApp().m_linkOptions.m_nLinkSwitch1) view().InvalidateView(false);
}

void CQvRedlineTools::RedlineOnChar() {
    CQvRed* sheet = currentRedline();
    if (!document() || !sheet) return;
    // Mode -1 goes through every selected note, and then every selected link is followed. Only a
    // changed note text marks the redline; following a link does not.
    if (sheet->m_notes.ShowSelected(sheet->drawing(), -1)) markChanged(*sheet);
    sheet->m_links.FollowSelected(sheet->drawing(), -1);
}

bool CQvRedlineTools::CanCopyRedline() const {
    // Selected text in the prompt field is enough, in line with CopyRedlineSelection, which copies
    // it before looking at markup.
    return promptFieldWithSelection() || HasRedlineSelection();
}

bool CQvRedlineTools::HasRedlineSelection() const {
    return isRedlineAllowed() &&
           (hasSelectedNotes() || hasSelectedLinks() || hasSelectedGeometry());
}

bool CQvRedlineTools::CanSelectNextNote() const {
    const CQvRed* sheet = currentRedline();
    // An empty store disables the command, since there would be nothing to step to; a selection is
    // not needed.
    return notesActive() && sheet && !sheet->m_notes.IsEmpty();
}

bool CQvRedlineTools::CanSelectNextLink() const {
    const CQvRed* sheet = currentRedline();
    return notesActive() && linksActive() && sheet && !sheet->m_links.IsEmpty();
}

bool CQvRedlineTools::CanEditNoteOrLink() const {
    return isRedlineAllowed() && (hasSelectedNotes() || hasSelectedLinks());
}

bool CQvRedlineTools::CanOpenNoteOrLink() const {
    // Does not ask isRedlineAllowed, and neither does RedlineOnChar, so a selected note or link
    // can be opened where editing is not allowed.
    return hasSelectedNotes() || hasSelectedLinks();
}

// The command table

void CQvRedlineTools::bindRedlineCommands() {
    // The handlers bound below capture `this`, so this object has to live as long as the view can
    // call them.
    CQvView& target = view();
    const auto allowed = [this] { return isRedlineAllowed(); };
    const auto hasRedline = [this] { return isRedlineAllowed() && currentRedlineView(); };
    target.on(cmd::kRedline, [this] { OnRedline(); });
    for (const cmd::Id tool : kRedlineTools) {
        // `tool` is captured by value because the loop variable is gone by the time the command
        // runs.
        target.on(tool, [this, tool] { view().SetTool(tool); })
            .enabledIf([this] { return UpdateRedlineTool(); })
            .checkedIf([this, tool] { return view().GetTool() == tool; });
    }
    target.on(cmd::kSelectMarkup, [this] { view().SetTool(cmd::kSelectMarkup); })
        .enabledIf(allowed)
        .checkedIf([this] { return view().GetTool() == cmd::kSelectMarkup; });
    target.on(cmd::kRedlineOpen, [this] { OnRedlineOpen(); }).enabledIf(allowed);
    target.on(cmd::kRedlineNew, [this] { OnRedlineNew(); }).enabledIf(hasRedline);
    target.on(cmd::kRedlineSave, [this] { OnRedlineSave(); }).enabledIf(hasRedline);
    target.on(cmd::kRedlineSaveAs, [this] { OnRedlineSaveAs(); }).enabledIf(hasRedline);
    target.on(cmd::kRedlineClose, [this] { OnRedlineClose(); }).enabledIf(hasRedline);
    // The menu names what the undo takes back.
    target.on(cmd::kUndo, [this] { UndoRedlineEdit(); })
        .enabledIf([this] { return UpdateUndoRedline(); })
        .labelledBy([this] { return undoRedlineLabel().toStdString(); });
    target.on(cmd::kSnapSettings, [this] { OnRedlineSettings(); }).enabledIf([this] {
        // Reads the first sheet view's own flag instead of isRedlineAllowed; without a sheet view
        // the command is disabled.
        const CQvSheetVw* first = view().GetFirstSheetVw();
        return first && first->m_bCanRedline;
    });
    // The Edit commands of markup are enabled only where they act.
    for (const EditCommand& command : kEditCommands) {
        // The member pointers are copied into the handlers, so these hold no reference to the loop
        // variable.
        target.on(command.id, [this, action = command.action] { (this->*action)(); })
            .enabledIf([this, enabled = command.enabled] { return (this->*enabled)(); });
    }
}
