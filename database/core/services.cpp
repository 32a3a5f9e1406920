/*
 * Starts and stops the core of the database library: the service object, the shared copy filer,
 * and the caches that other files fill. kxdbRegisterCoreClasses must come before kxdbInitServices,
 * which builds the class hierarchy from what is registered and then creates the two objects.
 * kxdbTermServices deletes both and empties the caches. The `services` pointer doubles as the mark
 * that start-up has run, so repeating either call does nothing.
 */
#include "database/core/services.h"

#include "database/core/class_numbers.h"
#include "database/core/filers/copy_filer.h"
#include "database/core/filers/undo_filer.h"
#include "database/core/id_ref_queue.h"
#include "database/core/object_cloning.h"
#include "database/core/persistent_reactor.h"
#include "database/core/transaction_manager.h"
#include "database/core/undo_log.h"
#include "database/include/clone_filer.h"
#include "database/include/complex_color.h"
#include "database/include/database.h"
#include "database/include/dxf_filer.h"
#include "database/include/entity.h"
#include "database/include/fatal_error.h"
#include "database/include/id_mapping.h"
#include "database/include/object_iterator.h"
#include "database/include/rx_dictionary.h"
#include "database/include/x_object.h"
#include "database/include/xdata.h"

KXRX_DEFINE_CLASS(KxDbServices, KxRxService);

namespace {

constexpr char kServiceName[] = "KxDbServices";

KxDbServices* services = nullptr;
KxDbSharedCopyFiler* sharedCopyFiler = nullptr;

}  // namespace

KxDbServices* kxdbServices() {
    return services;
}

KxDbDwgCopyFiler& kxdbSharedCopyFiler() {
    // Valid only between kxdbInitServices and kxdbTermServices; outside that span the pointer is
    // null.
    return *sharedCopyFiler;
}

void kxdbRegisterCoreClasses() {
    kxrxRegisterClasses<KxDbDatabase, KxDbDatabaseReactor, KxDbEntity, KxDbEntityReactor,
                        KxDbPersistentEntityReactor, KxDbObject, KxDbObjectIterator,
                        KxDbObjectReactor, KxDbPersistentObjectReactor, KxDbServices,
                        KxDbXObject>();
    kxrxRegisterClasses<KxDbDwgFiler, KxDbDwgCopyFiler, KxDbDwgUndoFiler, KxDbDxfFiler>();
    kxrxRegisterClasses<KxDbDeepCloneFiler, KxDbWblockCloneFiler>();
    kxrxRegisterClasses<KxDbXData, KxCmComplexColor, KxDbIdMapping, KxDbIdMappingIter>();
    kxrxRegisterClasses<KxTransactionManager, KxTransactionReactor, KxImpTransactionManager>();
}

void kxdbInitServices() {
    if (services) return;

    // Comes after all registrations and before the first object of these classes is made here.
    kxrxBuildClassHierarchy();
    kxdbRefreshFixedClasses();
    sharedCopyFiler = new KxDbSharedCopyFiler;
    services = new KxDbServices;
    kxrxServiceDictionary()->atPut(kServiceName, services);
}

void kxdbTermServices() {
    if (!services) return;

    // Cleared first, so kxdbServices() already answers null while the rest is torn down.
    services = nullptr;
    // The dictionary only lists the service; taking it out yields the pointer, and it is deleted
    // here.
    delete kxrxServiceDictionary()->remove(kServiceName);
    delete std::exchange(sharedCopyFiler, nullptr);
    kxdbForgetFixedClasses();
    kxdbFreeUndoFilers();
    kxdbFreeDeepCloneFilers();
    kxdbFreeWblockCloneFilers();
    kxdbFreeCloneTranslator();
    kxdbFreeRefQueueChunkCache();
}

void kxdbDbMainFatal(int number, uintptr_t address) {
    // Number 3 with address 0x1F reads "DBMAIN 3:0x1F".
    kxrx_abort("DBMAIN %d:0x%lX", number, static_cast<unsigned long>(address));
}
