#pragma once

// The redline commands and markup steps of the main drawing view. `CQvView` derives from
// `CQvRedlineTools`; its mouse handlers call the steps when a gesture is complete, and its
// constructor calls `bindRedlineCommands`. Points are in device pixels of the view's window.
//
// The view's current redline is its redline sheet view (its overlay); every step works on it, and
// on the redline sheet that it shows. Every change marks that sheet modified and leaves an undo
// record; only a save clears the modified flag.

#include <QString>
#include <span>
#include <string>

#include "viewengine/include/linear_algebra.h"
#include "viewer/markup/redline/items.h"

class CQvDoc;
class CQvEngView;
class CQvEngDwgView;
class CQvRed;
class CQvRedVw;
class CQvView;
class QLineEdit;

namespace canvas {
class Surface;
}

/// What `CheckRedlineReady` answers.
enum RedlineReadiness { kRedlineNotReady = 0, kRedlineReady = 1, kRedlineReadyAfterPlanView = 6 };

/// What the markup steps answer besides an entity id.
enum RedlineStepStatus { kStepDone = 0, kStepRefused = -1, kStepNoText = 2, kStepNoMemory = 1000 };

class CQvRedlineTools {
public:
    CQvRedlineTools() = default;
    CQvRedlineTools(const CQvRedlineTools&) = delete;
    CQvRedlineTools& operator=(const CQvRedlineTools&) = delete;
    virtual ~CQvRedlineTools() = default;

    /// Puts the redline commands, the markup tools and the Edit commands of markup in the view's
    /// command table.
    void bindRedlineCommands();

    // The current redline.
    CQvRedVw* currentRedlineView() const;
    CQvRed* currentRedline() const;
    bool isRedlineAllowed() const;

    // Redline files.
    void OnRedline();
    void OnRedlineNew();
    void OnRedlineOpen();
    void OnRedlineSave();
    void OnRedlineSaveAs();
    void OnRedlineClose();
    void OnRedlineSettings();
    /// Whether a redline tool is available: markup of paper space needs the application's switch.
    bool UpdateRedlineTool() const;

    // Making markup.
    /// A RedlineReadiness.
    int CheckRedlineReady();
    /// 0, or -1 without a binding.
    static int PixelToWorld(const CQvEngView* binding, bool is3D, const Vec2& pixel, Vec3& world);
    static void RedrawEntities(CQvEngView& binding, std::span<const DwgEntId> ids);

    /// These four answer the new entity's id, 0 when it could not be written, or -1.
    DwgEntId RedlineAddLine(const Vec2& anchor, const Vec2& current);
    DwgEntId RedlineAddCircle(const Vec2& anchor, const Vec2& current);
    DwgEntId RedlineAddRectangle(const Vec2& anchor, const Vec2& current);
    /// The head lies at the anchor.
    DwgEntId RedlineAddArrow(const Vec2& anchor, const Vec2& current);
    /// Asks for the text when none is given. A RedlineStepStatus.
    int RedlineAddText(const Vec2& anchor, const Vec2& current, const std::string* text = nullptr);
    /// Takes the height of the box as the document's text height. 1, or -1.
    int RedlineSetTextHeight(const Vec2& anchor, const Vec2& current);
    DwgEntId RedlineAddPolyline(std::span<const Vec2> points, bool closed, float bulge);
    /// The bulge that makes a cloud's arcs point outward, whichever way it was drawn.
    static float CloudBulge(std::span<const Vec2> points);
    int RedlinePlaceNote(const Vec2& point);
    int RedlineAddLink(std::span<const Vec2> points);

    // Selecting, moving and deleting.
    int RedlineSelectAt(const Rect2& pixels, bool keep);
    /// The selection flags are SelectFlags of the geometry. Answers 1 when anything was hit, and
    /// then chooses the drag tool.
    int RedlineBeginDrag(const Vec2& point, unsigned flags);
    int TrackRedlineHover(const Vec2& point);
    int OpenNoteOrLink(const Vec2& point);
    void RedlineDeleteSelection();
    int RedlineMoveItems(const Vec2& dragStart, const Vec2& current);
    int RedlineCopyItems(const Vec2& dragStart, const Vec2& current);
    int RedlineMoveNote(const Vec2& point);
    int RedlineCopyNote(const Vec2& point);
    int RedlineMoveLink(const Vec2& dragStart, const Vec2& current);
    int RedlineCopyLink(const Vec2& dragStart, const Vec2& current);
    /// The drag feedback of what a drag tool moves.
    void DrawRedlineDrag(int tool, const DragPositions& positions);

    // Edit commands.
    void UndoRedlineEdit();
    bool UpdateUndoRedline() const;
    /// The label of Edit Undo for the newest record.
    QString undoRedlineLabel() const;
    void CopyRedlineSelection();
    void CutRedlineSelection();
    void PasteRedline() {}
    void EditNoteOrLink();
    void StartMoveNotes();
    void SelectNextNote();
    void SelectNextLink();
    void RedlineOnChar();
    /// Text selected in the prompt field, or markup selected where redlining is allowed.
    bool CanCopyRedline() const;
    bool HasRedlineSelection() const;
    /// Whether stepping finds anything: the options allow it and the redline has notes or links.
    bool CanSelectNextNote() const;
    bool CanSelectNextLink() const;
    bool CanEditNoteOrLink() const;
    bool CanOpenNoteOrLink() const;
    bool CanCutRedline() const { return false; }

private:
    CQvView& view();
    const CQvView& view() const;
    CQvDoc* document() const;
    canvas::Surface& surface();
    int paperSpaceFlag() const;
    bool toWorld(const Vec2& pixel, Vec3& world);
    /// Replaces the current redline by a new sheet, saving the old one first if asked.
    void replaceCurrentRedline(std::unique_ptr<CQvRed> redline);
    int currentRedlineIndex() const;
    void removeCurrentRedline();
    /// Marks the redline modified, tells the views and pushes the records.
    void finishChange(std::span<const ItemPtr> records);
    /// Marks the redline modified and has every window that shows it paint it again.
    void markChanged(CQvRed& sheet);
    void finishEntities(std::span<const DwgEntId> ids);
    void refreshNotes();
    void refreshLinks();
    /// Asks for the whole picture to be drawn again. A cleared device alone would show nothing.
    void repaintAfresh();
    void returnToPreviousTool();
    /// Takes back the edit of a note or link that the record holds; false when nothing changed.
    /// The record is deleted, or owned by the store again.
    bool undoStoredItem(CQvItemStore& store, const std::shared_ptr<CQvQuery>& record);
    void undoGeometry(const COzraItem& record);
    bool hasSelectedNotes() const;
    bool hasSelectedLinks() const;
    bool hasSelectedGeometry() const;
    /// The main frame's prompt field while it shows and has text selected; else null.
    static QLineEdit* promptFieldWithSelection();
};
