#include <gtest/gtest.h>

#include <filesystem>

#include "database/include/id_arrays.h"
#include "database/include/library.h"
#include "database/include/rx_class.h"
#include "database/runtime/modules/module_file.h"
#include "database/runtime/tests/module/sample_app.h"
#include "platform/system/key_store.h"
#include "platform/system/paths.h"
#include "tests/support/scratch_folder.h"

namespace {

using Messages = std::vector<int>;

class DynamicLinker : public testing::Test {
protected:
    void SetUp() override { kxrxSysRegistry()->atPut(SampleAppLog::kKey, &log); }
    void TearDown() override {
        kxdbShutDown();
        kxdbStartUp();
    }

    static std::string samplePath() { return platform::programFolder() + "/sample_app.krx"; }

    SampleAppLog log;
};

struct ClassCounter : KxRxDLinkerReactor {
    void rxAppLoaded(const char*) override { added += kxrxQueuedNewClassCount(); }
    void rxAppUnloaded(const char*) override { removed += kxrxQueuedDeletedClassCount(); }

    int added = 0;
    int removed = 0;
};

TEST_F(DynamicLinker, ClassAndServiceComeAndGoWithTheirModule) {
    const test::ScratchFolder folder;
    const std::string twin = folder.file("twin.krx");
    std::filesystem::create_symlink(samplePath(), twin);
    ClassCounter counter;
    kxrxDynamicLinker()->addReactor(&counter);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(kxrxLoadModule("SAMPLE_APP", false));
        EXPECT_FALSE(kxrxLoadModule(samplePath().c_str(), false));
        EXPECT_FALSE(kxrxLoadModule(twin.c_str(), false));
        EXPECT_EQ(kxrxDynamicLinker()->findModule("twin"), nullptr);
        EXPECT_EQ(kxrxFindClass("SampleObject")->myParent(), KxRxObject::desc());
        EXPECT_NE(kxrxGetServiceSymbolAddr("SampleService", "kxrxEntryPoint"), nullptr);
        EXPECT_EQ(kxrxGetServiceSymbolAddr("KernelServices", "kxrxEntryPoint"), nullptr);

        EXPECT_FALSE(kxrxUnloadModule("sample_app"));
        ASSERT_TRUE(kxrxUnlockApplication(log.appId));
        ASSERT_TRUE(kxrxUnloadModule("sample_app.krx"));
        EXPECT_EQ(kxrxFindClass("SampleObject"), nullptr);
        EXPECT_FALSE(kxrxServiceIsRegistered("SampleService"));
        EXPECT_EQ(counter.added, round);
        EXPECT_EQ(counter.removed, round);
    }
    kxrxDynamicLinker()->removeReactor(&counter);
}

TEST_F(DynamicLinker, LoadsOnDemandForTheRegisteredReasonAndUnloadsAtShutDown) {
    platform::KeyStore& store = platform::KeyStore::user();
    const std::string key = std::string(kxdbTethraRegistryKey()) + "\\Applications\\Sample";
    store.setNumber(key, "LOADCTRLS", KxRx::kOnProxyDetection);
    store.setText(key + "\\Loader", "MODULE", "sample_app.dll");
    store.setText(key + "\\Name", "Name", "A sample");

    EXPECT_FALSE(kxrxLoadApp("Sample"));
    EXPECT_FALSE(kxrxDynamicLinker()->loadApp("sample_app", KxRx::kOnProxyDetection, false));
    ASSERT_TRUE(kxrxDynamicLinker()->loadApp("Sample|Its maker", KxRx::kOnProxyDetection, false));
    const std::unique_ptr<KxDbVoidPtrArray> names(kxrxLoadedApps());
    ASSERT_EQ(names->length(), 1);
    EXPECT_STREQ(static_cast<char*>(names->at(0)), "Sample");
    std::free(names->at(0));

    kxdbShutDown();
    EXPECT_EQ(log.messages, (Messages{1, 13, 2}));
    EXPECT_EQ(kxrxSysRegistry(), nullptr);
    EXPECT_FALSE(kxrxLoadModule("sample_app", false));
}

TEST_F(DynamicLinker, ModuleHearsOfTheFirstAndTheLastDependency) {
    ASSERT_TRUE(kxrxLoadModule("sample_app", false));
    KxRxService* service = KxRxService::cast(kxrxServiceDictionary()->at("SampleService"));
    service->addDependency();
    service->addDependency();
    EXPECT_FALSE(service->unloadable());
    for (int i = 0; i < 3; ++i) service->removeDependency();
    EXPECT_TRUE(service->unloadable());
    EXPECT_EQ(log.messages, (Messages{1, 10, 11}));
}

TEST_F(DynamicLinker, RefusalsLeaveNothingBehind) {
    const test::ScratchFolder folder;
    std::filesystem::copy_file(samplePath(), folder.file("planted.krx"));
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    for (const std::string& name : {std::string("stale_app"), std::string("planted"),
                                    std::string("./planted.krx"), folder.write("text.krx", "x")}) {
        EXPECT_FALSE(kxrxLoadModule(name.c_str(), true)) << name;
    }
    std::filesystem::current_path(home);
    EXPECT_EQ(log.messages, Messages{});

    log.refuseInit = true;
    EXPECT_FALSE(kxrxLoadModule("sample_app", false));
    EXPECT_EQ(log.messages, (Messages{1, 2}));
    EXPECT_EQ(kxrxDynamicLinker()->findModule("sample_app"), nullptr);
    EXPECT_EQ(kxrxFindClass("SampleObject"), nullptr);
}

TEST(ModuleName, DropsTheFolderAndGainsAnExtension) {
    EXPECT_EQ(kxrxNormalizedModuleName("/opt/v1.2/Tool"), "tool.krx");
    EXPECT_EQ(kxrxNormalizedModuleName("C:\\X\\PXML20.DLL"), "pxml20.dll");
    EXPECT_EQ(kxrxNormalizedModuleName(std::string(252, 'a')).size(), 252u);
}

}  // namespace
