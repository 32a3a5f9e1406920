#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "database/core/database_impl.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/host_services.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"
#include "database/tables/entity_space.h"
#include "database/tables/entity_space_iterator.h"
#include "tests/support/scratch_folder.h"

/// Damages `file` at `at` in one of the ways, chosen by `random`, that a damaged file's bytes go
/// wrong: the byte there becomes `byte`, `byte` is put in before it, it is taken out, or doubled.
inline void changeByteAt(std::string& file, size_t at, char byte, std::mt19937& random) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            file[at] = byte;
            break;
        case 1:
            file.insert(at, 1, byte);
            break;
        case 2:
            file.erase(at, 1);
            break;
        default:
            file.insert(at, 1, file[at]);
    }
}

/// A text DXF file from groups written as `code=value`, with blanks between them.
inline std::string dxfText(const std::string& groups, const char* lineEnd = "\n") {
    std::istringstream words(groups);
    std::string text;
    for (std::string word; words >> word;)
        text += word.replace(word.find('='), 1, lineEnd) + lineEnd;
    return text;
}

/// The groups of a DXF text but those of the time spent in the drawing, which is never the same.
inline std::string dxfWithoutClocks(const std::string& text) {
    constexpr const char* kClocks[] = {"$TDINDWG", "$TDUSRTIMER"};
    constexpr int kGroupLines = 2;
    std::istringstream lines(text);
    std::string kept;
    int skipped = 0;
    for (std::string line; std::getline(lines, line);) {
        if (skipped > 0) {
            --skipped;
            continue;
        }
        const std::string name = line.substr(0, line.find('\r'));
        if (std::ranges::find(kClocks, name) != std::end(kClocks)) skipped = kGroupLines;
        kept += line + "\n";
    }
    return kept;
}

/// The groups of a table of a release-14 file, with its records.
inline std::string dxfTable(std::string_view name, std::string_view handle,
                            const std::string& records = "") {
    return "0=TABLE 2=" + std::string(name) + " 5=" + std::string(handle) +
           " 100=KxDbSymbolTable " + records + " 0=ENDTAB ";
}

/// The groups of a table record of a release-14 file; `kind` names its class without "KxDb" and
/// "TableRecord".
inline std::string dxfRecord(std::string_view type, std::string_view handle, std::string_view kind,
                             std::string_view groups) {
    return "0=" + std::string(type) + " 5=" + std::string(handle) +
           " 100=KxDbSymbolTableRecord 100=KxDb" + std::string(kind) + "TableRecord " +
           std::string(groups) + " ";
}

/// The groups of an entity of a release-14 file; `kind` names its class without "KxDb".
inline std::string dxfEntity(std::string_view type, std::string_view handle, std::string_view layer,
                             std::string_view kind, std::string_view groups = "") {
    return "0=" + std::string(type) + " 5=" + std::string(handle) +
           " 100=KxDbEntity 8=" + std::string(layer) + " 100=KxDb" + std::string(kind) + " " +
           std::string(groups) + " ";
}

/// A release-12 drawing with a dashed layer, a block, and these entities.
inline std::string release12Groups(const std::string& entities) {
    return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$LIMMAX 10=42 20=30 9=$CLAYER 8=wall 0=ENDSEC "
           "0=SECTION 2=TABLES 0=TABLE 2=LTYPE "
           "0=LTYPE 2=DASHED 70=0 3=dash 72=65 73=2 40=0.75 49=0.5 49=-0.25 0=ENDTAB "
           "0=TABLE 2=LAYER 0=LAYER 2=WALL 70=0 62=-5 6=DASHED 0=ENDTAB "
           "0=TABLE 2=APPID 0=APPID 2=MINE 70=0 0=ENDTAB 0=ENDSEC "
           "0=SECTION 2=BLOCKS 0=BLOCK 2=B1 70=0 10=0 20=0 0=LINE 8=0 10=0 20=0 11=1 21=1 0=ENDBLK "
           "0=ENDSEC "
           "0=SECTION 2=ENTITIES " +
           entities + " 0=ENDSEC 0=EOF";
}

/// A release-14 drawing with a red dashed layer WALL, the block B1, and these entities: the least
/// that such a file must hold.
inline std::string release14Groups(const std::string& entities) {
    return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 "
           "9=$EXTMIN 10=0 20=0 30=0 9=$EXTMAX 10=10 20=10 30=0 9=$HANDSEED 5=100 0=ENDSEC "
           "0=SECTION 2=TABLES " +
           dxfTable("VPORT", "1") +
           dxfTable("LTYPE", "2",
                    dxfRecord("LTYPE", "10", "Linetype", "2=BYBLOCK 70=0") +
                        dxfRecord("LTYPE", "11", "Linetype", "2=BYLAYER 70=0") +
                        dxfRecord("LTYPE", "12", "Linetype",
                                  "2=DASHED 70=0 73=2 40=0.75 49=0.5 74=0 49=-0.25 74=0")) +
           dxfTable("LAYER", "3",
                    dxfRecord("LAYER", "13", "Layer", "2=0 70=0") +
                        dxfRecord("LAYER", "14", "Layer", "2=WALL 70=0 62=1 6=DASHED")) +
           dxfTable("STYLE", "4") + dxfTable("VIEW", "5") + dxfTable("UCS", "6") +
           dxfTable("APPID", "7", dxfRecord("APPID", "15", "RegApp", "2=OZRA 70=0")) +
           dxfTable("DIMSTYLE", "8") +
           dxfTable("BLOCK_RECORD", "9",
                    dxfRecord("BLOCK_RECORD", "16", "Block", "2=*MODEL_SPACE") +
                        dxfRecord("BLOCK_RECORD", "17", "Block", "2=*PAPER_SPACE") +
                        dxfRecord("BLOCK_RECORD", "18", "Block", "2=B1")) +
           "0=ENDSEC 0=SECTION 2=BLOCKS " +
           dxfEntity("BLOCK", "20", "0", "BlockBegin", "2=*MODEL_SPACE") +
           dxfEntity("ENDBLK", "21", "0", "BlockEnd") +
           dxfEntity("BLOCK", "22", "0", "BlockBegin", "2=*PAPER_SPACE") +
           dxfEntity("ENDBLK", "23", "0", "BlockEnd") +
           dxfEntity("BLOCK", "24", "0", "BlockBegin", "2=B1") +
           dxfEntity("LINE", "25", "0", "Line", "10=0 20=0 11=1 21=1") +
           dxfEntity("ENDBLK", "26", "0", "BlockEnd") + "0=ENDSEC 0=SECTION 2=ENTITIES " +
           entities +
           "0=ENDSEC 0=SECTION 2=OBJECTS 0=DICTIONARY 5=A 100=KxDbDictionary 3=OZRA_GROUP 350=B "
           "3=OZRA_MLINESTYLE 350=C 0=DICTIONARY 5=B 100=KxDbDictionary "
           "0=DICTIONARY 5=C 100=KxDbDictionary 0=ENDSEC 0=EOF";
}

/// A test with a folder for its files, which hears what the DXF reader says.
class FileTest : public testing::Test, KxDbHostApplicationServices {
protected:
    FileTest() { kxdbSetHostApplicationServices(this); }
    ~FileTest() override {
        db.reset();
        kxdbSetHostApplicationServices(nullptr);
    }

    std::string pathOf(const char* name) const { return m_folder.file(name); }

    std::string writeFile(const char* name, const std::string& bytes) const {
        return m_folder.write(name, bytes);
    }

    std::string bytesOf(const char* name) const { return test::contentOf(pathOf(name)); }

    Ozra::ErrorStatus readDxf(const std::string& bytes) {
        messages.clear();
        db = std::make_unique<KxDbDatabase>(false);
        return db->dxfIn(writeFile("in.dxf", bytes).c_str());
    }

    Ozra::ErrorStatus readDwg(const std::string& bytes, int mode = KxDbDatabase::kShareAll) {
        db = std::make_unique<KxDbDatabase>(false);
        return db->readDwgFile(writeFile("in.dwg", bytes).c_str(), mode);
    }

    std::string savedDxf(int precision = 16) {
        EXPECT_EQ(db->dxfOut(pathOf("out.dxf").c_str(), precision), Ozra::eOk);
        return bytesOf("out.dxf");
    }

    std::string savedDwg() {
        EXPECT_EQ(db->saveAs(pathOf("out.dwg").c_str()), Ozra::eOk);
        return bytesOf("out.dwg");
    }

    /// All of the drawing but its header, as DXF.
    std::string contents() {
        const std::string text = savedDxf();
        return text.substr(std::min(text.find("TABLES"), text.size()));
    }

    std::vector<KxDbObjectId> membersOf(KxDbObjectId owner) const {
        std::vector<KxDbObjectId> ids;
        for (KxDbEntitySpaceIterator walk(*kxdbPeek(owner)->imp()->entitySpace()); !walk.done();
             walk.step()) {
            ids.push_back(walk.current());
        }
        return ids;
    }

    std::vector<KxDbObjectId> modelSpace() const {
        return membersOf(db->imp()->modelSpaceBlockId());
    }

    std::unique_ptr<KxDbDatabase> db;
    std::string messages;

private:
    void dxfinMessage(const char* format, va_list arguments) override {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        messages += text;
    }

    test::ScratchFolder m_folder;
};

/// Entities with most of what a file has to keep.
inline constexpr char kSampleEntities[] =
    "0=LINE 8=WALL 62=3 6=DASHED 10=1 20=2 30=3 11=4.125 21=5 31=6 "
    "1001=MINE 1000=a^Ib 1002={ 1010=1 1020=2 1030=3 1004=01AB 1002=} "
    "0=ARC 8=NEW 67=1 10=0 20=0 40=2 50=0 51=90 "
    "0=POLYLINE 8=0 66=1 40=0.5 41=0.5 0=VERTEX 8=0 10=0 20=0 40=0 "
    "0=VERTEX 8=0 10=1 20=0 70=16 0=VERTEX 8=0 10=2 20=1 42=1 0=SEQEND";
