/*
 * Reduces an image to at most 256 palette colours and spreads each pixel's colour error over its
 * neighbours. newLmfAdaptiveDiffuse brings the input to interleaved RGB; a given palette goes
 * straight to the diffusion filter, otherwise the whole image is first read once through an octree
 * whose leaves become the palette. The diffusion needs the same pixels again, so the octree pass
 * runs on a second reader or leaves a private copy behind. The octree is finished with before the
 * diffusion filter delivers a row.
 */
#include "raster/filters/dither.h"

#include "raster/filters/conversion.h"
#include "raster/filters/factory.h"
#include "raster/filters/image_reader.h"
#include "raster/filters/pixel_math.h"
#include "raster/filters/read_context.h"
#include "raster/filters/tiled_rep.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

namespace {

// Levels run from 0 at the root to 7, where every node is a leaf, so seven bits of each channel
// choose the path: 254 and 255 share a leaf, 253 and 254 do not.
constexpr int32_t treeDepth = 7;
constexpr int32_t children = 8;
constexpr int32_t fineCells = 64;
constexpr int32_t coarseCells = 4;
// Shifts and cell counts belong together: 256 >> 2 = 64 cells and 256 >> 6 = 4 cells a channel.
// Change both of a pair, or an index may leave its table.
constexpr int32_t fineShift = 2;
constexpr int32_t coarseShift = 6;
// The cache and the output rows hold one byte a pixel or cell, so a palette cannot be larger.
constexpr int32_t largestPalette = 256;

/// The octree of the palette pass: colours are inserted pixel by pixel, and whenever there are
/// more leaves than colours the deepest node with several children, of the fewest pixels, is
/// merged into a leaf.
class Octree {
public:
    explicit Octree(int32_t limit) : m_limit(std::clamp(limit, 1, largestPalette)) {
        m_nodes.push_back(Node{});
    }

    // Walks down by one bit of each channel per level, creating missing nodes, and adds the colour
    // to the first leaf met, which lies above the last level where a merge has closed the branch.
    // Pixels are counted on every node passed, so a node's count covers all that is below it.
    void insert(uint8_t red, uint8_t green, uint8_t blue) {
        int32_t node = 0;
        uint32_t path = 0;
        for (int32_t level = 0;; ++level) {
            Node& current = m_nodes[static_cast<size_t>(node)];
            current.pixels += 1;
            if (current.leaf) {
                current.red += red;
                current.green += green;
                current.blue += blue;
                break;
            }
            const uint32_t mask = 0x80u >> level;
            // One bit per channel makes an index from 0 to 7: at level 0 the colour (200, 100,
            // 150) has its top bit set in red and blue, which gives 1 + 4 = 5.
            const int32_t child =
                ((red & mask) ? 1 : 0) + ((green & mask) ? 2 : 0) + ((blue & mask) ? 4 : 0);
            path = (path << 3) | static_cast<uint32_t>(child);
            // addChild may move the node array, so `current` must not be used after that call.
            if (current.child[child] < 0)
                node = addChild(node, child, level + 1, path);
            else
                node = current.child[child];
        }
        // One insertion adds at most one leaf and a merge removes at least one, so a single merge
        // restores the limit.
        if (m_leaves > m_limit) reduce();
    }

    /// The leaves' mean colours, depth first.
    std::vector<CsRgb8> palette() const {
        std::vector<CsRgb8> colours;
        collect(0, colours);
        return colours;
    }

private:
    struct Node {
        int32_t level = 0;
        bool leaf = false;
        int32_t child[children] = {-1, -1, -1, -1, -1, -1, -1, -1};
        int32_t childCount = 0;
        uint64_t pixels = 0;
        uint64_t red = 0;
        uint64_t green = 0;
        uint64_t blue = 0;
        uint32_t path = 0;  ///< the child indices from the root, left-aligned: depth-first order
        bool listed = false;
    };

    int32_t addChild(int32_t parent, int32_t child, int32_t level, uint32_t path) {
        Node node;
        node.level = level;
        node.leaf = level == treeDepth;
        // A level 2 node reached by children 1 and 5 has the path 1 * 8 + 5 = 13, moved up by 3 *
        // 5 = 15 bits. A full path takes 21 bits.
        node.path = path << (3 * (treeDepth - level));
        if (node.leaf) ++m_leaves;
        m_nodes.push_back(node);
        const auto index = static_cast<int32_t>(m_nodes.size()) - 1;
        // Fetched only after the push_back, which may move the nodes; a reference taken earlier
        // would dangle.
        Node& owner = m_nodes[static_cast<size_t>(parent)];
        owner.child[child] = index;
        owner.childCount += 1;
        // A node is worth merging itself once it has two children; under a single child any
        // branching lies deeper. The flag keeps later children from listing it again.
        if (owner.childCount == 2 && !owner.listed) {
            owner.listed = true;
            m_reducible[static_cast<size_t>(owner.level)].push_back(parent);
        }
        return index;
    }

    void reduce() {
        // The deepest level goes first, so a chosen node has no listed node below it, and the
        // merge leaves no entry of m_reducible pointing into a branch that was cut off.
        for (int32_t level = treeDepth - 1; level >= 0; --level) {
            std::vector<int32_t>& list = m_reducible[static_cast<size_t>(level)];
            if (list.empty()) continue;
            auto chosen = list.begin();
            for (auto it = list.begin(); it != list.end(); ++it) {
                Node const& candidate = m_nodes[static_cast<size_t>(*it)];
                Node const& best = m_nodes[static_cast<size_t>(*chosen)];
                const bool fewer = candidate.pixels < best.pixels;
                // Equal counts are decided by the path, which makes the choice independent of the
                // order in the list.
                const bool earlier = candidate.pixels == best.pixels && candidate.path < best.path;
                if (fewer || earlier) chosen = it;
            }
            const int32_t node = *chosen;
            list.erase(chosen);
            merge(node);
            return;
        }
    }

    /// The node becomes a leaf of every leaf below it.
    void merge(int32_t index) {
        int32_t merged = 0;
        uint64_t sums[3] = {};
        gather(index, merged, sums);
        Node& node = m_nodes[static_cast<size_t>(index)];
        node.leaf = true;
        node.listed = false;
        // node.pixels needs no change, as it already counts the pixels of all the leaves gathered.
        // The nodes below stay in m_nodes, but nothing leads to them any more.
        node.red = sums[0];
        node.green = sums[1];
        node.blue = sums[2];
        for (int32_t& child : node.child) child = -1;
        node.childCount = 0;
        // The gathered leaves become one: merging three lowers the count by two.
        m_leaves -= merged - 1;
    }

    // Recursive because chains of single-child nodes may lie between the node and its leaves.
    void gather(int32_t index, int32_t& leaves, uint64_t* sums) const {
        Node const& node = m_nodes[static_cast<size_t>(index)];
        if (node.leaf) {
            ++leaves;
            sums[0] += node.red;
            sums[1] += node.green;
            sums[2] += node.blue;
            return;
        }
        for (int32_t child : node.child) {
            if (child >= 0) gather(child, leaves, sums);
        }
    }

    void collect(int32_t index, std::vector<CsRgb8>& colours) const {
        Node const& node = m_nodes[static_cast<size_t>(index)];
        if (node.leaf) {
            if (node.pixels == 0) return;
            // Half the count is added before dividing, which rounds to the nearest: two pixels
            // with a sum of 7 give (1 + 7) / 2 = 4.
            auto mean = [&](uint64_t sum) {
                return static_cast<uint8_t>(
                    std::min<uint64_t>((node.pixels / 2 + sum) / node.pixels, 255));
            };
            colours.push_back(CsRgb8(mean(node.red), mean(node.green), mean(node.blue), 255));
            return;
        }
        for (int32_t child : node.child) {
            if (child >= 0) collect(child, colours);
        }
    }

    int32_t m_limit;
    int32_t m_leaves = 0;
    std::vector<Node> m_nodes;
    std::array<std::vector<int32_t>, treeDepth> m_reducible;
};

/// The row source of the palette pass: hands every row on and inserts its pixels.
class OctreeRowSource : public LmRowSource {
public:
    OctreeRowSource(LmReadContext* owner, LmReadContext* from, Octree* tree)
        : LmRowSource(owner, 0, from), m_tree(tree) {}

    // The tree fills only as rows are pulled, so it is complete once the last row has been asked
    // for. A null from the source is handed on without touching the tree.
    LmBuffer const* nextRow() override {
        LmBuffer const* row = pullFrom();
        if (row == nullptr) return nullptr;
        uint8_t const* pixels = row->rowForReading();
        const int32_t width = owner()->size().width;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t const* pixel = pixels + x * lm::bytesPerWidePixel;
            m_tree->insert(pixel[lm::redByte], pixel[lm::greenByte], pixel[lm::blueByte]);
        }
        return row;
    }

private:
    // Not owned: the tree has to outlive the pass.
    Octree* m_tree;
};

/// The filter of the palette pass: its input's rows, unchanged.
class OctreeFilter : public LmReadContext {
public:
    OctreeFilter(LmReadContext* input, Octree* tree) : LmReadContext(1) {
        setInput(0, input);
        initLayout(input->size(), input->pixTyp(), input->colorSpace(), false);
        setBuffer(0, new (std::nothrow) OctreeRowSource(this, input, tree));
    }
};

/// The diffusion into a palette, with a cached nearest-colour search.
class AdaptiveDiffusionFilter : public LmFilter {
public:
    AdaptiveDiffusionFilter(Lmf* input, CsSpace const& palette) : LmFilter(1), m_palette(palette) {
        const LmSize size = input->size();
        init(size, LmPixTyp(LmPixTyp::Byte), palette);
        connectInput(0, input, LmPixTyp(LmPixTyp::Rgb), csRgb);
        m_first = palette.firstIndex();
        const int32_t count = std::clamp(palette.entryCount(), 0, largestPalette);
        for (int32_t k = 0; k < count; ++k) {
            const CsRgb8 colour = palette.paletteColor(m_first + k);
            m_red.push_back(colour.red());
            m_green.push_back(colour.green());
            m_blue.push_back(colour.blue());
        }
        m_output = newOutputBuffer();
        try {
            const size_t cells = static_cast<size_t>(fineCells) * fineCells * fineCells;
            m_cache.assign(cells, 0);
            m_known.assign(cells, 0);
            // Three channels for each pixel plus one spare pixel at either end: a width of 10
            // takes 36 values, and the neighbours x - 1 and x + 1 stay inside the line at both
            // edges.
            for (std::vector<int32_t>& line : m_lines)
                line.assign(static_cast<size_t>(std::max(size.width, 0)) * 3 + 6, 0);
        } catch (std::bad_alloc const&) {
            // Without the lines each pixel takes its nearest colour undiffused; without both
            // cache tables every colour is searched afresh.
            if (m_known.size() != m_cache.size()) m_cache.clear();
            // produceRow tests only the first line, so both are emptied, whichever of them could
            // not be had.
            m_lines[0].clear();
            m_lines[1].clear();
        }
    }
    ~AdaptiveDiffusionFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        const int32_t width = size().width;
        const bool diffusing = !m_lines[0].empty() && !m_red.empty();
        std::vector<int32_t>* current = diffusing ? &m_lines[m_row & 1] : nullptr;
        std::vector<int32_t>* next = diffusing ? &m_lines[(m_row + 1) & 1] : nullptr;
        if (diffusing) std::fill(next->begin(), next->end(), 0);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t const* pixel = row + x * lm::bytesPerWidePixel;
            int32_t value[3];
            for (int32_t c = 0; c < 3; ++c) {
                const int32_t error = diffusing ? (*current)[cell(x, c)] : 0;
                // The clamp keeps the value in 0 to 255, which the table indices in nearest rely
                // on. The part cut off is not carried on, since the error is later taken from the
                // clamped value.
                value[c] = lm::clampByte(pixel[c] + error);
            }
            const int32_t offset = m_red.empty() ? 0 : nearest(value[0], value[1], value[2]);
            out[x] = static_cast<uint8_t>(offset + m_first);
            if (diffusing) spread(x, value, offset, *current, *next);
        }
        ++m_row;
        return m_output;
    }

    void processRestore() override { m_row = 0; }

private:
    static size_t cell(int32_t x, int32_t channel) {
        return static_cast<size_t>((x + 1) * 3 + channel);
    }

    // Each share is a fraction of what is still left, and the next pixel of the row gets the
    // remainder, so rounding loses nothing: an error of 160 gives 30 below behind, 40 below, 5
    // below ahead and 85 ahead. Shares that fall into a line's spare end pixels are not read.
    void spread(int32_t x, int32_t const* value, int32_t offset, std::vector<int32_t>& current,
                std::vector<int32_t>& next) const {
        const int32_t entry[3] = {m_red[static_cast<size_t>(offset)],
                                  m_green[static_cast<size_t>(offset)],
                                  m_blue[static_cast<size_t>(offset)]};
        for (int32_t c = 0; c < 3; ++c) {
            int32_t e = value[c] - entry[c];
            const int32_t behind = e * 3 / 16;
            next[cell(x - 1, c)] += behind;
            e -= behind;
            const int32_t below = e * 5 / 16;
            next[cell(x, c)] += below;
            e -= below;
            const int32_t ahead = e / 16;
            next[cell(x + 1, c)] += ahead;
            e -= ahead;
            current[cell(x + 1, c)] += e;
        }
    }

    int32_t nearest(int32_t r, int32_t g, int32_t b) {
        const bool cached = !m_cache.empty();
        // The colour (200, 100, 50) lies in cell (50, 25, 12), at (50 * 64 + 25) * 64 + 12 =
        // 206412. With the cache, all 64 colours of a cell get the answer found for the first one
        // asked.
        const size_t fine = static_cast<size_t>(
            ((r >> fineShift) * fineCells + (g >> fineShift)) * fineCells + (b >> fineShift));
        // Known cells need a table of their own, because 0 is a valid offset.
        if (cached && m_known[fine] != 0) return m_cache[fine];
        std::vector<int32_t> const& candidates =
            candidatesOf(r >> coarseShift, g >> coarseShift, b >> coarseShift);
        int32_t best = candidates.front();
        int32_t bestDistance = -1;
        for (int32_t k : candidates) {
            const int32_t dr = r - m_red[static_cast<size_t>(k)];
            const int32_t dg = g - m_green[static_cast<size_t>(k)];
            const int32_t db = b - m_blue[static_cast<size_t>(k)];
            const int32_t distance = dr * dr + dg * dg + db * db;
            // Strictly less, so the lowest offset wins among equally near entries.
            if (bestDistance < 0 || distance < bestDistance) {
                best = k;
                bestDistance = distance;
                if (distance == 0) break;
            }
        }
        if (cached) {
            m_cache[fine] = static_cast<uint8_t>(best);
            m_known[fine] = 1;
        }
        return best;
    }

    // Filled on first use with the entries at most one coarse cell away on every channel; an empty
    // list means not yet filled. An entry two cells off, at least 65 levels away in that channel,
    // is left out as long as another one qualifies.
    std::vector<int32_t> const& candidatesOf(int32_t r, int32_t g, int32_t b) {
        std::vector<int32_t>& list =
            m_candidates[static_cast<size_t>((r * coarseCells + g) * coarseCells + b)];
        if (!list.empty()) return list;
        const auto count = static_cast<int32_t>(m_red.size());
        for (int32_t k = 0; k < count; ++k) {
            const bool near = std::abs((m_red[static_cast<size_t>(k)] >> coarseShift) - r) <= 1 &&
                              std::abs((m_green[static_cast<size_t>(k)] >> coarseShift) - g) <= 1 &&
                              std::abs((m_blue[static_cast<size_t>(k)] >> coarseShift) - b) <= 1;
            if (near) list.push_back(k);
        }
        // With no entry around, the whole palette is searched. For a palette with entries this
        // also keeps the list from staying empty, which nearest needs to take its first candidate.
        if (list.empty()) {
            for (int32_t k = 0; k < count; ++k) list.push_back(k);
        }
        return list;
    }

    CsSpace m_palette;
    int32_t m_first = 0;
    int32_t m_row = 0;
    std::vector<int32_t> m_red;
    std::vector<int32_t> m_green;
    std::vector<int32_t> m_blue;
    std::vector<uint8_t> m_cache;
    std::vector<uint8_t> m_known;
    std::array<std::vector<int32_t>, coarseCells * coarseCells * coarseCells> m_candidates;
    std::vector<int32_t> m_lines[2];
    LmBuffer* m_output = nullptr;
};

bool isInterleavedRgb(Lmf* input) {
    return input->pixTyp().index() == LmPixTyp::Rgb && input->colorSpace().isSame(csRgb) &&
           input->castToReadContext()->planeCount() == 1;
}

/// Reads the whole input once through the octree and answers what the diffusion reads: a second
/// reader over the same image, or a private copy of the input read back through a reader that
/// owns it. Takes `rgb` over: null, with `rgb` deleted, when memory runs out or its chain has no
/// rows to give.
LmReadContext* readThroughOctree(LmReadContext* rgb, Octree& tree) {
    // An image read in place can be read by a second reader, so `rgb` is not advanced and still
    // starts at its first row for the diffusion. When no second reader comes about, the copy below
    // is made instead.
    if (rgb->readsInPlace()) {
        auto* reader = dynamic_cast<LmImageReader*>(rgb);
        if (reader != nullptr) {
            LmTiledRep* representation = reader->representation();
            LmRect rectangle = reader->rectangle();
            LmRect const& valid = representation->validRect();
            // Makes the rectangle relative to the corner of the valid one: with a valid x0 of 10,
            // an x0 of 30 becomes 20.
            rectangle = {rectangle.x0 - valid.x0, rectangle.y0 - valid.y0, rectangle.x1 - valid.x0,
                         rectangle.y1 - valid.y0};
            LmOrientation const& walk = reader->walk();
            LmImageReader* second = representation->makeReader(
                rectangle, reader->pixTyp(), reader->colorSpace(), walk.rowMajor,
                walk.firstDirection > 0, walk.secondDirection > 0, reader->band());
            if (second != nullptr) {
                auto* pass = new (std::nothrow) OctreeFilter(second, &tree);
                if (pass == nullptr) {
                    delete second;
                    delete rgb;
                    return nullptr;
                }
                const int32_t height = pass->size().height;
                // The rows themselves are dropped; asking for them is what fills the tree.
                for (int32_t y = 0; y < height; ++y) pass->getNextRow();
                delete pass;
                return rgb;
            }
        }
    }
    auto* pass = new (std::nothrow) OctreeFilter(rgb, &tree);
    if (pass == nullptr) {
        delete rgb;
        return nullptr;
    }
    auto* copy = new (std::nothrow) LmTiledRep();
    // Filling the copy pulls the rows through the pass, so one read of the input serves both the
    // copy and the tree.
    if (copy == nullptr || !copy->initFromFilter(pass)) {
        delete copy;
        delete pass;
        return nullptr;
    }
    // Taken before the pass is deleted. The rectangle below includes its last column and row,
    // hence the - 1.
    const LmSize size = pass->size();
    delete pass;
    LmImageReader* back =
        copy->makeReader(LmRect{0, 0, size.width - 1, size.height - 1}, copy->pixTyp(),
                         copy->colorSpace(), true, true, true, -1);
    if (back == nullptr) {
        delete copy;
        return nullptr;
    }
    // Up to here a failure has to delete the copy by hand; from now on it goes with the reader.
    back->adoptSource(copy);
    return back;
}

}  // namespace

Lmf* newLmfAdaptiveDiffuse(Lmf* input, long colours, CsSpace const& colorSpace) {
    if (input == nullptr) return nullptr;
    // When no particular palette is asked for, an input that already has one is handed back as it
    // is, whatever `colours` says.
    if (!colorSpace.isPalette() && input->colorSpace().isPalette()) return input;
    Lmf* rgb = input;
    if (!isInterleavedRgb(input)) {
        rgb = newLmfConvert(input, csRgb, LmPixTyp(LmPixTyp::Rgb), lmPixelNull);
        if (rgb == nullptr) {
            // Taken over like the input of every other way to a null answer here.
            delete input;
            return nullptr;
        }
    }
    if (colorSpace.isPalette())
        return lmFinishFilter(new (std::nothrow) AdaptiveDiffusionFilter(rgb, colorSpace));
    // Clamped as a long before the cast, so that a huge count becomes 256 instead of a wrapped
    // value. Zero and negative counts become 1.
    const auto limit = static_cast<int32_t>(std::clamp<long>(colours, 1, largestPalette));
    // Lives until this function returns; the pass that holds its address is deleted inside
    // readThroughOctree.
    Octree tree(limit);
    LmReadContext* source = readThroughOctree(rgb->castToReadContext(), tree);
    if (source == nullptr) return nullptr;
    const std::vector<CsRgb8> entries = tree.palette();
    const CsSpace palette(csSpaceRepConstructor1(csRgb, static_cast<int32_t>(entries.size()), 0,
                                                 entries.data(), nullptr));
    if (palette.isNull()) {
        // No filter has taken the source over yet, so it is deleted here.
        delete source;
        return nullptr;
    }
    return lmFinishFilter(new (std::nothrow) AdaptiveDiffusionFilter(source, palette));
}
