#pragma once

#include <memory>
#include <span>
#include <vector>

#include "database/runtime/containers/dictionary_impl.h"

class KxRxImpClass;

/// The state of the class system, which the system registry owns.
class KxRxClassSystem {
public:
    KxRxClassSystem();
    ~KxRxClassSystem();

    /// Null while there is none, and while it is closing.
    static KxRxClassSystem* instance();

    KxRxDictionary& dictionary() { return m_dictionary; }
    /// In the order of their names.
    std::vector<KxRxImpClass*> classes() const;

    KxRxImpClass* add(std::unique_ptr<KxRxImpClass> descriptor);
    void queueForDeletion(KxRxClass* descriptor);

    /// The dynamic linker brackets each load and unload of a module with these. They nest.
    void beginLoad() { ++m_loadDepth; }
    void endLoad();
    void beginUnload() { ++m_unloadDepth; }
    void endUnload();

    /// Empty unless the outermost load is the one that runs.
    std::span<KxRxClass* const> newClasses() const;
    std::span<KxRxClass* const> deletedClasses() const { return m_deletedClasses; }

    /// The lowest index that no protocol class has.
    int takeProtocolIndex();
    void freeProtocolIndex(int index) { m_protocolIndexTaken[index] = false; }

private:
    KxRxImpDictionary m_dictionary;
    std::vector<bool> m_protocolIndexTaken;
    std::vector<KxRxClass*> m_newClasses;
    std::vector<KxRxClass*> m_deletedClasses;
    int m_loadDepth = 0;
    int m_unloadDepth = 0;
};
