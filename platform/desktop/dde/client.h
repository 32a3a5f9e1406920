#pragma once

#include <string_view>

#include "platform/desktop/dde/transaction.h"

namespace desktop::dde {

struct Outcome {
    bool foundServer = false;
    Reply reply;
};

/// Sends a transaction to a service and waits for the reply, however long the work takes.
Outcome transact(std::string_view service, const Transaction& transaction);

/// Sends a transaction and does not wait. False if nobody serves the service.
bool post(std::string_view service, const Transaction& transaction);

bool isServed(std::string_view service);

}  // namespace desktop::dde
