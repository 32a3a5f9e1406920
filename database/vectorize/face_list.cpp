/*
 * Reads a shell's face list, in which each loop is a count followed by that many point indexes,
 * and a negative count marks a hole. forEachLoop does the walking, and the other functions
 * collect, join, count or check what it finds. The loops and faces returned point into the
 * caller's list, which must outlive them.
 */
#include "database/vectorize/face_list.h"

#include <algorithm>

namespace {

/// Answers whether the last loop ends with the list.
template <class Visit>
bool forEachLoop(KxGiFaceList list, Visit visit) {
    while (!list.empty()) {
        // Widened first, as the lowest 32-bit number has no positive counterpart.
        const size_t count = std::abs(int64_t{list[0]});
        if (count >= list.size()) return false;
        if (count > 0) visit(KxGiLoop{list.subspan(1, count), list[0] < 0});
        list = list.subspan(1 + count);
    }
    return true;
}

}  // namespace

std::vector<KxGiLoop> kxgiLoopsOf(KxGiFaceList faceList) {
    std::vector<KxGiLoop> loops;
    forEachLoop(faceList, [&](const KxGiLoop& loop) { loops.push_back(loop); });
    return loops;
}

std::vector<KxGiFaceList> kxgiFacesOf(KxGiFaceList faceList) {
    std::vector<KxGiFaceList> faces;
    forEachLoop(faceList, [&](const KxGiLoop& loop) {
        const int32_t* end = loop.indexes.data() + loop.indexes.size();
        if (!loop.isHole) {
            faces.emplace_back(loop.indexes.data() - 1, end);
        } else if (!faces.empty()) {
            // Stretches the face over its hole: 3,0,1,2,-3,3,4,5 is one face.
            faces.back() = {faces.back().data(), end};
        }
    });
    return faces;
}

size_t kxgiEdgeCount(KxGiFaceList faceList) {
    size_t count = 0;
    forEachLoop(faceList, [&](const KxGiLoop& loop) { count += loop.indexes.size(); });
    return count;
}

bool kxgiIsSoundFaceList(KxGiFaceList faceList, size_t pointCount) {
    const auto exists = [&](int32_t index) { return index >= 0 && size_t(index) < pointCount; };
    bool allExist = true;
    const bool isWhole = forEachLoop(faceList, [&](const KxGiLoop& loop) {
        allExist &= std::ranges::all_of(loop.indexes, exists);
    });
    return isWhole && allExist;
}
