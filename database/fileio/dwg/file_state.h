#pragma once

#include <string>

#include "database/core/database_impl.h"
#include "database/core/object_map_section_list.h"
#include "database/fileio/dwg/free_space.h"
#include "database/fileio/dwg/thumbnail.h"

/// The parts of a drawing file that describe the file itself.
struct KxDbDwgDirectory {
    KxDbDwgFileHeader header;
    KxDbDwgFreeSpaceSection freeSpace;
    KxDbObjectMapSectionList mapSections;
};

/// What a database keeps of its drawing file from reading it to saving it.
struct KxDbDwgFileState : KxDbDrawingFileState {
    void recordFreeSpaceEntry(KxDbObjectId id, uint32_t size, int64_t position) override {
        largeRecords.push_back({id, size, position});
    }
    void resetFreeSpaceField(uint32_t value) override { directory.freeSpace.firstCount = value; }

    struct Record {
        KxDbObjectId id;
        uint32_t size;
        int64_t position;
    };

    KxDbDwgDirectory directory;
    std::vector<Record> largeRecords;  ///< Of the last save.
    KxDbThumbnailImage thumbnail;
    std::string sectionFourText;
    /// Objects from this handle on were made after the file was read.
    KxDbHandle firstNewHandle;
};

/// Makes the state on first need.
inline KxDbDwgFileState& kxdbFileState(KxDbImpDatabase& database) {
    if (!database.fileState()) database.setFileState(std::make_unique<KxDbDwgFileState>());
    return static_cast<KxDbDwgFileState&>(*database.fileState());
}

/// Each is raised for the length of one call.
inline bool kxdbDwgReadInProgress = false;
inline bool kxdbSaveInProgress = false;

/// Starts the progress meter, with a numbered text that takes the drawing's name.
void kxdbStartProgress(int captionString, int64_t limit);
