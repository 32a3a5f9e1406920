#include "database/tables/dictionary_classes.h"

#include "database/include/dictionary.h"
#include "database/include/mline_style.h"
#include "database/include/xrecord.h"
#include "database/tables/dictionary_var.h"
#include "database/tables/group_iterator.h"

void kxdbInitXrecordClasses() {
    kxrxRegisterClasses<KxDbXrecord, KxDbXrecordIterator>();
}

void kxdbRegisterDictionaryClasses() {
    kxrxRegisterClasses<KxDbDictionary, KxDbDictionaryIterator, KxDbDictionaryVar, KxDbGroup,
                        KxDbGroupIterator, KxDbImpGroupIterator, KxDbMlineStyle>();
    kxdbInitXrecordClasses();
}
