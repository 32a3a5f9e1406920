/*
 * Builds a synthetic DXF for timing runs. The constructor does all the drawing: layers and block
 * definitions first, then groups of five entities, each taking its cell, layer and block from its
 * own number, with nothing random. Saving is a separate step, and a std::runtime_error from either
 * becomes a false answer.
 */
#include "bench/mixed_drawing.h"

#include <algorithm>
#include <string>

#include "database/include/circle.h"
#include "database/include/hatch.h"
#include "samples/sample_drawing.h"

namespace bench {
namespace {

constexpr int kBlocks = 50;
constexpr int kLayers = 20;
constexpr double kStep = 20;
constexpr int kRowLength = 200;
constexpr double kLetterHeight = 2.5;
constexpr double kBulge = 0.5;
constexpr double kSide = 8;
/// A block reference, a text, a polyline, a hatch and a LINE.
constexpr int kEntitiesOfGroup = 5;

class MixedDrawing : public sample::SampleDrawing {
public:
    explicit MixedDrawing(int groups) {
        for (int layer = 0; layer < kLayers; ++layer) {
            addLayer(layerName(layer).c_str(), sample::Color(1 + layer % sample::kInk));
        }
        for (int block = 0; block < kBlocks; ++block) addBlock(block);
        useBlock("*MODEL_SPACE");
        for (int group = 0; group < groups; ++group) addGroup(group);
        // The extra row leaves room for a last row that is begun but not full: 201 groups give 201
        // / 200 + 1 = 2 rows, 40 units high.
        frameModel(kRowLength * kStep, (groups / kRowLength + 1) * kStep, kStep);
    }

private:
    static std::string layerName(int layer) { return "L" + std::to_string(layer); }

    void addBlock(int block) {
        beginBlock(("B" + std::to_string(block)).c_str());
        add<KxDbCircle>(at(0, 0), KxGeVector3d::kZAxis, 1 + block % kLayers);
        // The end's y of 1 keeps the line from shrinking to a point in blocks 0, 20 and 40, where
        // its x is 0.
        add<KxDbLine>(at(0, 0), at(block % kLayers, 1));
        m_blocks.push_back(m_block);
    }

    /// One of each kind, in a cell of a grid.
    void addGroup(int group) {
        // Held in a local so that the characters behind c_str() outlive every add up to the reset
        // of m_layer.
        const std::string layer = layerName(group % kLayers);
        m_layer = layer.c_str();
        const double x = (group % kRowLength) * kStep;
        const double y = (group / kRowLength) * kStep;
        add<KxDbBlockReference>(at(x, y), m_blocks[group % kBlocks]);
        const std::string label = "Text " + std::to_string(group);
        add<KxDbText>(at(x, y + kSide), label.c_str(), KxDbObjectId(), kLetterHeight);
        const KxDbObjectId outline = rectangle(x, y, kSide, kSide / 2);
        // A bulge is the tangent of a quarter of the arc's angle, so 0.5 bends the segment from
        // vertex 1 through about 106 degrees.
        sample::check(KxDbOpened<KxDbPolyline>(outline, KxDb::kForWrite)->setBulgeAt(1, kBulge));
        addHatch(x + kSide / 2, y + kSide / 2);
        add<KxDbLine>(at(x, y), at(x + kSide, y + kSide));
        m_layer = "0";
    }

    void addHatch(double x, double y) {
        const double half = kSide / 4;
        const auto hatch = add<KxDbHatch>();
        sample::check(hatch->appendLoop(KxDbHatch::kLoopExternal,
                                        KxGePoint2dArray{{x - half, y - half},
                                                         {x + half, y - half},
                                                         {x + half, y + half},
                                                         {x - half, y + half},
                                                         {x - half, y - half}},
                                        KxGeDoubleArray()));
        sample::check(hatch->setPattern(KxDbHatch::kPatternStandard, "SOLID"));
        sample::check(hatch->evaluateHatch());
    }

    std::vector<KxDbObjectId> m_blocks;
};

}  // namespace

bool writeMixedDrawing(const std::string& path, int entityCount) {
    try {
        // Only whole groups are made: 12 entities become 2 groups, so 10, and a count below 5
        // still gives one group. The contents of the 50 blocks come on top.
        MixedDrawing(std::max(1, entityCount / kEntitiesOfGroup)).save(path);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace bench
