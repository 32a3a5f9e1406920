#pragma once

// DDE: how another program drives the viewer, and the viewer another program. A service is a local
// socket that only its owner can open; docs/dde.md has the bytes.

#include <optional>
#include <string>

namespace desktop::dde {

/// The viewer's own service.
inline constexpr char kViewerService[] = "Brisca";

enum class Verb : char {
    Connect = 'C',      ///< Is the topic served? With no topic: which are, one on each line?
    Execute = 'E',      ///< Carry out the command in `data`.
    Request = 'R',      ///< Give the value of `item`.
    Poke = 'P',         ///< Take `data` as the value of `item`.
    AdviseStart = 'A',  ///< Would changes of `item` be told?
};

/// The texts are UTF-8.
struct Transaction {
    Verb verb = Verb::Connect;
    std::string topic = {};
    std::string item = {};
    std::string data = {};
};

/// The text of an acknowledgement, often empty; nothing for a transaction that is not processed.
using Reply = std::optional<std::string>;

}  // namespace desktop::dde
