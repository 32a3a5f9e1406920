#pragma once

// What the user is doing while the program is too busy to handle it.

#include <functional>

namespace desktop {

/// Input that has begun and has not been delivered yet.
struct PendingInput {
    bool escape = false;
    bool navigationKey = false;  ///< an arrow, or the keypad's plus or minus
    bool otherKey = false;
    bool leftButton = false;
    bool rightButton = false;
    bool resize = false;
};

/// Runs no event loop and removes nothing, and is cheap enough to ask for every entity. Only an X
/// server can be asked: elsewhere nothing is ever pending.
PendingInput pendingInput();

/// Stands in for the user in a test. Answers the probe that was set before.
using InputProbe = std::function<PendingInput()>;
InputProbe setInputProbe(InputProbe probe);

}  // namespace desktop
