// The sample drawing that holds an entity of every kind, through every format the database
// writes.

#include "database/fileio/tests/file_fixture.h"

namespace {

// Takes a sample drawing through text DXF, binary DXF and DWG, and compares drawings by the DXF
// text they give from their tables on. Each read replaces the drawing in db, so all that is needed
// from it is saved first.
class Gallery : public FileTest {
protected:
    static std::string sample(const char* name) {
        return test::contentOf(std::string(BRISCA_SAMPLES_FOLDER "/") + name);
    }
};

}  // namespace

TEST_F(Gallery, EveryEntityComesBackEqualFromEachFormat) {
    constexpr int kBinary = -1;
    ASSERT_EQ(readDxf(sample("gallery.dxf")), Ozra::eOk) << messages;
    const std::string original = contents();
    const std::string text = savedDxf();
    const std::string binary = savedDxf(kBinary);
    const std::string drawing = savedDwg();

    ASSERT_EQ(readDxf(text), Ozra::eOk) << messages;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole drawings.
    EXPECT_TRUE(contents() == original) << "text";
    ASSERT_EQ(readDxf(binary), Ozra::eOk) << messages;
    EXPECT_TRUE(contents() == original) << "binary";
    ASSERT_EQ(readDwg(drawing), Ozra::eOk);
    EXPECT_TRUE(contents() == original) << "DWG";
}

TEST_F(Gallery, ItsOwnDwgHoldsWhatItsDxfHolds) {
    ASSERT_EQ(readDxf(sample("gallery.dxf")), Ozra::eOk) << messages;
    const size_t entities = modelSpace().size();
    const std::string original = contents();
    ASSERT_EQ(readDwg(sample("gallery.dwg")), Ozra::eOk);
    EXPECT_EQ(modelSpace().size(), entities);
    // The generator writes its DXF file with as many decimals.
    constexpr int kSampleDecimals = 6;
    // Passing through six decimals rounds the DWG's numbers as the sample's were, before both are
    // compared at full precision.
    ASSERT_EQ(readDxf(savedDxf(kSampleDecimals)), Ozra::eOk) << messages;
    EXPECT_TRUE(contents() == original);
}
