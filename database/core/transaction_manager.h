#pragma once

#include <memory>
#include <vector>

#include "database/include/transactions.h"

class KxImpTransaction : public KxTransaction {
public:
    KXRX_DECLARE_CLASS(KxImpTransaction);

    explicit KxImpTransaction(const KxTransactionManager& manager) : m_manager(manager) {}

    Ozra::ErrorStatus getObject(KxDbObject*& object, KxDbObjectId id, KxDb::OpenMode mode,
                                bool openErased = false) override;

private:
    friend class KxImpTransactionManager;

    const KxTransactionManager& m_manager;
    std::vector<KxDbObject*> m_objects;
};

class KxImpTransactionManager : public KxTransactionManager {
public:
    KXRX_DECLARE_CLASS(KxImpTransactionManager);

    KxTransaction* startTransaction() override;
    Ozra::ErrorStatus endTransaction() override;
    int numActiveTransactions() const override { return static_cast<int>(m_stack.size()); }
    KxTransaction* topTransaction() const override;

    void dropObject(const KxDbObject* object);

private:
    std::vector<std::unique_ptr<KxImpTransaction>> m_stack;
};

bool kxdbIsTransactionActive();
/// An object that is being deleted must not be closed at the end of a transaction.
void kxdbDropFromTransactions(const KxDbObject* object);

/// Make the transaction manager and enter it into the system registry, and the reverse. The
/// runtime's start-up has made the editor by then.
void kxdbInitEditorAndTransactions();
void kxdbTermEditorAndTransactions();
