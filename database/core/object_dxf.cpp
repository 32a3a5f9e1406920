// The groups that every object files through a DXF filer.

#include <memory>
#include <string_view>
#include <utility>

#include "database/core/database_impl.h"
#include "database/core/filers/base_dxf_in_filer.h"
#include "database/core/filing_support.h"
#include "database/core/group_reactors.h"
#include "database/core/object_extras.h"
#include "database/core/peek.h"
#include "database/core/proxy_support.h"
#include "database/core/read_mode.h"
#include "database/include/dim_style_table.h"
#include "database/include/rx_class.h"

namespace {

constexpr char kOpenExtensionDictionary[] = "{OZRA_XDICTIONARY";
constexpr char kOpenReactors[] = "{OZRA_REACTORS";
constexpr char kOpenList[] = "{";
constexpr char kCloseList[] = "}";

/// The list that a control string has opened. An application's list holds nothing that this
/// reader uses.
enum class List { kNone, kExtensionDictionary, kReactors, kApplication };

/// A dimension style uses group 5 for a variable of its own.
int handleCodeOf(const KxDbObject* object) {
    return KxDbDimStyleTableRecord::cast(object) ? KxDb::kDxfDimStyleHandle : KxDb::kDxfHandle;
}

const char* dxfNameOf(const KxDbImpObject& object, KxDbDwgVersion version) {
    const KxRxClass* rxClass = object.object()->isA();
    KxDbDatabase* database = object.workingDatabase();
    const KxDbClassDictionaryEntry* entry =
        database ? database->imp()->classDictionary().entryByNumber(object.dwgClassNumber())
                 : nullptr;
    const char* name = entry ? entry->dxfName.c_str() : rxClass->dxfName();
    if (object.object()->isAProxy()) name = kxdbProxyDxfName(*object.object());
    if (!name) return "";

    if (version <= kDwgVersionR13) {
        if (std::string_view(name) == "OZRA_PROXY_OBJECT") return "OZRA_ZOMBIE_OBJECT";
        if (std::string_view(name) == "OZRA_PROXY_ENTITY") return "OZRA_ZOMBIE_ENTITY";
    }
    return name;
}

List listOpenedBy(std::string_view text) {
    if (text == kOpenReactors) return List::kReactors;
    if (text == kOpenExtensionDictionary) return List::kExtensionDictionary;
    return List::kApplication;
}

/// False for a list that opens within another. Only a file brings the lists of applications.
bool followControlString(std::string_view text, bool isFile, List& list) {
    if (text == kCloseList) list = List::kNone;
    const bool isOwnList = text == kOpenReactors || text == kOpenExtensionDictionary;
    if (!isOwnList && !(isFile && text.starts_with(kOpenList))) return true;
    if (list != List::kNone) return false;

    list = listOpenedBy(text);
    return true;
}

}  // namespace

Ozra::ErrorStatus KxDbImpObject::dxfOut(KxDbDxfFiler* filer, bool allXdata,
                                        const unsigned char* regAppTable) const {
    const Ozra::ErrorStatus status = m_object->dxfOutFields(filer);
    if (status != Ozra::eOk) return status;
    if (extendedData()) extendedData()->dxfOut(filer, allXdata, regAppTable);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpObject::dxfOutFields(KxDbDxfFiler* filer) const {
    filer->writeString(KxDb::kDxfObjectType, dxfNameOf(*this, kxdbFilerVersion(filer)));
    if (const char* tableName = dxfTableName()) filer->writeString(KxDb::kDxfName, tableName);
    filer->write(handleCodeOf(m_object), handle().text());

    if (extensionDictionary()) {
        filer->writeString(KxDb::kDxfControlString, kOpenExtensionDictionary);
        filer->writeObjectId(KxDb::kDxfHardOwner, extensionDictionary());
        filer->writeString(KxDb::kDxfControlString, kCloseList);
    }
    dxfOutReactors(filer);
    return filer->filerStatus();
}

void KxDbImpObject::dxfOutReactors(KxDbDxfFiler* filer) const {
    const bool withoutGroups =
        kxdbFilerVersion(filer) == kDwgVersionR13 && !filer->includesDefaultValues();
    bool isListOpen = false;
    for (const KxDbObjectId id : persistentReactors()) {
        if (!kxdbPeek(id) || (withoutGroups && kxdbIsGroupId(id))) continue;

        if (!isListOpen) filer->writeString(KxDb::kDxfControlString, kOpenReactors);
        isListOpen = true;
        filer->writeObjectId(KxDb::kDxfSoftPointer, id);
    }
    if (isListOpen) filer->writeString(KxDb::kDxfControlString, kCloseList);
}

Ozra::ErrorStatus KxDbImpObject::dxfIn(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    filer->haltAtClassBoundries(true);
    const Ozra::ErrorStatus status = dxfInGroups(filer);
    filer->haltAtClassBoundries(false);
    if (extendedData() && extendedData()->isEmpty()) exchangeExtendedData(nullptr);
    return status;
}

/// Most objects of a file have no extended data, and then get no store for it.
void KxDbImpObject::dxfInExtendedData(KxDbDxfFiler* filer) {
    if (KxDbXData* data = extendedData()) {
        data->dxfIn(filer, workingDatabase(*filer), m_object);
        return;
    }
    KxDbXData read;
    read.dxfIn(filer, workingDatabase(*filer), m_object);
    if (!read.isEmpty()) makeExtras().xData = std::make_unique<KxDbXData>(std::move(read));
}

Ozra::ErrorStatus KxDbImpObject::dxfInGroups(KxDbDxfFiler* filer) {
    const bool fromResBufs = filer->filerType() == KxDb::kFilerResBuf;

    // A chain may hold nothing but extended data, for an object that exists already.
    dxfInExtendedData(filer);
    if (fromResBufs && filer->atEndOfObject()) {
        if (!m_stub) return Ozra::eInvalidInput;
    } else {
        const Ozra::ErrorStatus status = m_object->dxfInFields(filer);
        if (status != Ozra::eOk && status != Ozra::eEndOfFile) return status;
    }
    dxfInExtendedData(filer);

    resbuf leftOver;
    while (fromResBufs && filer->nextGroup(leftOver)) continue;
    if (!filer->atEndOfObject() && filer->isOk()) {
        const std::string message = filer->errorMessage();
        filer->setError(Ozra::eSomeInputDataLeftUnread, "%s", message.c_str());
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpObject::dxfInFields(KxDbDxfFiler* filer) {
    const bool skipsGroups = isEntity() && filer->filerType() == KxDb::kFilerResBuf;
    const bool isFile = filer->filerType() == KxDb::kFilerFile;
    auto* input = dynamic_cast<BaseDxfInFiler*>(filer);
    List list = List::kNone;
    bool isFirstReactor = true;

    for (resbuf group; filer->nextGroup(group);) {
        if (list == List::kApplication && group.code != KxDb::kDxfControlString) continue;
        if (group.code == KxDb::kDxfHandle || group.code == KxDb::kDxfDimStyleHandle) {
            if (input && group.code == handleCodeOf(m_object)) input->readHandleItem();
        } else if (group.code == KxDb::kDxfControlString) {
            if (!followControlString(group.text(), isFile, list)) return filer->setError("%s", "");
            if (input && list == List::kApplication)
                input->notePassedOver(BaseDxfInFiler::PassedOver::kApplicationList,
                                      group.text() + 1);
        } else if (group.code == KxDb::kDxfSoftPointer && list == List::kReactors) {
            if (std::exchange(isFirstReactor, false)) removePersistentReactors();
            const KxDbObjectId id = group.objectId();
            if (!skipsGroups || !kxdbIsGroupId(id)) m_object->addPersistentReactor(id);
        } else if (group.code == KxDb::kDxfHardOwner && list == List::kExtensionDictionary) {
            setExtensionDictionary(group.objectId());
            kxdbDxfExtensionDictionaryRead = true;
        } else if (isFile && group.code == KxDb::kDxfSoftPointer && list == List::kNone) {
            // The owner's handle: the structure of the file tells the owner already.
            if (input) input->notePassedOver(BaseDxfInFiler::PassedOver::kOwner, "");
        } else if (group.code != KxDb::kDxfName || !dxfTableName()) {
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}
