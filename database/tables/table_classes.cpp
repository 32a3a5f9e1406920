#include "database/tables/table_classes.h"

#include "database/include/block_begin.h"
#include "database/include/block_end.h"
#include "database/include/filter.h"
#include "database/include/id_buffer.h"
#include "database/include/index.h"
#include "database/include/layer_filter.h"
#include "database/include/layer_index.h"
#include "database/include/sortents_table.h"
#include "database/include/spatial_filter.h"
#include "database/include/spatial_index.h"
#include "database/include/symbol_tables.h"
#include "database/tables/font_table.h"
#include "database/tables/table_kinds_impl.h"
#include "database/tables/vx_table.h"

// A reader tells the tables apart by their group 2.
#define KXDB_DEFINE_TABLE(Class, Imp)                                                       \
    Class::Class() : KxDbTypedSymbolTable(KxDbServices::newImp<Imp>()) {}                   \
    KXRX_DEFINE_CLASS(Class, KxDbSymbolTable, .create = kxrxNew<Class>, .dxfName = "TABLE", \
                      .appName = KxDb::kAppNone)

KXDB_DEFINE_TABLE(KxDbBlockTable, KxDbImpBlockTable);
KXDB_DEFINE_TABLE(KxDbLayerTable, KxDbImpLayerTable);
KXDB_DEFINE_TABLE(KxDbTextStyleTable, KxDbImpTextStyleTable);
KXDB_DEFINE_TABLE(KxDbFontTable, KxDbImpFontTable);
KXDB_DEFINE_TABLE(KxDbLinetypeTable, KxDbImpLinetypeTable);
KXDB_DEFINE_TABLE(KxDbAbstractViewTable, KxDbImpAbstractViewTable);
KXDB_DEFINE_TABLE(KxDbViewTable, KxDbImpViewTable);
KXDB_DEFINE_TABLE(KxDbUCSTable, KxDbImpUCSTable);
KXDB_DEFINE_TABLE(KxDbViewportTable, KxDbImpViewportTable);
KXDB_DEFINE_TABLE(KxDbRegAppTable, KxDbImpRegAppTable);
KXDB_DEFINE_TABLE(KxDbDimStyleTable, KxDbImpDimStyleTable);
KXDB_DEFINE_TABLE(KxDbVXTable, KxDbImpVXTable);

KxDbAbstractViewTable::KxDbAbstractViewTable(KxDbSystemInternals* internals)
    : KxDbTypedSymbolTable(internals) {}

void kxdbRegisterSymbolTableClasses() {
    kxrxRegisterClasses<KxDbBlockBegin, KxDbBlockEnd, KxDbIndex, KxDbIdBuffer>();
    kxrxRegisterClasses<KxDbFilter, KxDbSortentsTable>();
    kxrxRegisterClasses<KxDbSpatialFilter, KxDbLayerFilter, KxDbSpatialIndex, KxDbLayerIndex>();
    kxrxRegisterClasses<KxDbSymbolTable, KxDbBlockTable, KxDbLayerTable, KxDbTextStyleTable,
                        KxDbFontTable, KxDbLinetypeTable, KxDbAbstractViewTable, KxDbViewTable,
                        KxDbUCSTable, KxDbViewportTable, KxDbRegAppTable, KxDbDimStyleTable,
                        KxDbVXTable>();
    kxrxRegisterClasses<KxDbSymbolTableRecord, KxDbBlockTableRecord, KxDbLayerTableRecord,
                        KxDbTextStyleTableRecord, KxDbFontTableRecord, KxDbLinetypeTableRecord,
                        KxDbAbstractViewTableRecord, KxDbViewTableRecord, KxDbUCSTableRecord,
                        KxDbViewportTableRecord, KxDbRegAppTableRecord, KxDbDimStyleTableRecord,
                        KxDbVXTableRecord>();
}
