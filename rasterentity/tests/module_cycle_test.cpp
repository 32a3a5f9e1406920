// The raster image module loads, serves a drawing, unloads and loads again in one process, and
// the database that stays reaches nothing that the unload took away.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "database/include/database.h"
#include "database/include/dynamic_linker.h"
#include "database/include/rx_dictionary.h"
#include "database/include/rx_service.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_names.h"

namespace {

constexpr char kModuleName[] = "pxml20.dll";

/// A drawing with an image definition, built and closed while the module is loaded.
void useTheModule() {
    auto drawing = std::make_unique<KxDbDatabase>();
    KxDbObjectId dictionaryId;
    ASSERT_EQ(KxDbRasterImageDef::createImageDictionary(drawing.get(), dictionaryId), Ozra::eOk);
    EXPECT_EQ(KxDbRasterImageDef::imageDictionary(drawing.get()), dictionaryId);
}

/// Other tests of this program start the raster classes without the linker; this process begins
/// as the linker would find it, with them not started.
void endAStartWithoutTheLinker() {
    auto* services = KxRxDictionary::cast(kxrxSysRegistry()->at("ServiceDictionary"));
    if (services && services->at(kRasterAppName)) kxrxEntryPoint(KxRx::kUnloadAppMsg, nullptr);
}

TEST(RasterModuleCycle, LoadsServesUnloadsAndLoadsAgain) {
    EXPECT_EXIT(
        {
            endAStartWithoutTheLinker();
            for (int round = 0; round < 2; ++round) {
                ASSERT_TRUE(kxrxLoadModule(kModuleName, false));
                useTheModule();
                ASSERT_TRUE(kxrxUnloadModule(kModuleName));
                // A drawing made without the module.
                auto drawing = std::make_unique<KxDbDatabase>();
                drawing.reset();
            }
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
