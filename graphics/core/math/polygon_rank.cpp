#include "graphics/core/math/polygon_rank.h"

#include <mutex>
#include <span>
#include <vector>

#include "graphics/core/foundation/global.h"

namespace {

constexpr int triangle_corners = 3;

/// Follows a polygon edge by edge.
class Ranker {
public:
    explicit Ranker(const VL_Vector_D& first) : m_direction(first), m_signs(signs_of(first, {})) {}

    void follow(const VL_Vector_D& direction) {
        constexpr int most_reversals = 6;
        if (direction == VL_Vector_D{}) return;
        const Signs signs = signs_of(direction, m_signs);
        for (std::size_t axis = 0; axis < signs.size(); ++axis)
            m_reversals += signs[axis] != m_signs[axis];
        if (m_reversals > most_reversals) rank.flags |= VL_Polygon_Rank::complex;

        const VL_Vector_D turn = m_direction.cross(direction);
        // An edge that goes straight back covers the one before it.
        if (turn == VL_Vector_D{} && direction.dot(m_direction) < 0) {
            rank.flags |= VL_Polygon_Rank::complex;
        }
        if (turn == VL_Vector_D{}) return;
        if (turn.dot(m_turn) < 0 || turn.dot(m_widest_turn) < 0) {
            rank.flags |= VL_Polygon_Rank::concave;
        }
        m_direction = direction;
        m_signs = signs;
        m_turn = turn;
        if (turn.dot(turn) > m_widest_turn.dot(m_widest_turn)) m_widest_turn = turn;
    }

    VL_Polygon_Rank rank;

private:
    using Signs = std::array<int, 3>;

    static Signs signs_of(const VL_Vector_D& v, const Signs& for_zero) {
        const auto sign = [](double value, int zero) {
            return value == 0 ? zero : value > 0 ? 1 : -1;
        };
        return {sign(v.x, for_zero[0]), sign(v.y, for_zero[1]), sign(v.z, for_zero[2])};
    }

    VL_Vector_D m_direction;
    Signs m_signs;
    VL_Vector_D m_turn{};
    // Where the points lie a hair out of one plane, a turn between edges all but in line can stand
    // across that plane and so say nothing of the way the next turn goes; the widest turn so far
    // stands along the plane's normal, and a turn against it goes the other way.
    VL_Vector_D m_widest_turn{};
    int m_reversals = 0;
};

/// Ranks `count` points by their edges; fewer than two are not read.
template <class Point_At>
VL_Polygon_Rank rank_of(int count, Point_At point_at) {
    if (count < 2) return {VL_Polygon_Rank::complex};
    // Edge 0 runs from the second-last point to the last.
    const auto edge = [&](int i) {
        const VL_Point to = point_at((i + count - 1) % count);
        const VL_Point from = point_at((i + count - 2) % count);
        return to.as<double>() - from.as<double>();
    };
    int first = 0;
    while (first < count && edge(first) == VL_Vector_D{}) ++first;
    if (first == count) return {VL_Polygon_Rank::complex};

    // The reference edge is followed by every edge in turn, round to the reference edge again, so
    // that the turn onto it is judged too, also where edges without length come before it.
    Ranker ranker(edge(first));
    for (int i = first + 1; i <= first + count; ++i) ranker.follow(edge(i % count));
    return ranker.rank;
}

/// The loops of an indexed face, each without its count. A count that runs past the end is cut.
std::vector<std::span<const int>> loops_of(const int* face, const int* face_end) {
    std::vector<std::span<const int>> loops;
    while (face < face_end) {
        const auto count = std::min<std::ptrdiff_t>(std::abs(long(*face)), face_end - face - 1);
        loops.emplace_back(face + 1, std::size_t(count));
        face += count + 1;
    }
    return loops;
}

}  // namespace

VL_Polygon_Rank VD_Rank_Polygon(int count, const VL_Point* points) {
    if (count == triangle_corners) return {};
    return rank_of(count, [&](int i) { return points[i]; });
}

VL_Polygon_Rank VD_Rank_Polygon(const VL_Point* points, const int* face, const int* face_end) {
    if (face < face_end && *face == triangle_corners) return {};
    // The points are those the indices name up to the end, whatever the count says.
    return rank_of(int(face_end - face - 1), [&](int i) { return points[face[i + 1]]; });
}

void VD_Triangulate_Face(const VL_Point* points, const VL_Vector* normal, const int* face,
                         const int* face_end, VL_Face_Callback callback, void* user_data) {
    if (face >= face_end || *face < triangle_corners) return;
    const std::lock_guard lock(VELITH.object_lock);
    const int count = *face;
    const bool is_one_loop = face_end - face - 1 == count;
    if (is_one_loop && count == triangle_corners) {
        callback(user_data, 0, face[1], face[2], face[3]);
    } else if (is_one_loop &&
               !(VD_Rank_Polygon(points, face, face_end).flags & VL_Polygon_Rank::concave)) {
        constexpr long strip_flag = 1;
        VD_Zig_Zag_Triangles(count, [&](int a, int b, int c) {
            callback(user_data, strip_flag, face[a + 1], face[b + 1], face[c + 1]);
        });
    } else {
        const std::vector<std::span<const int>> loops = loops_of(face, face_end);
        VD_Sweep_Face(points, normal, loops, callback, user_data);
    }
}
