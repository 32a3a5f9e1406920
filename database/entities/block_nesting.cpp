#include "database/entities/block_nesting.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "database/include/block_table.h"
#include "database/include/opened.h"
#include "geometry/foundation/matrix3d.h"

namespace {

/// Far beyond any real drawing, and well within the stack.
constexpr size_t kMaxDepth = 256;

struct Measurement {
    Ozra::ErrorStatus status;
    KxDbExtents extents;
};

std::vector<KxDbObjectId> visitedBlocks;
/// Lasts until the outermost visit ends.
std::unordered_map<KxDbObjectId, Measurement> measurements;

bool mayEnter(KxDbObjectId block) {
    return visitedBlocks.size() < kMaxDepth &&
           std::ranges::find(visitedBlocks, block) == visitedBlocks.end();
}

Measurement measure(KxDbObjectId id) {
    const KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForRead);
    if (!block) return {block.status(), {}};

    KxDbExtents extents;
    const Ozra::ErrorStatus status = extents.addBlockExt(block.get());
    extents.transformBy(KxGeMatrix3d::translation(-block->origin().asVector()));
    return {status, extents};
}

}  // namespace

KxDbBlockVisit::KxDbBlockVisit(KxDbObjectId block) : m_isEntered(mayEnter(block)) {
    if (m_isEntered) visitedBlocks.push_back(block);
}

KxDbBlockVisit::~KxDbBlockVisit() {
    if (!m_isEntered) return;
    visitedBlocks.pop_back();
    if (visitedBlocks.empty() && !measurements.empty()) measurements = {};
}

Ozra::ErrorStatus kxdbGetBlockExtents(KxDbObjectId block, KxDbExtents& extents) {
    extents = {};
    const KxDbBlockVisit visit(block);
    if (!visit) return Ozra::eNoExtents;

    auto known = measurements.find(block);
    if (known == measurements.end()) known = measurements.emplace(block, measure(block)).first;
    extents = known->second.extents;
    return known->second.status;
}
