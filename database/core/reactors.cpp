/*
 * Defines the run-time classes of the reactors; KxDbDatabaseReactor stands outside the
 * KxDbObjectReactor branch.
 */
#include "database/include/reactors.h"

KXRX_DEFINE_CLASS(KxDbObjectReactor, KxRxObject);
KXRX_DEFINE_CLASS(KxDbEntityReactor, KxDbObjectReactor);
KXRX_DEFINE_CLASS(KxDbOleClienItemReactor, KxDbObjectReactor);
KXRX_DEFINE_CLASS(KxDbDatabaseReactor, KxRxObject);
