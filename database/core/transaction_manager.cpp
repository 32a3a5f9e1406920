/*
 * Keeps a stack of nested transactions, each with the objects opened through it, and closes these
 * objects when the outermost one ends. A single manager is made and entered into the system
 * registry at start-up; the free functions reach it through a pointer that is null before that and
 * after the shutdown.
 */
#include "database/core/transaction_manager.h"

#include "database/core/object_impl.h"
#include "database/include/rx_dictionary.h"

KXRX_DEFINE_CLASS(KxTransaction, KxRxObject);
KXRX_DEFINE_CLASS(KxImpTransaction, KxTransaction);
KXRX_DEFINE_CLASS(KxTransactionReactor, KxRxObject);
KXRX_DEFINE_CLASS(KxTransactionManager, KxRxObject);
KXRX_DEFINE_CLASS(KxImpTransactionManager, KxTransactionManager,
                  .create = kxrxNew<KxImpTransactionManager>);

namespace {

KxImpTransactionManager* libraryManager = nullptr;

}  // namespace

// Works for the innermost transaction alone. An object that is already open is handed back as it
// is and not listed again, so it is not closed twice; one opened here is listed for closing.
Ozra::ErrorStatus KxImpTransaction::getObject(KxDbObject*& object, KxDbObjectId id,
                                              KxDb::OpenMode mode, bool openErased) {
    object = nullptr;
    if (m_manager.topTransaction() != this) return Ozra::eNotInnermostTransaction;
    if (id && id->fetchObject(object) == Ozra::eOk && object && object->imp()->isOpen()) {
        return Ozra::eOk;
    }

    const Ozra::ErrorStatus status = kxdbOpenKxDbObject(object, id, mode, openErased);
    if (status == Ozra::eOk) m_objects.push_back(object);
    return status;
}

KxTransaction* KxImpTransactionManager::startTransaction() {
    return m_stack.emplace_back(std::make_unique<KxImpTransaction>(*this)).get();
}

// Objects of a nested transaction pass to the enclosing one and stay open: if the outer holds A
// and the inner B, ending the inner leaves both with the outer.
Ozra::ErrorStatus KxImpTransactionManager::endTransaction() {
    if (m_stack.empty()) return Ozra::eNoTransaction;

    std::vector<KxDbObject*>& objects = m_stack.back()->m_objects;
    if (m_stack.size() == 1) {
        // By index, because a reactor may open more objects meanwhile.
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]) objects[i]->close();
        }
    } else {
        std::vector<KxDbObject*>& enclosing = m_stack[m_stack.size() - 2]->m_objects;
        enclosing.insert(enclosing.end(), objects.begin(), objects.end());
    }
    m_stack.pop_back();
    return Ozra::eOk;
}

KxTransaction* KxImpTransactionManager::topTransaction() const {
    return m_stack.empty() ? nullptr : m_stack.back().get();
}

void KxImpTransactionManager::dropObject(const KxDbObject* object) {
    for (const auto& transaction : m_stack) {
        for (KxDbObject*& held : transaction->m_objects) {
            // Set to null and not erased, because endTransaction may be going through this vector
            // by index.
            if (held == object) held = nullptr;
        }
    }
}

KxTransactionManager* kxdbTransactionManager() {
    return libraryManager;
}

bool kxdbIsTransactionActive() {
    return libraryManager && libraryManager->numActiveTransactions() > 0;
}

void kxdbDropFromTransactions(const KxDbObject* object) {
    if (libraryManager) libraryManager->dropObject(object);
}

void kxdbInitEditorAndTransactions() {
    if (libraryManager) return;
    libraryManager = new KxImpTransactionManager;
    kxrxSysRegistry()->atPut(KxRx::kTransactionManagerKey, libraryManager);
}

void kxdbTermEditorAndTransactions() {
    if (!libraryManager) return;
    // Cleared before the delete, so that calls made during it find no manager.
    libraryManager = nullptr;
    delete kxrxSysRegistry()->remove(KxRx::kTransactionManagerKey);
}
