#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "database/include/mesh_data.h"
#include "geometry/foundation/point3d.h"

using KxGiFaceList = std::span<const int32_t>;

/// One loop of a shell's face list.
struct KxGiLoop {
    KxGiFaceList indexes;
    bool isHole;
};

/// The loops that are not empty. One that runs past the end of the list ends it.
std::vector<KxGiLoop> kxgiLoopsOf(KxGiFaceList faceList);
/// Each face with its holes, as a face list of its own.
std::vector<KxGiFaceList> kxgiFacesOf(KxGiFaceList faceList);
/// Calls `visit` with each face of `kxgiFacesOf`, in its order, without listing them first.
template <class Visit>
void kxgiForEachFace(KxGiFaceList faceList, Visit visit);
size_t kxgiEdgeCount(KxGiFaceList faceList);
/// Whether every loop is whole, and names only points that exist.
bool kxgiIsSoundFaceList(KxGiFaceList faceList, size_t pointCount);

/// The arguments of a shell. The three data objects may be null.
struct KxGiShell {
    std::span<const KxGePoint3d> points;
    KxGiFaceList faceList;
    const KxGiEdgeData* edges = nullptr;
    const KxGiFaceData* faces = nullptr;
    const KxGiVertexData* vertices = nullptr;
};

/// Whether an edge or face is to be drawn.
template <class Data>
bool kxgiIsVisible(const Data* data, size_t index) {
    return !data || !data->visibility() || data->visibility()[index] != kGiHidden;
}

/// Calls `visit` with the number and the two ends of every visible edge.
template <class Visit>
void kxgiForEachVisibleEdge(const KxGiShell& shell, Visit visit) {
    size_t edge = 0;
    for (const auto& [loop, isHole] : kxgiLoopsOf(shell.faceList)) {
        for (size_t i = 0; i < loop.size(); ++i, ++edge) {
            if (!kxgiIsVisible(shell.edges, edge)) continue;
            visit(edge, shell.points[loop[i]], shell.points[loop[(i + 1) % loop.size()]]);
        }
    }
}

template <class Visit>
void kxgiForEachFace(KxGiFaceList faceList, Visit visit) {
    // A face takes the holes that follow it, so it is whole only where the next face begins.
    KxGiFaceList face;
    bool hasFace = false;
    while (!faceList.empty()) {
        const size_t count = std::abs(int64_t{faceList[0]});
        if (count >= faceList.size()) break;
        const bool isHole = faceList[0] < 0;
        const int32_t* end = faceList.data() + 1 + count;
        if (count > 0 && !isHole) {
            if (hasFace) visit(face);
            face = {faceList.data(), end};
            hasFace = true;
        } else if (count > 0 && hasFace) {
            face = {face.data(), end};
        }
        faceList = faceList.subspan(1 + count);
    }
    if (hasFace) visit(face);
}
