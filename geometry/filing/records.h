#pragma once

// What the record writers and readers share: item writers and readers that stop at the first
// failure, the array records, and nested entities. Private to the filing code.

#include <algorithm>
#include <memory>
#include <new>

#include "geometry/filing/file_io.h"
#include "geometry/foundation/entity_impl.h"

struct KxGeFileIO::Records {
    /// Lengths and grow lengths that a filed array may give beyond its elements. Larger ones are
    /// refused: a record of a few bytes must not claim gigabytes.
    static constexpr int32_t kMaxSpareLength = 1 << 16;
    /// How deep entities may nest inside each other in one record.
    static constexpr int kMaxNesting = 64;

    /// Writes items in order until one fails; the rest are skipped.
    class Writer {
    public:
        Writer(KxGeFiler* filer, const KxGeLibVersion& version)
            : m_filer(filer), m_version(version) {}

        Writer& flag(int value) {
            return step([&] { return writeBoolean(m_filer, value, m_version); });
        }
        Writer& count(int32_t value) {
            return step([&] { return writeLong(m_filer, value, m_version); });
        }
        Writer& item(double value) {
            return step([&] { return writeDouble(m_filer, value, m_version); });
        }
        Writer& item(const KxGePoint2d& value) {
            return step([&] { return writePoint2d(m_filer, value, m_version); });
        }
        Writer& item(const KxGeVector2d& value) {
            return step([&] { return writeVector2d(m_filer, value, m_version); });
        }
        Writer& item(const KxGePoint3d& value) {
            return step([&] { return writePoint3d(m_filer, value, m_version); });
        }
        Writer& item(const KxGeVector3d& value) {
            return step([&] { return writeVector3d(m_filer, value, m_version); });
        }
        /// The whole record of a value, inline.
        template <class T>
        Writer& record(const T& value) {
            return step([&] { return outFields(m_filer, value, m_version); });
        }
        /// A nested entity: its kind, then its record.
        Writer& entity(const KxGeEntity2d& value);
        Writer& entity(const KxGeEntity3d& value);
        Writer& orientation(const KxGeSurface& surface) {
            return step([&] { return writeKxGeSurface(m_filer, surface, m_version); });
        }

        Ozra::ErrorStatus status() const { return m_status; }

    private:
        template <class Step>
        Writer& step(Step write) {
            if (m_status == Ozra::eOk) m_status = write();
            return *this;
        }

        KxGeFiler* m_filer;
        const KxGeLibVersion& m_version;
        Ozra::ErrorStatus m_status = Ozra::eOk;
    };

    /// Reads items in order until one fails; the rest are skipped and their targets untouched.
    class Reader {
    public:
        Reader(KxGeFiler* filer, const KxGeLibVersion& version)
            : m_filer(filer), m_version(version) {}

        Reader& flag(int& value) {
            return step([&] { return readBoolean(m_filer, &value, m_version); });
        }
        Reader& count(int32_t& value) {
            return step([&] { return readLong(m_filer, &value, m_version); });
        }
        Reader& item(double& value) {
            return step([&] { return readDouble(m_filer, &value, m_version); });
        }
        Reader& item(KxGePoint2d& value) {
            return step([&] { return readPoint2d(m_filer, &value, m_version); });
        }
        Reader& item(KxGeVector2d& value) {
            return step([&] { return readVector2d(m_filer, &value, m_version); });
        }
        Reader& item(KxGePoint3d& value) {
            return step([&] { return readPoint3d(m_filer, &value, m_version); });
        }
        Reader& item(KxGeVector3d& value) {
            return step([&] { return readVector3d(m_filer, &value, m_version); });
        }
        template <class T>
        Reader& record(T& value) {
            return step([&] { return inFields(m_filer, value, m_version); });
        }
        /// A nested entity: its kind, then a new entity of that kind with its record read.
        Reader& entity(std::unique_ptr<KxGeEntity2d>& value);
        Reader& entity(std::unique_ptr<KxGeEntity3d>& value);
        Reader& orientation(KxGeSurface& surface) {
            return step([&] { return readKxGeSurface(m_filer, surface, m_version); });
        }

        Ozra::ErrorStatus status() const { return m_status; }
        bool ok() const { return m_status == Ozra::eOk; }

    private:
        template <class Step>
        Reader& step(Step read) {
            if (m_status == Ozra::eOk) m_status = read();
            return *this;
        }

        KxGeFiler* m_filer;
        const KxGeLibVersion& m_version;
        Ozra::ErrorStatus m_status = Ozra::eOk;
    };

    /// Whether the three lengths of a filed array or knot vector can be taken as they stand.
    static bool areSoundLengths(int32_t length, int32_t physicalLength, int32_t growLength) {
        return length >= 0 && physicalLength >= length &&
               physicalLength - length <= kMaxSpareLength && growLength >= 0 &&
               growLength <= kMaxSpareLength;
    }

    template <class T>
    static Ozra::ErrorStatus writeArray(KxGeFiler* filer, const KxGeArray<T>& array,
                                        const KxGeLibVersion& version) {
        Writer writer(filer, version);
        writer.count(array.logicalLength()).count(array.physicalLength()).count(array.growLength());
        for (const T& element : array) writeElement(writer, element);
        return writer.status();
    }

    /// The elements are read before the array takes them, so that storage grows only with what the
    /// stream holds.
    template <class T>
    static Ozra::ErrorStatus readArray(KxGeFiler* filer, KxGeArray<T>& array,
                                       const KxGeLibVersion& version) {
        Reader reader(filer, version);
        int32_t length = 0;
        int32_t physicalLength = 0;
        int32_t growLength = 0;
        reader.count(length).count(physicalLength).count(growLength);
        if (!reader.ok()) return reader.status();
        if (!areSoundLengths(length, physicalLength, growLength)) return Ozra::eFilerError;

        KxGeArray<T> elements;
        const Ozra::ErrorStatus status = readElements(reader, length, elements);
        if (status != Ozra::eOk) return status;
        array.setLogicalLength(0);
        array.setPhysicalLength(physicalLength);
        array = elements;
        array.setGrowLength(growLength);
        return Ozra::eOk;
    }

    template <class T>
    static Ozra::ErrorStatus readElements(Reader& reader, int32_t length, KxGeArray<T>& elements) {
        try {
            for (int32_t i = 0; i < length && reader.ok(); ++i) {
                T element{};
                readElement(reader, element);
                if (reader.ok()) elements.append(element);
            }
        } catch (const std::bad_alloc&) {
            return Ozra::eOutOfMemory;
        }
        return reader.status();
    }

    static void writeElement(Writer& writer, int32_t value) { writer.count(value); }
    template <class T>
    static void writeElement(Writer& writer, const T& value) {
        writer.item(value);
    }
    static void readElement(Reader& reader, int32_t& value) { reader.count(value); }
    template <class T>
    static void readElement(Reader& reader, T& value) {
        reader.item(value);
    }

    /// An array made for one record: as long as it holds, growing by the default.
    template <class T>
    static KxGeArray<T> filedArray(int count, auto elementAt) {
        KxGeArray<T> array(std::max(count, 0));
        for (int i = 0; i < count; ++i) array.append(elementAt(i));
        return array;
    }

    /// Lets an entity that was read live as long as the object that now refers to it.
    template <class Entity>
    static void handOverToLinks(std::unique_ptr<Entity> entity) {
        KxGeImpEntity3d& imp = impOf(*entity.release());
        imp.setDeleteApiObj(true);
        imp.deleteIfNotUsed();
    }

    /// The envelope of the class `T` over the object behind `entity`, which it borrows.
    template <class T, class Entity>
    static T viewAs(const Entity& entity) {
        return T(KxGeBinding::borrowing(impOf(entity)));
    }
};
