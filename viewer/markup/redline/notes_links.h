#pragma once

// Notes and links: markup that carries data. Both live as entities of the redline drawing and keep
// their data as 260 bytes of extended data. A note is a block reference of "BRMKNOTE" whose data
// of application "BRMKNOTE" holds "NOTE=" and its text; a link is a closed polyline on layer
// "BRMKLINK" whose data of application "PE_URL" holds "file://" and its target, padded with "X".
// The drawing is the record of truth: items keep their entity's offset, geometry, number and
// flags, and hold a text or target only while it is read, written or followed.

#include <span>
#include <string>
#include <vector>

#include "viewer/markup/redline/items.h"

class CQvEngDwg;

/// The size of the extended data that notes and links write.
inline constexpr int kItemDataSize = 260;
/// A note's text, in bytes of the drawing's code page.
inline constexpr int kNoteTextLength = 249;
/// Vertices that a link keeps.
inline constexpr int kLinkVertexLimit = 256;

/// A closed outline that leads to a file or a web address.
class CQvLink : public CQvQuery {
public:
    /// Writes the polyline, its vertices and its end with the target "LINK=", and keeps the points.
    /// 1, or 0 when anything fails.
    int WriteEntity(DwgRecord* drawing, std::span<const Vec2> points, int paperSpace);
    /// Reads the target into `m_strTarget`; its length, or -1.
    int ReadTarget(DwgRecord* drawing);
    /// Writes "file://" and `m_strTarget` as a "PE_URL" block; the length kept, or -1.
    int WriteTarget(DwgRecord* drawing);

    bool InRect(CQvEngDwgView& binding, const Rect2& pixels) override;
    bool HitTest(CQvEngDwgView& binding, double x, double y, double tolerance) override;
    void SetSelected(bool selected) override;
    int EraseEntity(DwgRecord* drawing) override;
    void DrawMoved(CQvEngDwgView& binding, canvas::Surface& surface,
                   const DragPositions& positions) override;

    /// The outline in pixels, closed by its first point.
    std::vector<canvas::Point> outlinePixels(CQvEngDwgView& binding) const;
    /// Moves the outline and its entity.
    bool moveBy(DwgRecord* drawing, const Vec3& offset);

    std::vector<Vec3> m_vertices;
    bool m_bErasePending = false;
    std::string m_strTarget;
};

/// A numbered symbol with a text.
class CQvNote : public CQvQuery {
public:
    enum CreationState { kCreated = 0, kTextCancelled = 2 };

    /// Writes the block reference with the text "NOTE=". 1, or 0.
    int WriteEntity(DwgRecord* drawing, double x, double y, int paperSpace, double scale);
    /// Reads the text after "NOTE=" into `m_strText`; its length, or -1.
    int ReadText(DwgRecord* drawing);
    /// Writes `m_strText`, which starts with "NOTE=". A failure has been reported.
    int WriteText(DwgRecord* drawing);

    bool InRect(CQvEngDwgView& binding, const Rect2& pixels) override;
    bool HitTest(CQvEngDwgView& binding, double x, double y, double tolerance) override;
    int EraseEntity(DwgRecord* drawing) override;
    void DrawMoved(CQvEngDwgView& binding, canvas::Surface& surface,
                   const DragPositions& positions) override;

    Vec2 pixelOf(CQvEngDwgView& binding) const;
    bool moveTo(DwgRecord* drawing, const Vec3& position);

    Vec3 m_position{};
    double m_scale = 1.0;
    std::string m_strText;
    int m_nCreation = kCreated;
    int m_nPaperSpace = 0;
};

/// One hyperlink of a drawing, as the display list collects it.
struct HyperlinkRecord {
    std::string target;
    std::vector<Vec2> outline;
};

class CQvLinkStore : public CQvItemStore {
public:
    int Draw(CQvEngDwgView& binding, canvas::Surface& surface) override;
    /// 0; -1 for an entity that cannot be read; 1000 without memory; the engine's lookup result
    /// when the drawing registers neither application.
    int Load(DwgRecord* drawing) override;
    /// A new target for the first selected link: 1 when it was changed.
    int EditSelected(DwgRecord* drawing, int mode) override;
    CQvQuery* RestoreItem(DwgRecord* drawing, const std::shared_ptr<CQvQuery>& record) override;
    CQvQuery* MoveItemBack(DwgRecord* drawing, const CQvQuery& record) override;

    /// Replaces the links by one for each record. 0.
    int LoadFromRecords(const std::vector<HyperlinkRecord>& records);

    /// A link from an outline, with a target that the user chooses. Null when cancelled or failed.
    std::shared_ptr<CQvLink> AddLink(DwgRecord* drawing, std::span<const Vec2> points,
                                     int paperSpace);
    /// -1 follows every selected link in the viewer, 2 hands the first to the desktop, any other
    /// follows the first.
    int FollowSelected(DwgRecord* drawing, int mode);

    std::shared_ptr<CQvLink> CopySelected(DwgRecord* drawing, double dx, double dy, int paperSpace);
    /// Answers an unlisted link that holds the state before the move, or null.
    std::shared_ptr<CQvLink> MoveSelected(DwgRecord* drawing, double dx, double dy);
    /// Moves the link so that its first vertex lies at the point.
    CQvLink* MoveLinkTo(DwgRecord* drawing, int number, const Vec3& point);
    /// Brings a deleted link back at its number; null when that place does not exist.
    CQvLink* RestoreLink(DwgRecord* drawing, const std::shared_ptr<CQvLink>& link);

    /// Draws with the outline option as given. Drawn incrementally, in exclusive-or over what was
    /// drawn before, a link that was deselected is drawn once more to erase its highlight; on a
    /// picture drawn afresh only the selected links are highlighted.
    int DrawOutlines(CQvEngDwgView& binding, canvas::Surface& surface, bool showOutlines,
                     bool isIncremental);

private:
    CQvLink* firstLink() const { return static_cast<CQvLink*>(firstSelected()); }
    bool followInViewer(DwgRecord* drawing, CQvLink& link, bool reportUnreadable);
};

class CQvNoteStore : public CQvItemStore {
public:
    int Draw(CQvEngDwgView& binding, canvas::Surface& surface) override;
    int Load(DwgRecord* drawing) override;
    int EditSelected(DwgRecord* drawing, int mode) override;
    CQvQuery* RestoreItem(DwgRecord* drawing, const std::shared_ptr<CQvQuery>& record) override;
    CQvQuery* MoveItemBack(DwgRecord* drawing, const CQvQuery& record) override;

    /// A note at a point, with a text that the user gives. Null when cancelled or failed.
    std::shared_ptr<CQvNote> AddNote(DwgRecord* drawing, double x, double y, int paperSpace,
                                     double scale);
    /// -1 shows every selected note in turn, any other the first. 1 when a text was changed.
    int ShowSelected(DwgRecord* drawing, int mode);

    std::shared_ptr<CQvNote> CopySelected(DwgRecord* drawing, double x, double y, int paperSpace);
    /// Answers an unlisted note that holds the state before the move, or null.
    std::shared_ptr<CQvNote> MoveSelectedTo(DwgRecord* drawing, double x, double y);
    CQvNote* MoveNoteTo(DwgRecord* drawing, int number, const Vec3& point);
    CQvNote* RestoreNote(DwgRecord* drawing, const std::shared_ptr<CQvNote>& note);

    /// The half size of the symbol on a surface, in pixels.
    static int symbolSize(const canvas::Surface& surface);

private:
    CQvNote* firstNote() const { return static_cast<CQvNote*>(firstSelected()); }
};

/// The link file dialog's filter from the "File Types" section of the settings file, appended to
/// `filter`. 1 when the section held anything.
int QvBuildLinkFilter(std::string& filter);
