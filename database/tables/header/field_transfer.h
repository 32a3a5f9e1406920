/*
 * Wraps a KxDbDwgFiler for reading or for writing under one set of operation names. An operation
 * must move the same type of value as its partner in the other class, as a mismatch would put the
 * fields behind it out of step. Both classes hold the filer by reference, so it must outlive them.
 */
#pragma once

#include "database/include/dwg_filer.h"

// A pair of classes with the same operations, so that a long list of fields is written down once,
// in a template, for both directions.

class KxDbFieldReader {
public:
    explicit KxDbFieldReader(KxDbDwgFiler& filer) : m_filer(filer) {}

    template <class... Values>
    Ozra::ErrorStatus values(Values&... values) {
        return m_filer.read(values...);
    }
    // Gives 0 or 1: a 5 that the writer sent as true comes back as 1.
    void flag(int& value) { value = m_filer.next<bool>(); }
    // Reads a value and drops it, which keeps the fields behind it in step.
    void unusedFlag() { m_filer.next<bool>(); }
    // Travels as a uint8_t, so -1 is stored as 255 and comes back as -1.
    void byte(int8_t& value) { value = static_cast<int8_t>(m_filer.next<uint8_t>()); }
    Ozra::ErrorStatus hardPointer(KxDbObjectId& id) { return m_filer.readHardPointer(id); }
    Ozra::ErrorStatus hardOwner(KxDbObjectId& id) { return m_filer.readHardOwner(id); }

    template <class Part>
    Ozra::ErrorStatus part(Part& part) {
        return part.dwgInFields(&m_filer);
    }

private:
    KxDbDwgFiler& m_filer;
};

class KxDbFieldWriter {
public:
    explicit KxDbFieldWriter(KxDbDwgFiler& filer) : m_filer(filer) {}

    template <class... Values>
    Ozra::ErrorStatus values(const Values&... values) {
        return m_filer.write(values...);
    }
    void flag(int value) { m_filer.writeBoolean(value != 0); }
    void unusedFlag() { m_filer.writeBoolean(false); }
    void byte(int8_t value) { m_filer.writeUInt8(static_cast<uint8_t>(value)); }
    Ozra::ErrorStatus hardPointer(KxDbObjectId id) { return m_filer.writeHardPointer(id); }
    Ozra::ErrorStatus hardOwner(KxDbObjectId id) { return m_filer.writeHardOwner(id); }

    template <class Part>
    Ozra::ErrorStatus part(const Part& part) {
        return part.dwgOutFields(&m_filer);
    }

private:
    KxDbDwgFiler& m_filer;
};
