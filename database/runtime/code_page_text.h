#pragma once

// Text in the code pages of drawings. A drawing names its code page by an index into a table.

#include <cstddef>
#include <string>
#include <string_view>

struct KxAfFile;
struct KxDbRunningCrc;

inline constexpr int kCodePageCount = 45;
inline constexpr int kUndefinedCodePageIndex = 0;
inline constexpr int kAsciiCodePageIndex = 1;

/// Chooses the current code page from the locale.
void kxdbInitCodePage();
/// The index of the code page in which the library keeps its texts.
int currentCodePage();
void setCurrentCodePage(int index);

/// The last index whose name begins with `name`, in any case; kAsciiCodePageIndex if none does.
int codePageIndexFromName(const char* name);
/// "undefined" for an index outside the table.
const char* codePageName(int index);
/// The code page's number, or 0 if it has none.
unsigned codePageNumber(int index);
bool isDoubleByteCodePage(int index);

/// Converts a text, with escapes for what the target cannot hold. The result is the input if
/// there is nothing to do or the conversion fails, and else lasts until the next conversion.
void convertCodePageText(int target, int* resultLength, const char** result, int source, int length,
                         const char* text);
/// Converts into a copy for the caller to `free`; double-byte text becomes multibyte escapes.
/// Where both indices mean one code page the copy is null and the length is left alone.
void convertCodePageTextCopy(int target, int* copyLength, char** copy, int source, int length,
                             const char* text);
/// Converts in place; double-byte text becomes multibyte escapes. The buffer must hold eight
/// bytes for each of `size` characters, and a terminator.
void convertStringCodePage(int target, int size, char* text, int source);
/// The same for a string, which grows as needed.
void convertStringCodePage(int target, std::string& text, int source);

/// The text never grows in the first form: a character whose capital needs more room stays.
void upperCaseDwgString(char* text);
void upperCaseDwgString(std::string& text);

/// Answers a copy in a block with room for eight bytes a character, reusing `*buffer` if it holds
/// one. A null text frees the block.
char* allocCIFString(const char* text, char** buffer);

/// Reads a name field of (size - 1) / 8 + 1 bytes and converts it from the file's code page.
/// Answers the bytes read; 0 if the file is short or the name does not fit in `size`.
int readCodePageName(KxAfFile* file, char* destination, int size);
/// The same, adding the bytes to the running checksum.
int readCodePageNameCrc(KxDbRunningCrc& crc, KxAfFile* file, char* destination, int size);
/// The same two for a field that follows a byte with its own code-page index.
int readTaggedCodePageName(KxAfFile* file, char* destination, int size);
int readTaggedCodePageNameCrc(KxDbRunningCrc& crc, KxAfFile* file, char* destination, int size);

/// Replaces each escape by a '$' for each byte of its character; true if there was one. The
/// destination may be the source.
bool escapesToDollar(char* destination, const char* source);

/// Replaces the degree, plus-minus and diameter signs by "%%d", "%%p" and "%%c"; true if there
/// was one. The destination must hold three bytes for each of the source's.
bool unicodeToPercentCodes(char* destination, const char* source);
bool unicodeToPercentCodes(std::string& text);

void reportCodePageError(int error);
