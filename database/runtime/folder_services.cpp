#include "database/runtime/folder_services.h"

// core
#include "database/core/filers/geometry_extension.h"
#include "database/core/proxy_support.h"
#include "database/core/services.h"
#include "database/core/transaction_manager.h"

// tables
#include "database/tables/dictionary_classes.h"
#include "database/tables/table_classes.h"

// fileio
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12_header.h"
#include "database/fileio/legacy/scratch_ellipse.h"

// entities
#include "database/entities/block_and_surface_classes.h"
#include "database/entities/curve_classes.h"

// annotation
#include "database/annotation/annotation_classes.h"
#include "database/annotation/dim_var_descriptors.h"

// vectorize
#include "database/vectorize/gi_service.h"

// solids
#include "database/solids/modeler/binding.h"
#include "database/solids/solid_classes.h"

void kxdbRegisterFolderClasses() {
    // core
    kxdbRegisterCoreClasses();
    kxdbRegisterProxyClasses();

    // tables
    kxdbRegisterDictionaryClasses();
    kxdbRegisterSymbolTableClasses();

    // entities
    kxdbRegisterCurveClasses();
    kxdbRegisterBlockAndSurfaceClasses();

    // annotation
    kxdbRegisterAnnotationClasses();

    // vectorize

    // solids
    kxdbRegisterSolidClasses();
}

void kxdbStartFolderServices() {
    // The tables of the legacy reader, in the library's own engine context.
    kxdbInitHeaderRegion(kxdbLibraryLegacyContext());

    // The font map is read with the font catalog, when a font is first looked up.

    // The geometry types that the geometry library files through its extension module.
    kxdbBindGeometryExtension();

    // The transaction manager and the database service.
    kxdbInitEditorAndTransactions();
    kxdbInitServices();

    // The graphics-interface service.
    kxgiInit();

    // The names of the dimension variables.
    kxdbLoadDimVarTable();
}

void kxdbStopModeler() {
    kxdbRemoveModelerSaveReactor();
    kxdbModelerShutdown(true);
}

void kxdbStopFolderServices() {
    // The database service, the core's scratch objects and the transaction manager.
    kxdbTermServices();
    kxdbTermEditorAndTransactions();

    // The graphics-interface service.
    kxgiTerm();

    // The legacy engine's caches.
    kxdbFreeCachedEllipse();
}
