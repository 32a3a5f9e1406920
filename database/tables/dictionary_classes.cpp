#include "database/tables/dictionary_classes.h"

#include "database/include/dictionary.h"
#include "database/include/mline_style.h"
#include "database/include/xrecord.h"
#include "database/tables/dictionary_var.h"
#include "database/tables/group_iterator.h"

void kxdbRegisterDictionaryClasses() {
    kxrxRegisterClasses<KxDbDictionary, KxDbDictionaryIterator, KxDbDictionaryVar, KxDbXrecord,
                        KxDbXrecordIterator, KxDbGroup, KxDbGroupIterator, KxDbImpGroupIterator,
                        KxDbMlineStyle>();
}
