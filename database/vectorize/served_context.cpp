/*
 * Resolves null anew at each call and keeps nothing between calls.
 */
#include "database/vectorize/served_context.h"

#include "database/fileio/legacy/legacy_context.h"

KxDbLegacyContext& kxgiServedContext(KxDbLegacyContext* given) {
    return given ? *given : kxdbLegacyContext();
}
