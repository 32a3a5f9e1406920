// Notes: numbered symbols whose data holds a text.

#include "viewer/markup/redline/notes_links.h"

#include <algorithm>

#include "platform/canvas/surface.h"
#include "viewengine/include/tables.h"
#include "viewer/docview/engine_view.h"
#include "viewer/docview/file_identification.h"
#include "viewer/markup/redline/entity_guard.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/markup/redline/extended_data.h"
#include "viewer/markup/redline/item_drawing.h"
#include "viewer/markup/redline/redline_text.h"
#include "viewer/services/application_services.h"

namespace {

constexpr char kNoteBlock[] = "BRMKNOTE";
constexpr char kNoteLayer[] = "BRMKNOTE";
/// A note's text field.
constexpr int kFieldLength = 255;

// The block has the same size for a short text as for a long one, so a later change of the text
// does not change the size of the entity's data.
std::vector<std::uint8_t> noteBlock(int application, std::string_view text) {
    std::vector<std::uint8_t> block = eed::blockStart(application, kItemDataSize);
    QvSetItemText(&block[eed::kFirstItemAt], text, kFieldLength);
    return block;
}

}  // namespace

// Notes

int CQvNote::WriteEntity(DwgRecord* drawing, double x, double y, int paperSpace, double scale) {
    int block = -1;
    // The symbol's block definition has to be in the drawing already: it is looked up but not
    // created, and without it no note is made.
    dwgBlockFind(drawing, kNoteBlock, &block);
    if (block < 0) return 0;
    int layer = -1;
    dwgLayerFind(drawing, kNoteLayer, &layer);

    // A missing note layer does not stop the note: the index stays -1 and std::max turns it into
    // layer 0.
    NewEntity insert(DWG_ENT_INSERT);
    dwgEntSetup(insert.get(), DWG_ENT_INSERT, std::max(layer, 0), DWG_COLOUR_BYLAYER,
                DWG_LTYPE_BYLAYER);
    insert->header.paperSpace = static_cast<uint16_t>(paperSpace);
    insert->insert.insertion = {x, y, 0};
    insert->insert.block = block;
    insert->insert.scale.x = scale;
    insert->insert.scale.y = scale;
    const int application = eed::applicationIndex(drawing, kNoteApplication, true);
    if (application < 0) return 0;
    // The entity gets its block, holding only the prefix, before it is added. WriteText later
    // looks for this block and gives up when there is none.
    if (!eed::setEed(insert.record(), noteBlock(application, kNotePrefix))) return 0;

    const DwgEntId id = dwgEntAdd(drawing, DWG_ENTITY_SECTION, insert.get());
    if (!id) return 0;
    // The members are set only once the engine has accepted the entity, so a failed call leaves
    // the note without a place or an id.
    setEntityId(drawing, id);
    m_position = {x, y, 0};
    m_scale = scale;
    m_nPaperSpace = paperSpace ? 1 : 0;
    return 1;
}

// Fetches the text into m_strText without its prefix and returns its length: a stored prefix
// followed by "abc" gives "abc" and 3. Zero is a note without text, -1 one that could not be read.
// Callers empty m_strText when they are done with it.
int CQvNote::ReadText(DwgRecord* drawing) {
    const EntityReading entity(drawing, entityId(drawing));
    if (!entity.isRead()) return -1;
    const eed::Block block = eed::findBlock(drawing, *entity, kNoteApplication);
    if (!block) return -1;
    int left = 0;
    const std::uint8_t* item =
        eed::findItem(block, left, [](int kind) { return kind == kNoteItem; });
    if (!item) return -1;
    m_strText = eed::itemText(item, left, kNotePrefix.size());
    return static_cast<int>(m_strText.size());
}

// Expects m_strText with the prefix in front, unlike what ReadText leaves there.
int CQvNote::WriteText(DwgRecord* drawing) {
    EntityReading entity(drawing, entityId(drawing));
    if (!entity.isRead()) return -1;
    const eed::Block block = eed::findBlock(drawing, *entity, kNoteApplication);
    // Looked up without creating: an application that is not registered cannot own a block in this
    // drawing.
    const int application = eed::applicationIndex(drawing, kNoteApplication, false);
    if (!block || application < 0) return -1;
    // The whole block is written anew at full size, whatever size the file gave it.
    const std::string text = m_strText.substr(0, kNotePrefix.size() + kNoteTextLength);
    // Stays 0 when the new block cannot be set as well as when the engine refuses the entity, so
    // both end in the same message.
    DwgEntId replaced = 0;
    if (eed::replaceBlock(entity.record(), block, noteBlock(application, text))) {
        replaced = dwgEntReplace(drawing, DWG_ENTITY_SECTION, entityId(drawing), &entity.record());
    }
    if (replaced) {
        // The engine may give the replaced entity another id, and the old one must not be used
        // after that.
        setEntityId(drawing, replaced);
    } else {
        QvErrorBox(text::kNoteNotWritten);
    }
    return -1;
}

Vec2 CQvNote::pixelOf(CQvEngDwgView& binding) const {
    Vec2 pixel{};
    QvToPixel(&binding, QvIs3DMap(binding), m_position, pixel);
    return pixel;
}

// A note counts as inside when its insertion point is; the size of the symbol plays no part.
// Points on the border are included.
bool CQvNote::InRect(CQvEngDwgView& binding, const Rect2& pixels) {
    const Vec2 at = pixelOf(binding);
    Rect2 box{};
    drect_set(&box, pixels.x0, pixels.y0, pixels.x1, pixels.y1);
    return at.x >= box.x0 && at.x <= box.x1 && at.y >= box.y0 && at.y <= box.y1;
}

// The tolerance spans a square, not a circle: with the note at (100, 100) and a tolerance of 5,
// (105, 105) hits and (106, 100) misses. A hit also selects the note, while a miss leaves the
// selection as it is.
bool CQvNote::HitTest(CQvEngDwgView& binding, double x, double y, double tolerance) {
    const Vec2 at = pixelOf(binding);
    const bool isHit = std::abs(x - at.x) <= tolerance && std::abs(y - at.y) <= tolerance;
    if (isHit) m_bSelected = true;
    return isHit;
}

int CQvNote::EraseEntity(DwgRecord* drawing) {
    return dwgEntDelete(drawing, DWG_ENTITY_SECTION, entityId(drawing));
}

void CQvNote::DrawMoved(CQvEngDwgView& binding, canvas::Surface& surface,
                        const DragPositions& positions) {
    if (!QvApp().m_noteOptions.m_nNoteDependent) return;
    const int size = CQvNoteStore::symbolSize(surface);
    const canvas::Point at = QvWholePixel(pixelOf(binding));
    QvDrawDragFeedback(surface, positions, [&](canvas::Point shift) {
        const int x = at.x + shift.x;
        const int y = at.y + shift.y;
        // The size is half the side, so 10 gives a square 20 pixels wide. The fifth point repeats
        // the first to close the line.
        const canvas::Point square[] = {{x - size, y - size},
                                        {x + size, y - size},
                                        {x + size, y + size},
                                        {x - size, y + size},
                                        {x - size, y - size}};
        surface.polyline(square);
    });
}

// The engine moves by an offset, so this relies on m_position being where the entity stands: from
// (10, 5) to (12, 9) it asks for (2, 4). On failure the id and position stay unchanged, and the
// height is kept at 0.
bool CQvNote::moveTo(DwgRecord* drawing, const Vec3& position) {
    const Vec3 offset{position.x - m_position.x, position.y - m_position.y, 0};
    const MoveResult moved = QvMoveEntity(drawing, entityId(drawing), offset);
    if (!moved.id) return false;
    setEntityId(drawing, moved.id);
    m_position = {position.x, position.y, 0};
    return true;
}

// The note store

int CQvNoteStore::symbolSize(const canvas::Surface& surface) {
    // A printer has far more dots to the inch than a screen, so a width of 12 is drawn as 36
    // there.
    const int size = QvApp().m_noteOptions.m_nNoteWidth;
    constexpr int kPrintedScale = 3;
    return surface.kind() == canvas::SurfaceKind::Printer ? size * kPrintedScale : size;
}

int CQvNoteStore::Load(DwgRecord* drawing) {
    // Without the registered application no entity can hold a note, which spares the walk through
    // the whole section.
    if (eed::applicationIndex(drawing, kNoteApplication, false) < 0) return DWG_FAILED;
    for (DwgEntId id = dwgEntFirst(drawing, DWG_ENTITY_SECTION); id; id = dwgEntNext(drawing)) {
        const EntityReading entity(drawing, id);
        if (!entity.isRead()) return DWG_FAILED;
        const eed::Block block = eed::findBlock(drawing, *entity, kNoteApplication);
        int left = 0;
        // Data of another kind under the same application is passed over, as is note data on
        // anything but a block insert.
        if (!block || !eed::findItem(block, left, [](int kind) { return kind == kNoteItem; }))
            continue;
        if (entity->header.type != DWG_ENT_INSERT) continue;
        auto note = std::make_shared<CQvNote>();
        note->setEntityId(drawing, id);
        note->m_position = entity->insert.insertion;
        note->m_position.z = 0;
        // One factor is enough, since WriteEntity gives x and y the same scale.
        note->m_scale = entity->insert.scale.x;
        // Reduced to 0 or 1 so that Draw can compare it with the view's own flag.
        note->m_nPaperSpace = entity->header.paperSpace ? 1 : 0;
        note->SetSelected(false);
        append(std::move(note));
    }
    return DWG_OK;
}

// Gives the number of notes in the store, including those skipped because they lie in the other
// space.
int CQvNoteStore::Draw(CQvEngDwgView& binding, canvas::Surface& surface) {
    if (IsEmpty()) return 0;
    const int size = symbolSize(surface);
    const int paperSpace = viewDwgGetPaperSpace(binding.view) ? 1 : 0;
    const CNoteOptGroup& options = QvApp().m_noteOptions;
    constexpr int kSelectedNoteColour = 12;
    int visited = 0;
    for (const ItemPtr& item : m_items) {
        auto* note = static_cast<CQvNote*>(item.get());
        ++visited;
        if (note->m_nPaperSpace != paperSpace) continue;
        const int colour = note->IsSelected() ? kSelectedNoteColour : options.m_nNoteColor;
        QvDrawNoteSymbol(surface, QvWholePixel(note->pixelOf(binding)), size, colour,
                         note->GetNumber());
    }
    return visited;
}

std::shared_ptr<CQvNote> CQvNoteStore::CopySelected(DwgRecord* drawing, double x, double y,
                                                    int paperSpace) {
    CQvNote* source = firstNote();
    if (!source) return nullptr;
    // The text lives in the drawing and is fetched just for the copy. A source that cannot be read
    // gives a copy without text.
    if (source->ReadText(drawing) < 0) source->m_strText.clear();
    auto copy = std::make_shared<CQvNote>();
    if (!copy->WriteEntity(drawing, x, y, paperSpace, source->m_scale)) {
        source->m_strText.clear();
        QvErrorBox(text::kNoteNotMade);
        return nullptr;
    }
    // ReadText took the prefix off, so it has to be put back for WriteText.
    copy->m_strText = std::string(kNotePrefix) + source->m_strText;
    copy->WriteText(drawing);
    copy->m_strText.clear();
    source->m_strText.clear();
    m_items.AddTail(copy);
    Renumber();
    return copy;
}

// Moves the live note and returns a separate record of where it was. That record is not in the
// store; it carries the number and position that MoveItemBack needs.
std::shared_ptr<CQvNote> CQvNoteStore::MoveSelectedTo(DwgRecord* drawing, double x, double y) {
    CQvNote* note = firstNote();
    if (!note) return nullptr;
    auto before = std::make_shared<CQvNote>();
    before->m_position = note->m_position;
    before->m_scale = note->m_scale;
    before->m_nPaperSpace = note->m_nPaperSpace;
    before->SetNumber(note->GetNumber());
    before->SetEntity(note->GetEntity());
    note->moveTo(drawing, {x, y, 0});
    return before;
}

CQvNote* CQvNoteStore::MoveNoteTo(DwgRecord* drawing, int number, const Vec3& point) {
    auto* note = static_cast<CQvNote*>(itemNumbered(number));
    if (!note || !note->moveTo(drawing, point)) return nullptr;
    return note;
}

CQvNote* CQvNoteStore::RestoreNote(DwgRecord* drawing, const std::shared_ptr<CQvNote>& note) {
    return restoreDeleted(drawing, note) ? note.get() : nullptr;
}

CQvQuery* CQvNoteStore::RestoreItem(DwgRecord* drawing, const std::shared_ptr<CQvQuery>& record) {
    return RestoreNote(drawing, std::static_pointer_cast<CQvNote>(record));
}

// Finds the note by number rather than by entity, because a move can change the entity's id.
CQvQuery* CQvNoteStore::MoveItemBack(DwgRecord* drawing, const CQvQuery& record) {
    const auto& before = static_cast<const CQvNote&>(record);
    return MoveNoteTo(drawing, before.GetNumber(), before.m_position);
}
