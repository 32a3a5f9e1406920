#pragma once

// Handles of the view engine, as sheets and views hold them.

#include <memory>
#include <string>

#include "viewengine/include/device.h"

/// An engine device with its map. It owns neither.
struct CQvDevice {
    void Attach(DevRecord* newDevice) {
        device = newDevice;
        map = devGetMap(newDevice);
    }

    MapRecord* map = nullptr;
    DevRecord* device = nullptr;
};

struct MapDeleter {
    void operator()(MapRecord* map) const { mapFree(map); }
};
using OwnedMap = std::unique_ptr<MapRecord, MapDeleter>;

/// A loaded file inside the engine. Copies name the same object, and only `Close` frees it.
class CQvEngObject {
public:
    virtual ~CQvEngObject() = default;

    /// Frees the object, and detaches.
    virtual int Close() = 0;
    virtual int GetFileName(std::string&) const { return 0; }
    virtual int SetFileName(const std::string&) { return 0; }
};

template <class Record>
class CQvEngHandle : public CQvEngObject {
public:
    /// Null detaches.
    void Attach(Record* handle) { m_handle = handle; }
    Record* handle() const { return m_handle; }

protected:
    Record* m_handle = nullptr;
};

class CQvEngDwg : public CQvEngHandle<DwgRecord> {
public:
    int Close() override;
    int GetFileName(std::string& name) const override;
    int SetFileName(const std::string& name) override;
};

/// Keeps a drawing's file open while its entities are read.
class ReopenedDrawing {
public:
    explicit ReopenedDrawing(DwgRecord* drawing);
    ~ReopenedDrawing();
    ReopenedDrawing(const ReopenedDrawing&) = delete;
    ReopenedDrawing& operator=(const ReopenedDrawing&) = delete;

    int status() const { return m_status; }

private:
    DwgRecord* m_drawing;
    int m_status;
};

/// The text that `write` leaves in a buffer of DWG_MAX_PATH characters; and its status.
template <class Writer>
int readEngineText(std::string& text, Writer write) {
    char buffer[DWG_MAX_PATH] = {};
    const int status = write(buffer);
    text = buffer;
    return status;
}
