#pragma once

// The draw objects of the database either serve one engine context, given when they are made, or
// follow the context in use, whose current drawing is the current drawing.

class KxDbLegacyContext;

/// The given context; for null, the context in use now.
KxDbLegacyContext& kxgiServedContext(KxDbLegacyContext* given);
