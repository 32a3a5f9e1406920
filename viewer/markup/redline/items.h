#pragma once

// The records by which the viewer keeps track of markup entities, the lists that hold them and the
// stores of notes and links. A record names its entity by the entity's offset in the drawing's
// entity store, which stays valid while records are added, and turns it into an id only around
// each engine call.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/canvas/geometry.h"
#include "viewengine/include/entities.h"

class CQvEngDwgView;

namespace canvas {
class Surface;
}

/// What a record stands for.
enum ItemKind { kItemData = -1, kItemAdded = 1, kItemDeleted = 2, kItemMoved = 3 };

/// The offset of no entity.
inline constexpr std::int32_t kNoEntityOffset = -1;

/// Where a drag began, and the previous and current pointer positions, in device pixels. An anchor
/// of (-1, -1) ends the drag.
struct DragPositions {
    Vec2 anchor;
    Vec2 previous;
    Vec2 current;
};

inline constexpr Vec2 kDragEnded{-1.0, -1.0};

/// One markup entity, and what happened to it.
class COzraItem {
public:
    COzraItem(std::int32_t entityOffset, int kind);
    COzraItem(const COzraItem&) = delete;
    COzraItem& operator=(const COzraItem&) = delete;
    virtual ~COzraItem() = default;

    /// The outline of the entity in white exclusive-or, erased at the previous position and drawn
    /// at the current one. Draws nothing for an entity that cannot be read.
    virtual void Draw(CQvEngDwgView* binding, canvas::Surface& surface,
                      const DragPositions& positions);

    std::int32_t GetEntity() const { return m_nEntity; }
    void SetEntity(std::int32_t offset) { m_nEntity = offset; }
    /// The id of the entity in `drawing` now; 0 for none.
    DwgEntId entityId(const DwgRecord* drawing) const;
    /// Keeps the offset of an id.
    void setEntityId(const DwgRecord* drawing, DwgEntId id);

    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    const Vec3& SetMoveOffset(const Vec3& offset);
    const Vec3& GetMoveOffset() const { return m_moveOffset; }

private:
    /// The outline of a polyline in pixels, closed; read at a drag's first call.
    bool cacheOutline(CQvEngDwgView& binding, DwgEntId id, bool isClosed);
    void drawOutline(CQvEngDwgView& binding, canvas::Surface& surface, const DwgEntRecord& entity,
                     canvas::Point shift);

    std::vector<canvas::Point> m_outline;
    std::int32_t m_nEntity;
    int m_nKind;
    Vec3 m_moveOffset{};
};

/// A record that carries data of its own: a note or a link.
class CQvQuery : public COzraItem {
public:
    CQvQuery() : COzraItem(0, kItemData) {}

    virtual bool InRect(CQvEngDwgView& /*binding*/, const Rect2& /*pixels*/) { return false; }
    virtual bool HitTest(CQvEngDwgView& /*binding*/, double /*x*/, double /*y*/,
                         double /*tolerance*/) {
        return false;
    }
    virtual void SetSelected(bool selected) { m_bSelected = selected; }
    /// Erases the entity, or brings it back.
    virtual int EraseEntity(DwgRecord* /*drawing*/) { return 0; }
    /// The feedback while the item is dragged.
    virtual void DrawMoved(CQvEngDwgView& /*binding*/, canvas::Surface& /*surface*/,
                           const DragPositions& /*positions*/) {}

    bool IsSelected() const { return m_bSelected; }
    int GetNumber() const { return m_nNumber; }
    void SetNumber(int number) { m_nNumber = number; }

protected:
    bool m_bSelected = false;
    int m_nNumber = 0;
};

/// A record, which every list that holds it shares: a note that was made is in its store and in
/// the undo list at once, and one undo list may name a record twice.
using ItemPtr = std::shared_ptr<COzraItem>;

/// Records in order. A record lives as long as some list, or some caller, holds it.
class CQvItemList {
public:
    using Items = std::list<ItemPtr>;

    CQvItemList() = default;
    CQvItemList(const CQvItemList&) = delete;
    CQvItemList& operator=(const CQvItemList&) = delete;

    /// Removes every record; each dies unless another list, or a caller, holds it too.
    void DeleteAll() { m_items.clear(); }
    /// The same, for a list that only refers to its records, such as a selection.
    void RemoveAll() { m_items.clear(); }

    bool IsEmpty() const { return m_items.empty(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    COzraItem* GetHead() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    COzraItem* GetTail() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    void AddHead(ItemPtr item) { m_items.push_front(std::move(item)); }
    void AddTail(ItemPtr item) { m_items.push_back(std::move(item)); }
    ItemPtr RemoveHead();
    ItemPtr RemoveTail();
    /// Forgets the first entry of this record; false when it is not listed.
    bool Remove(const COzraItem* item);
    bool Contains(const COzraItem* item) const;
    /// The record at a 0-based position, or null.
    COzraItem* GetAt(int index) const;
    /// The same, shared with the caller.
    ItemPtr SharedAt(int index) const;
    /// Puts the record at a 0-based position, which may be the count.
    bool InsertAt(int index, ItemPtr item);

    Items::iterator begin() { return m_items.begin(); }
    Items::iterator end() { return m_items.end(); }
    Items::const_iterator begin() const { return m_items.begin(); }
    Items::const_iterator end() const { return m_items.end(); }
    Items::iterator erase(Items::iterator position) { return m_items.erase(position); }

private:
    Items m_items;
};

/// How `SelectAt` treats the selection.
enum SelectFlags : unsigned {
    kSelectKeep = 0x01,     ///< keep what was selected
    kSelectAddOnly = 0x04,  ///< a hit on a selected item changes nothing
    kSelectNewestFirst = 0x08
};

/// The notes or links of a sheet: the items it owns, in the order of their numbers, and those of
/// them that are selected.
class CQvItemStore {
public:
    CQvItemStore() = default;
    CQvItemStore(const CQvItemStore&) = delete;
    CQvItemStore& operator=(const CQvItemStore&) = delete;
    virtual ~CQvItemStore();

    virtual int Draw(CQvEngDwgView& /*binding*/, canvas::Surface& /*surface*/) { return 0; }
    virtual int Load(DwgRecord* /*drawing*/) { return 0; }
    /// Selects the item after the selected one; past the last, nothing. 0 for an empty store.
    virtual int SelectNext(int ignored = 0);
    virtual void Renumber();
    virtual int EditSelected(DwgRecord* /*drawing*/, int /*mode*/) { return 0; }
    /// Brings back an item that an undo record holds as deleted, at its number. Null when that
    /// place does not exist.
    virtual CQvQuery* RestoreItem(DwgRecord* /*drawing*/,
                                  const std::shared_ptr<CQvQuery>& /*record*/) {
        return nullptr;
    }
    /// Moves the item that an undo record of a move names back to where the record says it was.
    /// Null when the item or its old place is gone.
    virtual CQvQuery* MoveItemBack(DwgRecord* /*drawing*/, const CQvQuery& /*record*/) {
        return nullptr;
    }
    /// The drag feedback of the first selected item; -1 when none is selected.
    virtual int DrawSelectedMoved(CQvEngDwgView& binding, canvas::Surface& surface,
                                  const DragPositions& positions);

    /// Answers 1 when an item was hit, else 0. A rectangle without size is a point.
    int SelectAt(CQvEngDwgView& binding, const Rect2& pixels, unsigned flags);
    /// Takes the item at a 0-based position out of the store and erases its entity; the store
    /// holds it no more. Null for a bad index.
    std::shared_ptr<CQvQuery> RemoveAt(DwgRecord* drawing, int index);
    /// The same for the first selected item, while `limit` is below the selection's count.
    std::shared_ptr<CQvQuery> RemoveSelected(DwgRecord* drawing, int limit);

    /// Puts an item back at the position its number names, and renumbers. False when that
    /// position does not exist.
    bool Reinsert(std::shared_ptr<CQvQuery> item);
    /// Empties the selection, each item deselected.
    void ClearSelection();

    bool IsEmpty() const { return m_items.IsEmpty(); }
    int GetCount() const { return m_items.GetCount(); }
    bool HasSelection() const { return !m_selection.IsEmpty(); }
    CQvQuery* firstSelected() const { return static_cast<CQvQuery*>(m_selection.GetHead()); }
    CQvQuery* itemNumbered(int number) const;

    CQvItemList m_selection;  ///< of the items
    CQvItemList m_items;

protected:
    /// Appends an item to the store, numbered with the new count.
    void append(std::shared_ptr<CQvQuery> item);
    /// The hit size of items, in pixels.
    virtual double tolerance() const;
    /// Puts a deleted item back at its number, deselected and without the entity it had while
    /// it was out: false when that place does not exist.
    bool restoreDeleted(DwgRecord* drawing, const std::shared_ptr<CQvQuery>& item);

private:
    CQvQuery* findHit(CQvEngDwgView& binding, const Rect2& pixels, bool newestFirst) const;
    /// The store's share of one of its items; null for one that it does not hold.
    std::shared_ptr<CQvQuery> sharedOf(const CQvQuery* item) const;
    bool isSelected(const CQvQuery* item) const;
};
