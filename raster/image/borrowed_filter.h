#pragma once

// A filter that delivers the rows of a filter that stays its caller's, so that a chain built on it
// can be deleted without deleting the caller's filter.

class Lmf;

/// The rows of `source`, unconverted and uncopied; owned by the caller, who keeps `source` alive
/// while it is read. Null without memory.
Lmf* lmBorrowFilter(Lmf* source);
