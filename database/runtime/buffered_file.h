#pragma once

// The library's buffered files. They work like C streams, but may live in memory alone.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

struct KxAfFile;

/// Opens a file, or answers null. The mode has one of "r", "w" and "a", perhaps with "+", and
/// "b" for binary or "t" for a file in memory alone. An unknown letter is fatal. With
/// `lockCheck`, a ".dwg" is refused while a ".dwk" of its name exists.
KxAfFile* afopen(const char* name, const char* mode, bool lockCheck = false);
/// Whether the lock check would refuse this name.
bool afislocked(const char* path);
/// An empty binary file in memory, for reading and writing.
KxAfFile* afopentemp(const char* baseName, bool fatalOnFailure);
/// Writes what is pending and frees the file. -1 if anything had failed on it, or for null.
int afclose(KxAfFile* file);
/// Closes the file, if any, and clears the pointer.
int afcloseHolder(KxAfFile** holder);
/// The same, but drops what is pending and removes the file from the disk.
int afcloseDeleteHolder(KxAfFile** holder);

struct KxAfFileCloser {
    void operator()(KxAfFile* file) const { afclose(file); }
};
using KxAfFilePtr = std::unique_ptr<KxAfFile, KxAfFileCloser>;

/// Both answer the number of whole items. In text mode a newline is written as CR LF.
std::size_t afread(void* buffer, std::size_t itemSize, std::size_t count, KxAfFile* file);
std::size_t afwrite(const void* buffer, std::size_t itemSize, std::size_t count, KxAfFile* file);

/// `origin` is SEEK_SET, SEEK_CUR or SEEK_END. Answers 0 or -1.
int afseek(KxAfFile* file, std::int64_t offset, int origin);
std::int64_t aftell(const KxAfFile* file);
std::int64_t afsize(const KxAfFile* file);
/// Also clears the error flag.
void afrewind(KxAfFile* file);

/// A byte, or -1 at the end. In text mode every kind of line end is one newline, and Ctrl-Z ends
/// the file.
int afgetc(KxAfFile* file);
/// Steps back by one byte.
int afungetc(KxAfFile* file);
/// A line with its newline, of at most `length` - 1 characters; null at the end.
char* afgets(char* buffer, int length, KxAfFile* file);

/// Answers 0 or -1.
int afputs(const char* text, KxAfFile* file);
/// Formats as fmtout does.
int afprintf(KxAfFile* file, const char* format, ...);

int aferror(const KxAfFile* file);
const char* afname(const KxAfFile* file);
/// `buffer` must hold the name that afname answers.
void afgetname(const KxAfFile* file, char* buffer);
bool afischardev(const KxAfFile* file);
/// Answers 0 or -1.
int afremove(const char* path);

/// What the drawing readers note on a file: its version code and its code-page index.
int afdwgversion(const KxAfFile* file);
void afsetdwgversion(KxAfFile* file, int version);
int afcodepage(const KxAfFile* file);
void afsetcodepage(KxAfFile* file, int codePageIndex);

/// The stream that writes to standard output. It is never closed.
KxAfFile* afconsole();
