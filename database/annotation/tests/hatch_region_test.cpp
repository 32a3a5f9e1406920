#include <gtest/gtest.h>

#include <string>

#include "database/annotation/hatch/hatch_boundary.h"
#include "database/include/hatch.h"
#include "database/include/region.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/region_impl.h"

namespace {

using Ozra::eInvalidInput;
using Ozra::eOk;

// The test modeler's bodies are their own text; those that begin with "region" are the unit
// square, and "region of loose loops" counts its four sides as loops of three and two.
class HatchRegion : public testing::Test {
protected:
    static void SetUpTestSuite() { useModule("text_modeler.so"); }
    static void TearDownTestSuite() { useModule(""); }

    static void useModule(const char* name) {
        kxdbModelerShutdown(true);
        kxdbSetModelerFileName(name);
    }
};

TEST_F(HatchRegion, TakesTheLoopsOfARegionAndRefusesSizesThatCountMoreCurvesThanItGives) {
    const struct {
        const char* body;
        Ozra::ErrorStatus status;
        int edges;
    } regions[] = {
        {"region", eOk, 4},
        {"region of loose loops", eInvalidInput, 0},  // its edges are not looked at
    };
    for (const auto& [body, status, edges] : regions) {
        KxDbRegion region;
        ASSERT_EQ(region.imp<KxDbImpRegion>()->setBody(new std::string(body)), eOk);
        KxDbHatchExtraction out;
        EXPECT_EQ(kxdbHatchEdgesFromEntity(&region, KxGeVector3d::kZAxis, out), status) << body;
        if (status != eOk) continue;
        EXPECT_EQ(out.edges.length(), edges);
        ASSERT_EQ(out.loopCounts.length(), 1);
        EXPECT_EQ(out.loopCounts[0], edges);
        EXPECT_EQ(out.loopTypes[0], KxDbHatch::kLoopExternal);
    }
}

}  // namespace
