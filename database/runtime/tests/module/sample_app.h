#pragma once

#include <vector>

#include "database/include/dynamic_linker.h"
#include "database/include/rx_dictionary.h"
#include "database/include/rx_service.h"

/// A test puts one of these in the system registry, where the sample module finds it.
struct SampleAppLog : KxRxObject {
    static constexpr const char* kKey = "SampleAppLog";

    std::vector<int> messages;
    void* appId = nullptr;
    bool refuseInit = false;
};
