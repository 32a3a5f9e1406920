#pragma once

// A filter's rows bottom row first, for file services that store images that way: the filter is
// drained into a private image of full-width tiles, charged to the budget like any other, which
// then hands its rows out from the last.

class Lmf;

/// Takes over `filter`, reads it to its end and answers the filter of its rows upwards, owned by
/// the caller; null, with `filter` deleted, when memory runs out.
Lmf* lmNewUpwardRows(Lmf* filter);
