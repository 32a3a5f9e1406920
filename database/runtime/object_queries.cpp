#include "database/include/object_queries.h"

#include "database/core/database_impl.h"
#include "database/include/database.h"
#include "database/include/memory.h"
#include "database/include/mline_style.h"
#include "database/include/opened.h"
#include "database/runtime/plain_text.h"

Ozra::ErrorStatus kxdbGetMlineStyleName(KxDbObjectId id, char name[kMlineStyleNameSize]) {
    const KxDbOpened<KxDbMlineStyle> style(id, KxDb::kForRead);
    if (style) kxdbStrNCopy(name, style->name(), kMlineStyleNameSize - 1);
    return style.status();
}

Ozra::ErrorStatus kxdbGetProxyInfo(const KxDbObject* proxy, char*& className, char*& dxfName,
                                   char*& appName) {
    int32_t number = 0;
    if (!proxy || !kxdbProxyClassNumber(*proxy, number)) return Ozra::eWrongObjectType;

    const KxDbDatabase* database = proxy->database();
    const auto* entry =
        database ? database->imp()->classDictionary().entryByNumber(number) : nullptr;
    if (!entry) return Ozra::eInvalidIndex;

    newString(entry->className.c_str(), className);
    newString(entry->dxfName.c_str(), dxfName);
    newString(entry->appName.c_str(), appName);
    return Ozra::eOk;
}
