/*
 * Holds the state of one running comparison, reached through CompareSession::current(). A table
 * index of a source drawing is translated by reading the name at that index and finding the same
 * name in the result. The answers are cached for each source drawing, so the tables must be in the
 * result before the first translation. EntityBuffer and SavedWalk free or restore in their
 * destructors, which covers early returns.
 */
#include "viewer/markup/compare/compare_session.h"

#include <QString>

#include "viewer/markup/compare/compare_engine.h"

namespace {

constexpr std::uint32_t kStepsBetweenCancelChecks = 25;
// Marks a cache entry that was not looked up yet. It must differ from -1, which is itself a cached
// answer: the result has no such name.
constexpr int kNotTranslated = -3;

CompareSession* g_current = nullptr;

// noteBlock and findBlock both build their keys here, so "Door" and "DOOR" meet in one entry.
std::string blockKey(const char* name) {
    return QString::fromLatin1(name).toUpper().toStdString();
}

bool isBridge(const DwgRecord* drawing) {
    return dwgGetVersion(drawing) >= DWG_VERSION_13;
}

std::string linetypeName(DwgRecord* source, int index) {
    if (isBridge(source)) {
        Ltype13* linetype = nullptr;
        char name[DWG13_TEXT_SIZE] = {};
        if (dwg13LtypeGet(source, index, &linetype) == DWG_OK && linetype) {
            dwg13LtypeGetName(source, &linetype, name);
        }
        // Runs after a failed read too; the zeroed buffer then gives an empty name, which
        // findLinetype answers with -1.
        dwg13LtypeDelete(&linetype);
        return name;
    }
    DwgLtype record{};
    if (dwgLtypeGet(source, index, &record) != DWG_OK) return {};
    return record.name;
}

int findLinetype(DwgRecord* result, const std::string& name) {
    int index = -1;
    if (name.empty()) return -1;
    if (isBridge(result)) {
        dwg13LtypeFind(result, name.c_str(), &index);
    } else {
        dwgLtypeFind(result, name.c_str(), &index);
    }
    return index;
}

std::string mlineStyleName(DwgRecord* source, int index) {
    MlineStyle* style = nullptr;
    char name[DWG13_TEXT_SIZE] = {};
    if (dwg13MlineStyleGet(source, index, &style) == DWG_OK && style) {
        dwg13MlineStyleGetName(source, &style, name);
    }
    dwg13MlineStyleDelete(&style);
    return name;
}

}  // namespace

CompareSession::CompareSession(DwgRecord* result) : m_result(result) {
    // A second session leaves the running one in place; its m_isCurrent stays false, so its
    // destructor does not clear g_current.
    if (g_current) return;
    g_current = this;
    m_isCurrent = true;
}

CompareSession::~CompareSession() {
    if (m_isCurrent) g_current = nullptr;
}

CompareSession* CompareSession::current() {
    return g_current;
}

void CompareSession::step() {
    // Calls 1 to 24 only count; call 25 resets the counter and asks. A cancel then holds until
    // clearCancel().
    if (++m_steps < kStepsBetweenCancelChecks) return;
    m_steps = 0;
    if (QvCompareCheckCancel() == kCompareCancelled) m_cancelled = true;
}

int CompareSession::linetype(DwgRecord* source, int sourceIndex) {
    return translate(kLinetypes, source, sourceIndex);
}

int CompareSession::layerLinetype(DwgRecord* source, int layer) {
    DwgLayer record{};
    if (dwgLayerGet(source, layer, &record) != DWG_OK) return 0;
    return record.linetype;
}

int CompareSession::textStyle(DwgRecord* source, int sourceIndex) {
    return translate(kTextStyles, source, sourceIndex);
}

int CompareSession::dimStyle(DwgRecord* source, int sourceIndex) {
    return translate(kDimStyles, source, sourceIndex);
}

int CompareSession::mlineStyle(DwgRecord* source, int sourceIndex) {
    return translate(kMlineStyles, source, sourceIndex);
}

// Indexes outside 0 to 65535 bypass the cache, so a stray value can neither swell the vector nor
// index before its start. Otherwise the vector grows to fit: index 7 on an empty map makes 8
// entries, of which only entry 7 is looked up.
int CompareSession::translate(Table table, DwgRecord* source, int sourceIndex) {
    constexpr int kLargestCachedIndex = 65535;
    if (sourceIndex < 0 || sourceIndex > kLargestCachedIndex)
        return lookUp(table, source, sourceIndex);
    std::vector<int>& map = m_maps[table][source];
    if (map.size() <= static_cast<std::size_t>(sourceIndex))
        map.resize(sourceIndex + 1, kNotTranslated);
    int& translated = map[sourceIndex];
    if (translated == kNotTranslated) translated = lookUp(table, source, sourceIndex);
    return translated;
}

int CompareSession::lookUp(Table table, DwgRecord* source, int sourceIndex) const {
    int index = -1;
    switch (table) {
        case kLinetypes:
            return findLinetype(m_result, linetypeName(source, sourceIndex));
        case kTextStyles: {
            DwgTstyle style{};
            if (dwgTstyleGet(source, sourceIndex, &style) != DWG_OK) return DWG_NO_DIMSTYLE;
            dwgTstyleFind(m_result, style.name, &index);
            return index < 0 ? DWG_NO_DIMSTYLE : index;
        }
        case kDimStyles: {
            DwgDimstyle style{};
            if (dwgDimstyleGet(source, sourceIndex, &style) != DWG_OK) return DWG_NO_DIMSTYLE;
            dwgDimstyleFind(m_result, style.name, &index);
            return index < 0 ? DWG_NO_DIMSTYLE : index;
        }
        case kMlineStyles:
            dwg13MlineStyleFind(m_result, mlineStyleName(source, sourceIndex).c_str(), &index);
            return index;
        case kTableCount:
            break;
    }
    return -1;
}

int CompareSession::findBlock(const char* name) {
    // The result's blocks are read once, at the first search; a block added later is found only if
    // noteBlock is told of it.
    if (!m_blocksRead) {
        m_blocksRead = true;
        const int count = dwgBlockCount(m_result);
        for (int index = 0; index < count; ++index) {
            DwgBlock block{};
            if (dwgBlockGet(m_result, index, &block) == DWG_OK) noteBlock(block.name, index);
        }
    }
    const auto found = m_blocks.find(blockKey(name));
    return found == m_blocks.end() ? -1 : found->second;
}

void CompareSession::noteBlock(const char* name, int index) {
    m_blocks.emplace(blockKey(name), index);
}

bool CompareSession::enterBlock(const DwgRecord* drawing, int block) {
    // The drawing is part of the key because the same index can occur in several drawings. Call
    // leaveBlock only after true: after false it would remove the mark of the walk still under
    // way.
    return m_walkedBlocks.emplace(drawing, block).second;
}

void CompareSession::leaveBlock(const DwgRecord* drawing, int block) {
    m_walkedBlocks.erase({drawing, block});
}

bool EntityBuffer::read(DwgRecord* drawing, DwgEntId id) {
    release();
    // Set before the read, so that whatever a failed read left in the record is freed as well.
    m_isFilled = true;
    if (id != 0 && dwgEntGet(drawing, id, &record) == DWG_OK) return true;
    record.header.type = DWG_ENT_NONE;
    return false;
}

void EntityBuffer::release() {
    if (m_isFilled) dwgEntFree(&record);
    m_isFilled = false;
    record = DwgEntRecord{};
}

SavedWalk::SavedWalk(DwgRecord* drawing) : m_drawing(drawing) {
    dwgEntCur(drawing, &m_block, &m_id);
}

SavedWalk::~SavedWalk() {
    if (m_id != 0) dwgEntGoto(m_drawing, m_block, m_id);
}

bool QvIsComplexEntity(const DwgEntRecord& record) {
    const int type = record.header.type;
    return type == DWG_ENT_POLYLINE || (type == DWG_ENT_INSERT && record.insert.attributesFollow);
}
