/*
 * Turns the bytes of a text file into a string, tells whether they look binary, and formats them
 * as a hex dump.
 */
#include "viewer/text_viewer/decoding.h"

#include <QStringDecoder>

#include "platform/system/code_page.h"
#include "viewer/services/option_groups.h"

namespace docviewer {
namespace {

constexpr int kAsciiPage = 20127;
constexpr int kMacintoshPage = 10000;
constexpr int kSampleSize = 4096;
constexpr int kBytesPerLine = 16;

const platform::CodePage& codePageOf(int encoding) {
    const platform::CodePage* page = nullptr;
    if (encoding == kEncodingAscii) page = platform::CodePage::find(kAsciiPage);
    if (encoding == kEncodingMacintosh) page = platform::CodePage::find(kMacintoshPage);
    if (encoding == kEncodingConsole) {
        page = platform::CodePage::find(platform::CodePage::kConsoleNumber);
    }
    // Any other encoding, or a page that is not found, falls back to the system's code page.
    return page ? *page : platform::CodePage::system();
}

}  // namespace

QString decodeText(const QByteArray& bytes, int encoding) {
    // A byte order mark outweighs the encoding that was chosen.
    if (const auto marked = QStringDecoder::encodingForData(bytes)) {
        return QStringDecoder(*marked)(bytes);
    }
    if (encoding == kEncodingUtf16) return QStringDecoder(QStringDecoder::Utf16LE)(bytes);

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Western text is hardly ever well-formed UTF-8 by chance.
    const bool mayBeUtf8 = encoding == kEncodingAutomatic || encoding == kEncodingWestern;
    // When UTF-8 was asked for, the text is returned even with errors in it; otherwise an error
    // sends the bytes to a code page.
    if (encoding == kEncodingUtf8 || (mayBeUtf8 && !utf8.hasError())) return text;
    return QString::fromStdU16String(codePageOf(encoding).toWide({bytes.begin(), bytes.end()}));
}

bool looksBinary(const QByteArray& bytes, int encoding) {
    // Plain letters in UTF-16 have zero bytes, so the test below would take such text for binary.
    if (encoding == kEncodingUtf16 || QStringDecoder::encodingForData(bytes)) return false;
    // A zero byte after the first 4096 goes unnoticed.
    return bytes.left(kSampleSize).contains('\0');
}

QString hexDump(const QByteArray& bytes) {
    QByteArray dump;
    for (qsizetype offset = 0; offset < bytes.size(); offset += kBytesPerLine) {
        const QByteArray line = bytes.mid(offset, kBytesPerLine);
        dump += QByteArray::number(offset, 16).rightJustified(8, '0') + "  ";
        // Sixteen bytes take 47 characters with their spaces, so padding to 49 leaves a gap of two
        // and keeps a short last line aligned.
        dump += line.toHex(' ').leftJustified(3 * kBytesPerLine + 1);
        // The bytes 48 69 0a show as "Hi.".
        for (const char byte : line) dump += byte >= ' ' && byte <= '~' ? byte : '.';
        dump += '\n';
    }
    return QString::fromLatin1(dump);
}

}  // namespace docviewer
