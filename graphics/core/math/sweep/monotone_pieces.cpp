/*
 * Sweeps the graph once and, for the filled stretch between each pair of active edges, grows a
 * list of the vertices met so far, marked with their side. A list closes when its region ends or
 * when a later vertex resolves a merge, and then goes to a sink that either orders it into an
 * outline or cuts it into triangles with a stack. The pairing depends on first dropping edges of
 * even winding, which is done on the entry point's own copy of the graph.
 */
#include "graphics/core/math/sweep/monotone_pieces.h"

#include <memory>

namespace {

enum class Side { left, right };

struct Chain_Link {
    int vertex;
    Side side;
};

/// The vertices of a piece in the order of the sweep. The first and the last are on both sides.
using Piece = std::vector<Chain_Link>;
using Piece_Sink = std::function<void(const Piece&)>;

/// What lies between a left boundary and a right one. Where two regions have merged, both their
/// pieces wait for the next vertex.
struct Region {
    Piece left;
    Piece right = {};  ///< empty unless a merge is pending
};

class Piece_Cutter {
public:
    explicit Piece_Cutter(const Piece_Sink& sink) : m_sink(sink) {}

    /// Region k lies between the active edges 2k and 2k + 1.
    void handle(const Sweep_Graph::Sweep_Event& event) {
        m_vertex = event.vertex;
        // An odd count of active edges to one side means filled ground there. With position 1,
        // ended 2 and started 0, both sides are filled, first is 0 and end is 2, so regions 0 and
        // 1 merge into one with two pieces.
        const bool is_filled_on_left = event.position % 2 == 1;
        const bool is_filled_on_right = (event.position + event.ended) % 2 == 1;
        const std::size_t first = event.position / 2;
        const std::size_t end = (event.position + event.ended + 1) / 2;

        Piece left;
        Piece right;
        if (event.ended == 0 && is_filled_on_left) {
            split(*m_regions[first], left, right);
        } else {
            if (is_filled_on_left) left = reach(*m_regions[first], Side::right);
            if (is_filled_on_right) right = reach(*m_regions[end - 1], Side::left);
            for (std::size_t k = first + is_filled_on_left; k + is_filled_on_right < end; ++k) {
                emit_piece(m_regions[k]->left);
                emit_piece(m_regions[k]->right);
            }
        }

        // Each fresh region begins with just this vertex; where the ground beside the vertex is
        // filled, the outer ones are then overwritten by the pieces that go on.
        Regions fresh((event.position + event.started + 1) / 2 - first);
        for (auto& region : fresh) region.reset(new Region{{{m_vertex, Side::left}}});
        if (event.started == 0 && is_filled_on_left) {
            *fresh.front() = {std::move(left), std::move(right)};
        } else {
            if (is_filled_on_left) fresh.front()->left = std::move(left);
            if (is_filled_on_right) fresh.back()->left = std::move(right);
        }
        replace(first, end, fresh);
    }

private:
    using Regions = std::vector<std::unique_ptr<Region>>;

    void replace(std::size_t first, std::size_t end, Regions& fresh) {
        const auto place = m_regions.begin() + first;
        if (fresh.size() == end - first) {
            std::ranges::move(fresh, place);
            return;
        }
        m_regions.insert(m_regions.erase(place, m_regions.begin() + end),
                         std::make_move_iterator(fresh.begin()),
                         std::make_move_iterator(fresh.end()));
    }

    void emit_piece(Piece& piece) const {
        // Whatever passes has at least three vertices once the closing one is added, and both
        // sinks rely on that.
        if (piece.size() < 2) return;
        piece.push_back({m_vertex, Side::left});
        m_sink(piece);
    }

    /// The vertex arrives on one boundary. Answers the piece that goes on.
    Piece reach(Region& region, Side side) const {
        if (!region.right.empty()) {
            // On the left boundary it is the left piece that closes, so the two trade places
            // first.
            if (side == Side::left) std::swap(region.left, region.right);
            emit_piece(region.right);
        }
        region.left.push_back({m_vertex, side});
        return std::move(region.left);
    }

    /// The vertex lies within the region, and is joined to the last one that the region met.
    void split(Region& region, Piece& left, Piece& right) const {
        left = std::move(region.left);
        right = std::move(region.right);
        if (right.empty()) {
            right = {left.back()};
            // The cut runs from the last vertex met. If that one lies on the left boundary, the
            // earlier vertices are right of the cut, so the long list becomes the right piece.
            if (left.back().side == Side::left) std::swap(left, right);
        }
        left.push_back({m_vertex, Side::right});
        right.push_back({m_vertex, Side::left});
    }

    const Piece_Sink& m_sink;
    Regions m_regions;
    int m_vertex = 0;
};

void cut_into_pieces(Sweep_Graph& graph, const Piece_Sink& sink) {
    std::erase_if(graph.edges, [](const Sweep_Graph::Edge& edge) { return edge.winding % 2 == 0; });
    Piece_Cutter cutter(sink);
    graph.sweep([&](const auto& event, const auto&) { cutter.handle(event); });
}

// The chain holds vertices still waiting for triangles. A piece of 0, 1 on the right, 2 on the
// left and 3 gives (0, 1, 2), keeps the chain 1, 2 and then gives (2, 1, 3).
void triangulate(const Sweep_Graph& graph, const Piece& piece,
                 const std::function<void(int, int, int)>& emit) {
    Piece chain{piece[0], piece[1]};
    for (std::size_t i = 2; i < piece.size(); ++i) {
        const Chain_Link top = chain.back();
        // The closing vertex is stored with an arbitrary side, so it has to be recognised by its
        // index.
        const bool sees_whole_chain = piece[i].side != top.side || i + 1 == piece.size();
        while (chain.size() >= 2) {
            int a = chain[chain.size() - 2].vertex;
            int b = chain.back().vertex;
            const int c = piece[i].vertex;
            if (top.side == Side::left) std::swap(a, b);
            const bool has_area = VD_Turn(graph.place(a), graph.place(b), graph.place(c)) > 0;
            // Seen from the same side, a flat or inward corner stays on the chain for a later
            // vertex. Otherwise a flat corner is popped without a triangle.
            if (!has_area && !sees_whole_chain) break;
            if (has_area) emit(a, b, c);
            chain.pop_back();
        }
        if (sees_whole_chain) chain = {top};
        chain.push_back(piece[i]);
    }
}

}  // namespace

void VD_For_Each_Piece(Sweep_Graph graph, const std::function<void(std::span<const int>)>& emit) {
    cut_into_pieces(graph, [&](const Piece& piece) {
        const std::span between = std::span(piece).subspan(1, piece.size() - 2);
        std::vector<int> corners{piece.back().vertex};
        for (auto link = between.rbegin(); link != between.rend(); ++link) {
            if (link->side == Side::left) corners.push_back(link->vertex);
        }
        corners.push_back(piece.front().vertex);
        for (const Chain_Link& link : between) {
            if (link.side == Side::right) corners.push_back(link.vertex);
        }
        emit(corners);
    });
}

void VD_For_Each_Triangle(Sweep_Graph graph, const std::function<void(int, int, int)>& emit) {
    cut_into_pieces(graph, [&](const Piece& piece) { triangulate(graph, piece, emit); });
}
