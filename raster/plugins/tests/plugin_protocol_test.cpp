// The plug-in protocol: which modules load, which service a file or a format name gets, and what
// the format lists say.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "raster/image/codec_registry.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"
#include "raster/image/plugin_modules.h"
#include "raster/plugins/tests/raster_session.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

// A null array gives an empty list; otherwise the null entry at the end stops the walk. The names
// are copied into strings, so a list stays usable after later loads and unloads.
std::vector<std::string> namesOf(const char* const* names) {
    std::vector<std::string> listed;
    for (int32_t index = 0; names && names[index]; ++index) listed.emplace_back(names[index]);
    return listed;
}

bool lists(const char* const* names, const std::string& name) {
    const std::vector<std::string> listed = namesOf(names);
    return std::find(listed.begin(), listed.end(), name) != listed.end();
}

// No format name is passed, so the library has to pick the service from the file itself. A null
// name becomes an empty string here.
std::string formatChosenFor(const std::string& path) {
    std::unique_ptr<LmFileDesc> file(lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
    const char* name = file->formatName();
    return name ? name : "";
}

TEST(PluginProtocol, TheBuiltInModulesServeTheirFormatsInListOrder) {
    RasterSession session;
    // The lists are compared whole, order included, so a built-in module added, dropped or moved
    // changes this test. Argument 0 asks for the readers, 1 for the writers.
    const std::vector<std::string> readers = {"BMP", "TIFF", "JFIF", "CALS1", "PNG", "PCX", "TGA"};
    const std::vector<std::string> writers = {"BMP", "CALS1", "JFIF", "PCX", "PNG", "TGA", "TIFF"};
    EXPECT_EQ(namesOf(lmRep->formatNames(0)), readers);
    EXPECT_EQ(namesOf(lmRep->formatNames(1)), writers);

    // Without a path there is nothing to open: the format name alone selects the service, which
    // can still tell its name, extensions and description.
    std::unique_ptr<LmFileDesc> named(lmFileDescConstructor2(nullptr, "TIFF", kLmModeRead));
    EXPECT_STREQ(named->formatName(), "TIFF");
    EXPECT_EQ(named->isOpen(), 0);
    EXPECT_STREQ(named->extensions()[0], ".tif");
    EXPECT_NE(named->description(), nullptr);
}

TEST(PluginProtocol, ModulesLoadOnceFromTheProgramFolderWithVersionFiveOrMore) {
    RasterSession session;
    LmModuleEntry* sure = lmRep->loadModule("raster_test_sure.so", 1);
    ASSERT_NE(sure, nullptr);
    // A second load hands back the same entry. Loads are not counted either: the single unload
    // further down takes the format off the list.
    EXPECT_EQ(lmRep->loadModule("raster_test_sure.so", 1), sure);
    EXPECT_TRUE(lists(lmRep->formatNames(0), "SURE"));
    EXPECT_TRUE(lists(lmRep->formatNames(1), "SURE"));

    // A refused load answers null, be it for the version, for a folder in the name or for a file
    // that does not exist.
    EXPECT_EQ(lmRep->loadModule("raster_test_old.so", 1), nullptr);
    EXPECT_EQ(lmRep->loadModule("/tmp/raster_test_sure.so", 1), nullptr);
    EXPECT_EQ(lmRep->loadModule("no_such_module.so", 1), nullptr);

    lmRep->unloadModule(sure);
    EXPECT_FALSE(lists(lmRep->formatNames(0), "SURE"));
}

// A freed module leaves nothing of its service behind: a file descriptor made after the unload
// finds no such format, and the module serves again once loaded again.
TEST(PluginProtocol, AModuleServesUnloadsAndServesAgain) {
    RasterSession session;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LmModuleEntry* sure = lmRep->loadModule("raster_test_sure.so", 1);
        ASSERT_NE(sure, nullptr);
        {
            // The inner scope ends the descriptor before its module is unloaded, so it no longer
            // uses the service when that goes.
            std::unique_ptr<LmFileDesc> named(lmFileDescConstructor2(nullptr, "SURE", kLmModeRead));
            EXPECT_STREQ(named->formatName(), "SURE");
        }
        lmRep->unloadModule(sure);
        std::unique_ptr<LmFileDesc> gone(lmFileDescConstructor2(nullptr, "SURE", kLmModeRead));
        EXPECT_EQ(gone->formatName(), nullptr);
        EXPECT_TRUE(lists(lmRep->formatNames(0), "TIFF"));
    }
}

TEST(PluginProtocol, TheServiceThatIsSureWinsElseTheFirstThatCan) {
    RasterSession session;
    ScratchFolder folder;
    const std::string zeros = folder.write("zeros.bin", std::string(64, '\0'));
    ASSERT_NE(lmRep->loadModule("raster_test_maybe.so", 0), nullptr);
    ASSERT_NE(lmRep->loadModule("raster_test_also_maybe.so", 1), nullptr);
    // Both modules loaded so far can serve the zeros, and the earlier one wins. SURE is loaded
    // last and still wins, so load order decides only between services that are not sure.
    EXPECT_EQ(formatChosenFor(zeros), "MAYBE");
    ASSERT_NE(lmRep->loadModule("raster_test_sure.so", 1), nullptr);
    EXPECT_EQ(formatChosenFor(zeros), "SURE");
    // Neither test service opens files: the header read fails, and the service stays.
    EXPECT_FALSE(session.takeReports().empty());
}

TEST(PluginProtocol, CodecModulesRegisterTheirCodecsAndStayLoaded) {
    RasterSession session;
    LmModuleEntry* none = lmRep->loadModule("raster_test_codecs_0.so", 1);
    ASSERT_NE(none, nullptr);
    // Unloading a codec module leaves it in place: the next load gives the same entry.
    lmRep->unloadModule(none);
    EXPECT_EQ(lmRep->loadModule("raster_test_codecs_0.so", 1), none);

    // The id is 0 while the name is unknown. Asking before the load shows that the codec comes
    // from this module.
    const LmCodecId before = lmCodecRegistryFind("TEST COPY");
    EXPECT_EQ(before, 0);
    ASSERT_NE(lmRep->loadModule("raster_test_codecs_1.so", 1), nullptr);
    const LmCodecId id = lmCodecRegistryFind("TEST COPY");
    ASSERT_NE(id, 0);
    EXPECT_NE(lmCodecRegistry()->decoder(id), nullptr);
    EXPECT_NE(lmCodecRegistry()->encoder(id), nullptr);
}

}  // namespace
}  // namespace test
