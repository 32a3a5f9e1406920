/*
 * Maps the code-page indices that drawings store to names and numbers, and holds the current
 * index. That index is undefined until kxdbInitCodePage takes it from the locale's name or
 * setCurrentCodePage stores one, unchecked. Lookups by index go through codePageAt, which treats
 * an index outside the table as undefined.
 */
#include <iterator>

#include "database/include/code_page_escapes.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/locale_info.h"
#include "platform/system/ascii.h"

namespace {

struct DrawingCodePage {
    const char* name;
    unsigned number;
};

/// Drawings store the index, so the order is fixed.
constexpr DrawingCodePage kCodePages[] = {
    {"undefined", 0},    {"ascii", 0},        {"iso8859-1", 1252}, {"iso8859-2", 1250},
    {"iso8859-3", 0},    {"iso8859-4", 0},    {"iso8859-5", 0},    {"iso8859-6", 0},
    {"iso8859-7", 1253}, {"iso8859-8", 0},    {"iso8859-9", 1254}, {"dos437", 437},
    {"dos850", 850},     {"dos852", 852},     {"dos855", 855},     {"dos857", 857},
    {"dos860", 860},     {"dos861", 861},     {"dos863", 863},     {"dos864", 864},
    {"dos865", 865},     {"dos869", 869},     {"dos932_m", 932},   {"mac-roman", 0},
    {"big5_m", 950},     {"ksc5601_m", 949},  {"johab_m", 1361},   {"dos866", 866},
    {"ANSI_1250", 1250}, {"ANSI_1251", 1251}, {"ANSI_1252", 1252}, {"gb2312_m", 936},
    {"ANSI_1253", 1253}, {"ANSI_1254", 1254}, {"ANSI_1255", 1255}, {"ANSI_1256", 1256},
    {"ANSI_1257", 1257}, {"ANSI_874", 874},   {"ANSI_932", 932},   {"ANSI_936", 936},
    {"ANSI_949", 949},   {"ANSI_950", 950},   {"ANSI_1361", 1361}, {"ANSI_1200", 1200},
    {"ANSI_1258", 1258},
};
static_assert(std::size(kCodePages) == kCodePageCount);

int g_currentCodePage = kUndefinedCodePageIndex;

const DrawingCodePage& codePageAt(int index) {
    return kCodePages[index >= 0 && index < kCodePageCount ? index : kUndefinedCodePageIndex];
}

}  // namespace

void kxdbInitCodePage() {
    g_currentCodePage = codePageIndexFromName(kxdbLocaleInfo().ansiCodePageName.c_str());
}

int currentCodePage() {
    return g_currentCodePage;
}

void setCurrentCodePage(int index) {
    g_currentCodePage = index;
}

int codePageIndexFromName(const char* name) {
    // An empty name would match the last entry in the search below, so it is answered here.
    if (!name || !*name) return kAsciiCodePageIndex;
    // The direction matters for a name that several entries begin with: "ANSI_125" gives 44,
    // ANSI_1258, and not 28, ANSI_1250.
    for (int index = kCodePageCount - 1; index >= 0; --index) {
        if (platform::startsWithNoCase(kCodePages[index].name, name)) return index;
    }
    return kAsciiCodePageIndex;
}

const char* codePageName(int index) {
    return codePageAt(index).name;
}

unsigned codePageNumber(int index) {
    return codePageAt(index).number;
}

// Double-byte pages are the ones that have a multibyte digit. Indices 22 and 38, which share the
// number 932, both qualify; an index with number 0 does not.
bool isDoubleByteCodePage(int index) {
    return kxdbMifPageDigit(codePageNumber(index)) != 0;
}
