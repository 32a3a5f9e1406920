#include <gmock/gmock.h>

#include <random>
#include <vector>

#include "database/vectorize/face_list.h"

namespace {

/// Where each face lies in the list and how long it is, as `kxgiFacesOf` lists them and as
/// `kxgiForEachFace` visits them.
using Places = std::vector<std::pair<std::ptrdiff_t, std::size_t>>;

Places listed(const std::vector<int32_t>& list) {
    Places places;
    for (const KxGiFaceList face : kxgiFacesOf(list)) {
        places.emplace_back(face.data() - list.data(), face.size());
    }
    return places;
}

Places visited(const std::vector<int32_t>& list) {
    Places places;
    kxgiForEachFace(list, [&](KxGiFaceList face) {
        places.emplace_back(face.data() - list.data(), face.size());
    });
    return places;
}

TEST(FaceList, EachFaceIsVisitedAsItIsListed) {
    const std::vector<std::vector<int32_t>> lists = {
        {},
        {3, 0, 1, 2},
        {3, 0, 1, 2, 3, 2, 3, 0},
        {4, 0, 1, 2, 3, -3, 4, 5, 6, -3, 7, 8, 9, 3, 0, 1, 2},
        {-3, 4, 5, 6, 3, 0, 1, 2},     // a hole before any face
        {3, 0, 1, 2, 0, -3, 4, 5, 6},  // an empty loop between a face and its hole
        {0, 0, 3, 0, 1, 2},            // empty loops first
        {3, 0, 1, 2, 5, 0, 1},         // the last loop runs past the end
        {3, 0, 1, 2, -4, 0, 1},        // a hole that runs past the end
        {7, 0, 1},                     // the only loop runs past the end
        {3, 0, 1, 2, 3},               // a count that ends the list
        {-3, 0, 1, 2},                 // only a hole
        {3, 0, 1, 2, -2, 3, 4, 1, 5, -1, 6},
    };
    for (const std::vector<int32_t>& list : lists) {
        EXPECT_EQ(visited(list), listed(list)) << ::testing::PrintToString(list);
    }
}

TEST(FaceList, RandomListsAreVisitedAsTheyAreListed) {
    std::mt19937 random(3);
    for (int round = 0; round < 2000; ++round) {
        std::vector<int32_t> list;
        const int loops = int(random() % 8);
        for (int loop = 0; loop < loops; ++loop) {
            const int count = int(random() % 6);
            list.push_back(random() % 3 == 0 ? -count : count);
            // Sometimes fewer indexes than the count names.
            const int given = random() % 10 == 0 ? int(random() % 6) : count;
            for (int k = 0; k < given; ++k) list.push_back(int32_t(random() % 9));
        }
        ASSERT_EQ(visited(list), listed(list)) << ::testing::PrintToString(list);
    }
}

}  // namespace
