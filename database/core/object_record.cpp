// One object as a record of a release 13 or 14 drawing file.
//
//     size      one 16-bit word, or two from 0x8000 bytes on
//     data      class number, handle, extended data, an entity's graphics,
//               the bit at which the references begin, the fields, the references
//     checksum  of the size and the data

#include <vector>

#include "database/core/class_numbers.h"
#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/filing_support.h"
#include "database/core/proxy_support.h"
#include "database/core/read_mode.h"
#include "database/entities/old_vertex_layout.h"
#include "database/include/dictionary.h"
#include "database/include/id_mapping.h"
#include "database/include/library.h"
#include "database/include/opened.h"
#include "database/include/rx_class.h"
#include "database/include/text_style_table.h"
#include "database/include/xdata.h"
#include "database/runtime/host_hooks.h"
#include "platform/system/bytes.h"

namespace {

constexpr int kSizeWordBits = 15;
constexpr uint32_t kSecondSizeWordFollows = 1u << kSizeWordBits;
constexpr size_t kWordSize = sizeof(uint16_t);

/// The free-space section lists records of this size and more.
constexpr int64_t kLargeRecordSize = 512;

/// Reading an object may read others, such as its extension dictionary. A file could chain those
/// until the stack runs out.
constexpr size_t kMaxNesting = 100;

/// Lends a bit-stream filer to one record. Each level of nesting reuses its own.
class RecordFiler {
public:
    RecordFiler(KxDbDwgFiler* file, KxDbDatabase* database, const KxDbStub* stub) {
        // Filers are created once per depth and then kept. The vector holds pointers, so growing
        // it during a nested read does not move the filers lent to outer records.
        if (depth == filers().size()) filers().push_back(std::make_unique<KxDbBitStreamFiler>());
        m_filer = filers()[depth++].get();
        m_filer->setDatabase(database);
        m_filer->setReferringStub(stub);
        m_filer->setVersionSource(file);
        m_filer->controller().setCodePage(file->controller().codePage());
    }
    RecordFiler(const RecordFiler&) = delete;
    RecordFiler& operator=(const RecordFiler&) = delete;
    ~RecordFiler() {
        // Leaves a clean filer for the next record at this depth and drops the pointer to the
        // file's filer, which may not live as long.
        m_filer->reset();
        m_filer->setVersionSource(nullptr);
        --depth;
    }

    // Has to be asked before a filer is lent, as the constructor itself sets no limit.
    static bool isNestedTooDeeply() { return depth >= kMaxNesting; }
    KxDbBitStreamFiler& operator*() const { return *m_filer; }

private:
    static std::vector<std::unique_ptr<KxDbBitStreamFiler>>& filers() {
        static auto& filers = *new std::vector<std::unique_ptr<KxDbBitStreamFiler>>;
        return filers;
    }

    static inline size_t depth = 0;
    KxDbBitStreamFiler* m_filer;
};

/// The size words of a record, as they are in the file.
struct SizeWords {
    uint8_t bytes[2 * kWordSize] = {};
    size_t length = kWordSize;

    // The first word carries the low 15 bits and the flag, the second the bits from 15 up. A size
    // of 70000 becomes 0x9170 and 2; dataSize takes 0x1170, which is 4464, and adds 2 times 32768
    // to get 70000 again.
    static SizeWords of(uint32_t size) {
        SizeWords words;
        uint32_t first = size;
        if (size >= kSecondSizeWordFollows) {
            first |= kSecondSizeWordFollows;
            platform::storeLittle(words.bytes + kWordSize, uint16_t(size >> kSizeWordBits));
            words.length += kWordSize;
        }
        platform::storeLittle(words.bytes, static_cast<uint16_t>(first));
        return words;
    }

    // Returns no status; loadRecord looks at the filer afterwards. Without a second word its bytes
    // stay zero, which dataSize counts on.
    static SizeWords read(KxDbDwgFiler* file) {
        SizeWords words;
        file->readBytes(words.bytes, kWordSize);
        if (words.word(0) & kSecondSizeWordFollows) {
            file->readBytes(words.bytes + kWordSize, kWordSize);
            words.length += kWordSize;
        }
        return words;
    }

    uint32_t word(int index) const {
        return platform::loadLittle<uint16_t>(bytes + index * kWordSize);
    }
    uint32_t dataSize() const {
        return (word(0) & ~kSecondSizeWordFollows) | word(1) << kSizeWordBits;
    }
    // Counts the size words, the data and the checksum: 70000 bytes of data make a record of 4 +
    // 70000 + 2 = 70006 bytes.
    int64_t recordSize() const { return static_cast<int64_t>(length + dataSize() + kWordSize); }
};

uint16_t checksumOf(const SizeWords& size, KxDbBitStreamFiler& bits) {
    KxDbFilerController& controller = bits.controller();
    // The filer is reused between records, so the checksum must start from the seed each time. The
    // size words enter it as they are filed, before the data.
    controller.setCrc(KxDbFilerController::kCrcSeed);
    controller.updateCrc(size.bytes, size.length);
    controller.updateCrc(bits.stream().bytes().data(), bits.stream().bytes().size());
    return controller.crc();
}

// Does nothing for a database without file state. Layer indexes and id buffers are noted at any
// size, others from 512 bytes on: 508 bytes of data with one size word and the checksum just reach
// that.
void noteFreeSpace(const KxDbImpObject& object, const SizeWords& size, int64_t position) {
    KxDbImpDatabase* database = object.databaseImp();
    if (!database || !database->fileState()) return;

    const KxRxClass* rxClass = object.object()->isA();
    const bool isAlwaysListed =
        !object.isEntity() && (kxdbIsClassOrDescendant(rxClass, "KxDbLayerIndex") ||
                               kxdbIsClassOrDescendant(rxClass, "KxDbIdBuffer"));
    if (isAlwaysListed || size.recordSize() >= kLargeRecordSize) {
        database->recordFreeSpaceEntry(object.objectId(), uint32_t(size.recordSize()), position);
    }
}

// Writing ---------------------------------------------------------------------------------------

/// Release 13 has no fixed numbers for proxies that came from DXF.
int32_t filedClassNumber(const KxDbImpObject& object, KxDbDwgVersion version) {
    const int32_t number = object.dwgClassNumber();
    if (version != kDwgVersionR13 || !object.database()) return number;

    const KxDbClassDictionary& classes = object.databaseImp()->classDictionary();
    int32_t listed = 0;
    if (number == KxDb::kZombieEntityClassNumber) listed = classes.dxfZombieEntityNumber();
    if (number == KxDb::kZombieObjectClassNumber) listed = classes.dxfZombieObjectNumber();
    // A listed number of 0 means that the class dictionary has none, and the object keeps its own
    // number.
    return listed != 0 ? listed : number;
}

Ozra::ErrorStatus writeExtendedData(const KxDbXData* data, const KxDbIdMapping* mapping,
                                    KxDbBitStreamFiler& bits) {
    // Absent extended data is still filed as empty, because the reader expects this part in every
    // record.
    if (!data) return KxDbXData::dwgOutEmpty(&bits);
    if (!mapping) return data->dwgOut(&bits);

    // Ids are translated in a copy, since the object being written must keep its own.
    KxDbXData translated(*data);
    const Ozra::ErrorStatus status = translated.translateIds(*mapping);
    return status == Ozra::eOk ? translated.dwgOut(&bits) : status;
}

// Files one bit that says whether graphics follow, then their size and bytes. Only entities have
// this bit, and readGraphics makes the same distinction.
Ozra::ErrorStatus writeGraphics(const KxDbImpEntity& entity, KxDbBitStreamFiler& bits) {
    if (!entity.needsProxyGraphics()) return bits.writeBoolean(false);

    KxDbProxyGraphics graphics;
    const Ozra::ErrorStatus status = kxdbRecordDwgGraphics(entity.entity(), graphics);
    if (status != Ozra::eOk) return status;
    bits.write(true, static_cast<uint32_t>(graphics.size()));
    return bits.writeBytes(graphics.data(), graphics.size());
}

Ozra::ErrorStatus writeFieldsAndReferences(const KxDbObject& object, KxDbBitStreamFiler& bits) {
    KxDbBitStream& stream = bits.stream();
    const int64_t offsetPosition = stream.bitPosition();
    // Holds the place for the bit position of the references, which is known only after the fields
    // have been written.
    bits.writeRawUInt32(0);

    // From here on the references that the fields write are gathered apart, to be placed behind
    // the fields as one block.
    bits.collectReferences();
    bits.setSeparateReferences(true);
    const Ozra::ErrorStatus status = object.dwgOutFields(&bits);
    if (status != Ozra::eOk) return status;

    const int64_t referenceArea = stream.bitPosition();
    // The position is filed in 32 bits and counts bits, so the fields must end within the first
    // 512 MiB of the record.
    if (referenceArea > UINT32_MAX) return Ozra::eOutOfRange;
    stream.seekBit(offsetPosition);
    bits.writeRawUInt32(static_cast<uint32_t>(referenceArea));
    // Back to the end of the fields, or the references would overwrite what follows the offset.
    stream.seekBit(referenceArea);
    return bits.writeReferences();
}

// Reading ---------------------------------------------------------------------------------------

/// Turns the data of one record into an object. What it has not handed out, it deletes.
class RecordReader {
public:
    RecordReader(KxDbBitStreamFiler& bits, KxDbStub* stub, KxDbDatabase* database)
        : m_bits(bits), m_stub(stub), m_database(database) {}
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;
    ~RecordReader() {
        // Runs before the member deletes the object, so the stub is not left pointing at freed
        // memory. A released object is no longer here and stays bound.
        if (m_object) m_object->imp()->unbindStub();
    }

    // The steps follow the order of the data in the record, and each starts at the bit where the
    // one before stopped. The first failure ends the reading, and the object is then deleted with
    // the reader.
    Ozra::ErrorStatus read(KxDbHandle& handle) {
        Ozra::ErrorStatus status = readHead(handle);
        if (status == Ozra::eOk) status = createObject();
        if (status == Ozra::eOk) status = readExtendedData();
        if (status == Ozra::eOk) status = readGraphics();
        if (status == Ozra::eOk) status = readFields();
        if (status == Ozra::eOk) status = checkEnd();
        if (status != Ozra::eOk) return status;

        // A proxy gets its chance to become a real object first, so that only those that remain
        // proxies are noted.
        reviveProxy();
        if (m_object->isAProxy() && !m_stub->isErased()) kxdbNoteProxy(*m_object);
        applyProxyTransform();
        return Ozra::eOk;
    }

    KxDbObject* release() { return m_object.release(); }

private:
    using Object = std::unique_ptr<KxDbObject>;

    KxDbClassDictionary& classes() const { return m_database->imp()->classDictionary(); }
    KxDbEntity* entity() const {
        return m_object->imp()->isEntity() ? static_cast<KxDbEntity*>(m_object.get()) : nullptr;
    }

    // Null for an unknown class or one that is not derived from KxDbObject, which the cast below
    // depends on.
    static Object create(const KxRxClass* rxClass) {
        if (!rxClass || !rxClass->isDerivedFrom(KxDbObject::desc())) return nullptr;
        return Object(static_cast<KxDbObject*>(rxClass->create()));
    }

    static Object createProxy(bool isEntity) {
        return create(kxdbClassOfFixedNumber(isEntity ? KxDb::kZombieEntityClassNumber
                                                      : KxDb::kZombieObjectClassNumber));
    }

    Ozra::ErrorStatus readHead(KxDbHandle& handle) {
        m_classNumber = m_bits.next<uint16_t>();
        if (m_classNumber >= KxDb::kFirstCustomClassNumber) {
            // Undoes filedClassNumber: numbers that this file's class dictionary assigned to the
            // proxies from DXF turn back into the fixed ones.
            if (m_classNumber == classes().dxfZombieEntityNumber()) {
                m_classNumber = KxDb::kZombieEntityClassNumber;
            } else if (m_classNumber == classes().dxfZombieObjectNumber()) {
                m_classNumber = KxDb::kZombieObjectClassNumber;
            }
        }
        if (m_classNumber == 0 && kxdbHeaderFallbackMark(m_database)) return Ozra::eUnexpectedClass;
        m_bits.setRecordClass(m_classNumber);

        if (m_bits.readKxDbHandle(&handle) != Ozra::eOk) return m_bits.filerStatus();
        // The record names its own handle, so a position that leads to some other object's record
        // is noticed here. The caller receives the handle that was read even then.
        return handle == m_stub->handle() ? Ozra::eOk : Ozra::eUnknownHandle;
    }

    Ozra::ErrorStatus createObject() {
        m_object = create(classes().classByNumber(m_classNumber));
        if (m_object) return Ozra::eOk;

        // The class is not available, so a proxy takes its place. The class dictionary says
        // whether it has to be an entity, which also decides whether a graphics bit is read.
        m_object = createProxy(classes().isEntityClass(m_classNumber));
        if (!m_object) return Ozra::eOutOfMemory;
        m_isClassMissing = true;
        return Ozra::eOk;
    }

    Ozra::ErrorStatus readExtendedData() {
        const Ozra::ErrorStatus status = m_object->imp()->dwgInExtendedData(&m_bits, m_database);
        if (!kxdbHeaderFallbackMark(m_database)) return status;
        // With the fallback mark set, bad extended data is given up and the filer's error is
        // cleared, so that the rest of the object can still be read.
        m_bits.resetFilerStatus();
        return Ozra::eOk;
    }

    // The bytes are only kept for now. Whether they are needed is known once the object has turned
    // out to be a proxy or not.
    Ozra::ErrorStatus readGraphics() {
        if (!entity() || !m_bits.next<bool>()) return m_bits.filerStatus();
        return m_bits.readByteArray(m_graphics, m_bits.next<uint32_t>());
    }

    Ozra::ErrorStatus readFields() {
        if (m_bits.readRawUInt32(&m_referenceArea) != Ozra::eOk) return m_bits.filerStatus();
        // Remembered so that the fields can be read a second time by a proxy.
        m_fieldsStart = m_bits.stream().bitPosition();
        m_object->imp()->bindStub(m_stub);

        Ozra::ErrorStatus status = readFieldsFromStart();
        // A class may declare its own data unreadable. A proxy then reads the same fields from the
        // start. If no proxy can take over, the error stands.
        if (status == Ozra::eUnreadableObject && !m_object->isAProxy() &&
            replaceBy(createProxy(entity() != nullptr))) {
            m_isClassMissing = true;
            status = readFieldsFromStart();
        }
        // A text style loads its fonts when it is closed.
        if (status == Ozra::eOk && !entity() && KxDbTextStyleTableRecord::cast(m_object.get())) {
            m_object->subClose();
        }
        return status;
    }

    // May run twice for one record, so it sets up everything it depends on: the filer's status,
    // the position in the stream and the start of the references.
    Ozra::ErrorStatus readFieldsFromStart() {
        if (!m_graphics.empty() && m_object->isAProxy()) {
            const Ozra::ErrorStatus status = kxdbSetProxyGraphics(entity(), m_graphics, m_database);
            if (status != Ozra::eOk) return status;
        }
        m_bits.resetFilerStatus();
        m_bits.stream().seekBit(m_fieldsStart);
        if (m_bits.setReferenceArea(m_referenceArea) != Ozra::eOk) return m_bits.filerStatus();

        const Ozra::ErrorStatus status = m_object->dwgInFields(&m_bits);
        // A class may report success although the filer ran into an error, so both are consulted.
        return status == Ozra::eOk ? m_bits.filerStatus() : status;
    }

    // An object has to consume its fields exactly; bits left over or read beyond the end mean that
    // it misread them. Only a proxy may have gone beyond the end.
    Ozra::ErrorStatus checkEnd() {
        const auto bitsUnread = [&] { return m_bits.dataEnd() - m_bits.stream().bitPosition(); };
        if (bitsUnread() == 0 || (bitsUnread() < 0 && m_object->isAProxy())) return Ozra::eOk;

        // With the fallback mark set, a 2D vertex may have a tangent left unread. It is read here,
        // and the count of unread bits is then tested again.
        if (kxdbHeaderFallbackMark(m_database) &&
            kxdbIsClassOrDescendant(m_object->isA(), "KxDb2dVertex")) {
            kxdbRead2dVertexTangent(entity(), &m_bits);
        }
        return bitsUnread() == 0 ? Ozra::eOk : Ozra::eDwgObjectImproperlyRead;
    }

    /// Lets another object take the place of the one that was read so far.
    bool replaceBy(Object heir) {
        if (!heir) return false;
        // The owner is fetched before the identity is handed over, and stored in the heir
        // afterwards.
        const KxDbObjectId ownerId = m_object->ownerId();
        // eObjectToBeDeleted is the success result here: the old object has given everything away,
        // and the assignment below deletes it. With any other result the old object stays in use.
        if (m_object->imp()->handOverTo(heir.get(), true, false, true) !=
            Ozra::eObjectToBeDeleted) {
            return false;
        }
        m_object = std::move(heir);
        m_object->imp()->storeOwnerId(ownerId);
        return true;
    }

    /// A proxy that was filed as one names its class, which may be available by now.
    void reviveProxy() {
        // A missing class was already looked up in vain by createObject, or its object proved
        // unreadable, so another attempt is skipped. If reviving fails, the proxy simply stays.
        if (m_classNumber < KxDb::kZombieEntityClassNumber || m_isClassMissing) return;
        if (!m_object->isAProxy()) return;

        replaceBy(Object(kxdbReviveProxy(m_object.get())));
    }

    void applyProxyTransform() {
        if (!entity() || !m_object->extensionDictionary()) return;
        KxDbOpened<KxDbDictionary> dictionary(m_object->extensionDictionary(), KxDb::kForRead);
        if (!dictionary || !dictionary->has("OZRA_PROXY_DATA")) return;
        // Closed first, so that the transform does not find the dictionary held open by this
        // function.
        dictionary.close();
        kxdbApplyProxyTransform(entity());
    }

    KxDbBitStreamFiler& m_bits;
    KxDbStub* m_stub;
    KxDbDatabase* m_database;
    Object m_object;
    int32_t m_classNumber = 0;
    bool m_isClassMissing = false;
    KxDbProxyGraphics m_graphics;
    uint32_t m_referenceArea = 0;
    int64_t m_fieldsStart = 0;
};

Ozra::ErrorStatus loadRecord(KxDbDwgFiler* file, const SizeWords& size, KxDbBitStreamFiler& bits) {
    // Catches a failure while the size words were read, before their value is used as a length.
    if (!file->isOk()) return file->filerStatus();
    Ozra::ErrorStatus status = bits.stream().dwgIn(file, size.dataSize());
    if (status != Ozra::eOk) return status;

    uint8_t filedChecksum[kWordSize];
    // The checksum is read even if checking is switched off, so the file's filer ends up behind
    // the record either way.
    status = file->readBytes(filedChecksum, kWordSize);
    if (status != Ozra::eOk) return status;
    if (kxdbCrcCheckOption() &&
        checksumOf(size, bits) != platform::loadLittle<uint16_t>(filedChecksum)) {
        return Ozra::eDwgCRCDoesNotMatch;
    }
    return bits.stream().seekBit(0);
}

// The object is set only on success. Otherwise the reader's destructor has already unbound and
// deleted it when this returns, which lets the caller restore the stub.
Ozra::ErrorStatus readRecordData(KxDbObject*& object, KxDbStub* stub, KxDbHandle& handle,
                                 KxDbDatabase* database, KxDbBitStreamFiler& bits) {
    RecordReader reader(bits, stub, database);
    const Ozra::ErrorStatus status = reader.read(handle);
    if (status == Ozra::eOk) object = reader.release();
    return status;
}

}  // namespace

Ozra::ErrorStatus KxDbImpObject::writeObjectRecord(KxDbDwgFiler* filer,
                                                   const KxDbIdMapping* mapping) const {
    // With a mapping, the record carries the handle of the id that this object is mapped to, not
    // its own.
    const KxDbObjectId filedId = mapping ? kxdbMappedId(*mapping, objectId()) : objectId();
    const RecordFiler lent(filer, workingDatabase(), filedId.stub());
    KxDbBitStreamFiler& bits = *lent;
    bits.setIdMapping(mapping);
    // A record that stays in memory is read back into this very database, erased objects and all.
    bits.setNullErasedRefs(!dynamic_cast<KxDbBitStreamFiler*>(filer));

    // The data is first built in the lent filer, because the size precedes it in the file. An
    // error up to that point leaves the target filer without a partial record.
    bits.write(static_cast<uint16_t>(filedClassNumber(*this, kxdbFilerVersion(filer))),
               filedId.handle());
    Ozra::ErrorStatus status = writeExtendedData(extendedData(), mapping, bits);
    if (status == Ozra::eOk && isEntity()) {
        status = writeGraphics(static_cast<const KxDbImpEntity&>(*this), bits);
    }
    if (status == Ozra::eOk) status = writeFieldsAndReferences(*m_object, bits);
    if (status != Ozra::eOk) return status;

    // The start of the record, taken before the size words move the filer on.
    const int64_t position = filer->tell();
    const SizeWords size = SizeWords::of(static_cast<uint32_t>(bits.stream().byteSize()));
    uint8_t checksum[kWordSize];
    platform::storeLittle(checksum, checksumOf(size, bits));
    filer->writeBytes(size.bytes, size.length);
    bits.stream().dwgOut(filer);
    filer->writeBytes(checksum, kWordSize);

    bits.passReferences(filer, mapping != nullptr);
    if (filer->isOk()) noteFreeSpace(*this, size, position);
    return filer->filerStatus();
}

// The filer must already stand at the record: `position` is not used to seek, only noted for the
// free-space section.
Ozra::ErrorStatus kxdbReadObjectRecord(KxDbObject*& object, KxDbStub* stub, KxDbHandle& handle,
                                       KxDbDatabase* database, KxDbDwgFiler* filer,
                                       int64_t position) {
    object = nullptr;
    if (RecordFiler::isNestedTooDeeply()) return Ozra::eDwgObjectImproperlyRead;
    const RecordFiler lent(filer, database, stub);
    const SizeWords size = SizeWords::read(filer);
    Ozra::ErrorStatus status = loadRecord(filer, size, *lent);
    if (status != Ozra::eOk) return status;

    // The stub may already have an object in memory. Reading binds the new object to the same
    // stub, so what the stub held is saved here.
    KxDbObject* const incumbent = stub->residentObject();
    const uint8_t readers = stub->readers();
    const bool wasChanged = stub->has(KxDbStub::kChanged);
    status = readRecordData(object, stub, handle, database, *lent);
    // Reading is not a change to the drawing, so the flag gets back the value it had before.
    stub->set(KxDbStub::kChanged, wasChanged);

    if (incumbent) {
        // The new object is returned without a stub, because the stub goes back to the object that
        // had it, along with its reader count. This happens after a failed read as well.
        if (object) object->imp()->unbindStub();
        stub->bind(incumbent);
        stub->setReaders(readers);
    } else if (object) {
        object->imp()->finishReading();
        kxdbProgressMeter.step();
        noteFreeSpace(*object->imp(), size, position);
    }
    return status;
}
