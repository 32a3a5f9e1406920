#pragma once

#include "geometry/foundation/error_status.h"

class KxDbRecover;

/// Where an audit reports what it finds. Auditing is a host's work: this library's record keeps
/// nothing, and never asks for a repair.
class KxDbAuditInfo {
public:
    bool fixErrors() const { return false; }
    int auditPass() const { return 1; }
    int numErrors() const { return 0; }
    int numFixes() const { return 0; }
    int numEntities() const { return 0; }

    void setCoreInfo(int /*flags*/) {}
    void errorsFound(int /*count*/) {}
    void errorsFixed(int /*count*/) {}
    void printError(const char* /*name*/, const char* /*value*/, const char* /*validation*/,
                    const char* /*replacement*/) {}
    void resetNumEntities() {}
    void incNumEntities() {}
    void printNumEntities(const char* /*text*/) {}
};

/// Where a host would ask to hear of a recovery. This library recovers nothing, and calls nobody.
class KxDbRecoverCallBack {
public:
    virtual ~KxDbRecoverCallBack() = default;
    virtual Ozra::ErrorStatus registerCallBack(KxDbRecover* /*recover*/) { return Ozra::eOk; }
    virtual Ozra::ErrorStatus removeCallBack(KxDbRecover* /*recover*/) { return Ozra::eOk; }
};
