/*
 * Tests the imaging services that the started raster module installs: plug-in loading, settings
 * read from a key store, and the break hook around long operations. The fixture starts the module
 * before a test body runs and can give the test a key store in a temporary folder. The break tests
 * work on the shared lmRep, whose setProgressCallback returns the callback it replaces. They use
 * this to look at the installed hook, and they put the earlier callback back at the end.
 */
#include <filesystem>
#include <string>

#include "database/include/kds.h"
#include "platform/system/key_store.h"
#include "platform/system/temporary.h"
#include "raster/image/instance.h"
#include "rasterentity/imaging/break_hook_scope.h"
#include "rasterentity/imaging/raster_library_binding.h"
#include "rasterentity/imaging/std_imaging_services.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/tests/started_module.h"

namespace {

constexpr const char* kProductKey = "Software\\Brisca\\Test";

class ImagingServices : public testing::Test {
protected:
    ImagingServices() { startRasterModule(); }

    static ImagingServicesImp& services() { return *RasterImageDefImp::getImagingServices(); }

    /// A key store of its own, in a folder that goes with the test.
    platform::KeyStore& store() {
        // Made on first use from m_folder, so a test asserts that the folder exists before it asks
        // for the store.
        if (!m_store) m_store.emplace(m_folder->path() + "/registry.ini");
        return *m_store;
    }

    // Declared before m_store, so that the store is destroyed first, while its folder is still
    // there.
    std::optional<platform::TemporaryPath> m_folder = platform::TemporaryPath::makeFolder();
    std::optional<platform::KeyStore> m_store;
};

int g_rowCallbackAnswer = 0;

std::int32_t answeringRowCallback(std::int32_t) {
    return g_rowCallbackAnswer;
}

}  // namespace

TEST_F(ImagingServices, StartLoadsThePlugInsBesideTheModule) {
    ASSERT_NE(RasterImageDefImp::getImagingServices(), nullptr);
    EXPECT_FALSE(StdImagingServices::moduleFolder().empty());
    const std::string filter = services().fileTypeFilter();
    EXPECT_NE(filter.find("TIFF"), std::string::npos) << filter;
    EXPECT_NE(filter.find(":"), std::string::npos) << filter;
    // Asking a second time must give the same text, with no file types added twice.
    EXPECT_EQ(services().fileTypeFilter(), filter);
}

TEST_F(ImagingServices, FolderWithoutPlugInsGivesNone) {
    ASSERT_TRUE(m_folder);
    // A directory that has the name of a shared library must not be counted as a plug-in.
    std::filesystem::create_directory(m_folder->path() + "/lmfolder.so");
    EXPECT_EQ(StdImagingServices::loadPlugIns(m_folder->path()), 0);
    EXPECT_EQ(StdImagingServices::loadPlugIns(m_folder->path() + "/missing"), 0);
}

TEST_F(ImagingServices, CheckpointFolderComesFromTheSettingWhenItFitsAPath) {
    ASSERT_TRUE(m_folder);
    const std::string key = rasterSettingsKey(kProductKey);
    EXPECT_EQ(StdImagingServices::checkpointFolder(store(), kProductKey),
              kds_getTempFilesLocationStr());
    store().setText(key, "LMCheckpointDir", "/var/tmp/images");
    EXPECT_EQ(StdImagingServices::checkpointFolder(store(), kProductKey), "/var/tmp/images");
    // A text of 260 characters is too long to be taken, so the answer falls back to the folder
    // used when there is no setting.
    store().setText(key, "LMCheckpointDir", std::string(260, 'a'));
    EXPECT_EQ(StdImagingServices::checkpointFolder(store(), kProductKey),
              kds_getTempFilesLocationStr());
}

TEST_F(ImagingServices, BudgetComesFromTheSettingInMegabytes) {
    ASSERT_TRUE(m_folder);
    constexpr std::uint64_t kMB = 1024 * 1024;
    EXPECT_EQ(rasterBudgetBytes(store(), kProductKey), kDefaultRasterBudgetMB * kMB);
    // 64 megabytes are 64 * 1048576 = 67108864 bytes; a missing or negative number gives the
    // default budget.
    store().setNumber(rasterSettingsKey(kProductKey), "LMMemoryBudget", 64);
    EXPECT_EQ(rasterBudgetBytes(store(), kProductKey), 64 * kMB);
    store().setNumber(rasterSettingsKey(kProductKey), "LMMemoryBudget", -5);
    EXPECT_EQ(rasterBudgetBytes(store(), kProductKey), kDefaultRasterBudgetMB * kMB);
}

TEST_F(ImagingServices, BreakHookPassesTheRowCallbackOnAndKeepsItsAnswerOnce) {
    const LmProgressCallback before = lmRep->setProgressCallback(answeringRowCallback);
    EXPECT_EQ(services().setBreakHook(1), 0);
    EXPECT_EQ(services().setBreakHook(1), 1);
    // Swapping in null is how the test gets hold of the hook; it goes back at once so that
    // setBreakHook(0) finds it in place.
    LmProgressCallback hook = lmRep->setProgressCallback(nullptr);
    lmRep->setProgressCallback(hook);
    g_rowCallbackAnswer = 7;
    // The hook returns the earlier callback's 7 to its caller and also keeps it: takeBreak hands
    // it out once, then answers 0.
    EXPECT_EQ(hook(10), 7);
    EXPECT_EQ(services().takeBreak(), 7);
    EXPECT_EQ(services().takeBreak(), 0);
    EXPECT_EQ(services().setBreakHook(0), 1);
    EXPECT_EQ(lmRep->setProgressCallback(before), answeringRowCallback);
    g_rowCallbackAnswer = 0;
}

TEST_F(ImagingServices, LongOperationsSeeTheBreakAndRestoreTheHook) {
    const LmProgressCallback before = lmRep->setProgressCallback(answeringRowCallback);
    {
        BreakHookScope shortWork = BreakHookScope::forWork(10);
        // Work of size 10 installs no hook, so the callback found here is still the test's own.
        EXPECT_EQ(lmRep->setProgressCallback(answeringRowCallback), answeringRowCallback);
        EXPECT_FALSE(shortWork.restoreAndAskBreak());
    }
    BreakHookScope longWork = BreakHookScope::forWork(BreakHookScope::kLongWork);
    LmProgressCallback hook = lmRep->setProgressCallback(nullptr);
    lmRep->setProgressCallback(hook);
    g_rowCallbackAnswer = 1;
    // The return value is not needed: the hook keeps the 1, and restoreAndAskBreak reports it
    // after putting the earlier callback back.
    hook(3);
    EXPECT_TRUE(longWork.restoreAndAskBreak());
    EXPECT_EQ(lmRep->setProgressCallback(before), answeringRowCallback);
    g_rowCallbackAnswer = 0;
}
