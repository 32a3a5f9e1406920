#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/include/handle.h"
#include "viewengine/include/basics.h"

namespace tarvos {

/// What all drawings with a database share.
struct BridgeState {
    std::string templatePath;
    /// Those of the last search for a referenced file. Raster images use them too.
    FileMissingHandler missingHandler = nullptr;
    std::optional<std::string> handlerContext;
    /// Of the entity that was read last. A SEQEND takes the next one.
    KxDbHandle lastHandle;
    bool isDrawingPaperSpace = false;
    /// Counts what is drawn, for polling the abort handler.
    unsigned entityCounter = 0;
    /// When the picture that is being drawn was last shown as it stood.
    std::chrono::steady_clock::time_point progressShown;
    /// What the abort handler answered when it asked for a draw to end; 0 while it has not. Only
    /// that ends a walk: an entity that fails to draw leaves the others to be drawn.
    int abortAnswer = 0;
    /// The file of the first image of this draw whose pixels could not all be read; empty while
    /// every image drew whole.
    std::string unreadImage;
    /// Whoever loads a module for the bridge leaves here how to stop and unload it at dwg13Term.
    std::vector<std::function<void()>> moduleUnloaders;
};

BridgeState& bridgeState();

}  // namespace tarvos
