#pragma once

#include <memory>

#include "database/include/entity.h"
#include "database/include/object_iterator.h"
#include "database/include/opened.h"
#include "viewengine/include/basics.h"

namespace tarvos {

/// Calls `visit(part)` for each vertex or attribute that can be read as a `Part`, until it answers
/// other than 0, and answers that. Takes the iterator over.
template <class Part, class Visit>
int forEachSubEntity(KxDbObjectIterator* iterator, Visit visit) {
    for (const std::unique_ptr<KxDbObjectIterator> walk(iterator); walk && !walk->done();
         walk->step()) {
        const KxDbOpened<Part> part(walk->objectId(), KxDb::kForRead);
        if (!part) continue;
        if (const int status = visit(*part)) return status;
    }
    return DWG_OK;
}

}  // namespace tarvos
