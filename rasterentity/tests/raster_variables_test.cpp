/*
 * Checks the settings object that a drawing keeps for its raster images under kRasterVariablesKey
 * in the named objects dictionary. openRasterVariables() makes the object when the drawing has
 * none, the setters refuse values out of range, and the user scale is answered according to the
 * drawing's linear units. The filing test feeds DXF groups in directly and compares the groups of
 * a refiled copy.
 */
#include "rasterentity/include/raster_variables.h"
#include "database/tables/tests/dxf_groups.h"
#include "database/tables/tests/new_drawing.h"
#include "rasterentity/include/raster_names.h"
#include "rasterentity/tests/started_module.h"

namespace {

class RasterVariables : public NewDrawing {
protected:
    RasterVariables() { startRasterModule(); }
};

}  // namespace

TEST_F(RasterVariables, FirstOpenMakesThemWithTheirDefaultsOpenForWrite) {
    // The temporary lasts only for this statement, so the dictionary is no longer held when the
    // next one adds an entry to it.
    EXPECT_FALSE(KxDbOpened<KxDbDictionary>(db.namedObjectsDictionaryId(), KxDb::kForRead)
                     ->has(kRasterVariablesKey));
    // Read access is asked for, but an object made by the call comes back open for write.
    const KxDbOpened made(KxDbRasterVariables::openRasterVariables(KxDb::kForRead, &db));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isWriteEnabled());
    EXPECT_EQ(made->imageFrame(), KxDbRasterVariables::kFrameAbove);
    EXPECT_EQ(made->imageQuality(), KxDbRasterVariables::kQualityHigh);
    EXPECT_EQ(made->userScale(), 0);
    EXPECT_TRUE(KxDbOpened<KxDbDictionary>(db.namedObjectsDictionaryId(), KxDb::kForRead)
                    ->has(kRasterVariablesKey));
    // A null database gives null.
    EXPECT_EQ(KxDbRasterVariables::openRasterVariables(KxDb::kForRead, nullptr), nullptr);
}

TEST_F(RasterVariables, OutOfRangeSettingsAreRefused) {
    const KxDbOpened variables(KxDbRasterVariables::openRasterVariables(KxDb::kForWrite, &db));
    ASSERT_TRUE(variables);
    EXPECT_EQ(variables->setImageFrame(static_cast<KxDbRasterVariables::FrameSettings>(3)),
              Ozra::eInvalidInput);
    EXPECT_EQ(variables->setImageQuality(static_cast<KxDbRasterVariables::ImageQuality>(2)),
              Ozra::eInvalidInput);
    // The refused 3 left the default frame setting in place.
    EXPECT_EQ(variables->imageFrame(), KxDbRasterVariables::kFrameAbove);
    EXPECT_EQ(variables->setImageFrame(KxDbRasterVariables::kFrameBelow), Ozra::eOk);
    EXPECT_EQ(variables->imageFrame(), KxDbRasterVariables::kFrameBelow);
}

TEST_F(RasterVariables, UserScaleIsInchesInArchitecturalAndEngineeringUnits) {
    const struct {
        int32_t stored;
        short linearUnits;
        int32_t answered;
    } cases[] = {{1, 4, 5}, {1, 3, 5}, {1, 2, 1}, {0, 4, 0}, {0, 2, 0}};
    const KxDbOpened variables(KxDbRasterVariables::openRasterVariables(KxDb::kForWrite, &db));
    ASSERT_TRUE(variables);
    for (const auto& [stored, linearUnits, answered] : cases) {
        // The units change after the scale is stored, which shows that conversion happens on
        // reading: in the third case 1 is stored while units are 3, yet reads as 1 once they are
        // 2. Under units 3 or 4 a stored 1 reads as 5, and 0 stays 0 under either kind.
        variables->setUserScale(stored);
        db.setLunits(linearUnits);
        EXPECT_EQ(variables->userScale(), answered) << stored << " " << linearUnits;
    }
}

TEST_F(RasterVariables, FilingKeepsEverySettingAndRefusesANewerVersion) {
    const auto variables = addOpen<KxDbRasterVariables>();
    // All three values differ from the defaults, so a group that was skipped would show. Group 90
    // is left out here and the object still reads.
    ASSERT_EQ(readGroups(*variables, {{100, "KxDbRasterVariables"}, {70, 2}, {71, 0}, {72, 6}}),
              Ozra::eOk);
    EXPECT_EQ(variables->imageFrame(), KxDbRasterVariables::kFrameBelow);
    EXPECT_EQ(variables->imageQuality(), KxDbRasterVariables::kQualityDraft);
    EXPECT_EQ(variables->userScale(), 6);

    const auto copy = addOpen<KxDbRasterVariables>();
    ASSERT_EQ(refile(*variables, *copy), Ozra::eOk);
    // Comparing whole group lists also covers data that the accessors above don't show.
    EXPECT_EQ(groupsOf(*copy), groupsOf(*variables));

    const auto newer = addOpen<KxDbRasterVariables>();
    // A version of 1 in group 90 is refused.
    EXPECT_EQ(readGroups(*newer, {{100, "KxDbRasterVariables"}, {90, 1}}), Ozra::eUnreadableObject);
}
