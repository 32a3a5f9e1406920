/*
 * Restarts the library under different hosts to check what it takes from them, then checks class
 * sizes and unit conversion on the running library. Each test must leave the library started and
 * without a host of its own, as the other tests share it.
 */
#include <gtest/gtest.h>

#include "database/include/host_services.h"
#include "database/include/kds.h"
#include "database/include/library.h"
#include "database/include/object_queries.h"
#include "database/include/rx_class.h"
#include "database/include/rx_service.h"
#include "tests/support/scratch_folder.h"

namespace {

struct Host : KxDbHostApplicationServices {
    bool doFullCRCCheck() override { return true; }
    std::uint32_t getTempPath(std::uint32_t capacity, char* buffer) override {
        // Returns the full length of the path, even where the buffer was too small for it.
        return std::snprintf(buffer, capacity, "%s", tempPath.c_str());
    }

    std::string tempPath;
};

void restart() {
    kxdbShutDown();
    kxdbStartUp();
}

TEST(StartUp, AsksTheHostAndCanBeRepeated) {
    const test::ScratchFolder folder;
    // Read before the host is set, as the value to expect when the host's folder is no use.
    const std::string systemPath = kxdbGetTempPath();
    Host host;
    kxdbSetHostApplicationServices(&host);

    host.tempPath = folder.path();
    restart();
    EXPECT_EQ(kxdbGetTempPath(), host.tempPath + "/");
    EXPECT_TRUE(kxdbCrcCheckOption());

    // This folder does not exist, so the library falls back to the system's path.
    host.tempPath = folder.file("absent");
    restart();
    EXPECT_EQ(kxdbGetTempPath(), systemPath);

    // The host lives on this stack, so it has to be unset before the test ends; the restart then
    // drops the answers it gave.
    kxdbSetHostApplicationServices(nullptr);
    restart();
    // Starting a library that already runs succeeds too.
    EXPECT_TRUE(kxdbStartUp());
    EXPECT_FALSE(kxdbCrcCheckOption());
    EXPECT_TRUE(kxrxServiceIsRegistered("KernelServices"));
    EXPECT_EQ(KxRxService::desc(), kxrxFindClass("KxRxService"));
}

TEST(StartUp, KnowsTheSizesOfTheStandardClassesOnly) {
    // Class names are found whatever their case.
    EXPECT_GT(kxdbGetObjectSize("kxdbentity"), kxdbGetObjectSize("KXDBOBJECT"));
    EXPECT_GT(kxdbGetObjectSize("KxDbObject"), 0);
    EXPECT_EQ(kxdbGetObjectSize("KxRxSet"), 0);
}

TEST(Kds, ConvertsOnlyBetweenUnitsOfOneKind) {
    double result = 0;
    EXPECT_EQ(kds_cvunit(2, "inch", "millimeter", &result), Kds::kNormal);
    EXPECT_DOUBLE_EQ(result, 50.8);
    EXPECT_EQ(kds_cvunit(2, "inch", "second", &result), Kds::kError);
    EXPECT_EQ(kds_cvunit(2, nullptr, "inch", &result), Kds::kError);
}

}  // namespace
