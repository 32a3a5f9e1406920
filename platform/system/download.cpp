/*
 * Fetches a web file into a cache folder derived from its address. The address is checked and the
 * folder made first; libcurl then writes the body to a temporary file, which takes its final name
 * only after a complete answer with status 200. Each step reports failure as a result with a
 * status and a readable text, and an earlier copy stays in place until the final rename.
 */
#include "platform/system/download.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/system/ascii.h"
#include "platform/system/descriptor.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace platform {
namespace {

constexpr long kHttpOk = 200;
constexpr long kMaxRedirections = 10;
constexpr long kPatienceSeconds = 30;
constexpr std::size_t kMaxNameLength = 200;
constexpr char kProtocols[] = "http,https";

Download failure(DownloadStatus status, std::string error, long httpStatus = 0) {
    return {status, static_cast<int>(httpStatus), {}, std::move(error)};
}

/// The last step of the address's path, as a name that cannot lead out of its folder.
std::string fileNameFor(std::string_view address) {
    // The query and fragment go first, since they may contain slashes: /files/plan.dwg?from=/home
    // must give plan.dwg.
    const std::string encoded(fileNameOf(address.substr(0, address.find_first_of("?#"))));
    const std::unique_ptr<char, decltype(&curl_free)> decoded(
        curl_easy_unescape(nullptr, encoded.c_str(), 0, nullptr), curl_free);
    // Decoding can bring in new slashes, so the last step is taken again: a%2Fb decodes to a/b and
    // gives b.
    std::string_view name = fileNameOf(decoded ? decoded.get() : "");
    // The front is cut, which keeps the extension: a name of 250 bytes loses its first 50.
    if (name.size() > kMaxNameLength) name.remove_prefix(name.size() - kMaxNameLength);
    // An empty name, or one made up of dots such as "..", cannot name a file here and is replaced.
    const bool isUsable = name.find_first_not_of('.') != std::string_view::npos;
    return isUsable ? std::string(name) : "download";
}

int reportProgress(void* context, curl_off_t expected, curl_off_t received, curl_off_t,
                   curl_off_t) {
    const auto& progress = *static_cast<const DownloadProgress*>(context);
    // Any answer but zero makes libcurl abort, which statusOf turns into Cancelled. An empty
    // progress function gives zero and lets the transfer go on.
    return progress && !progress(received, expected);
}

DownloadStatus statusOf(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return DownloadStatus::BadAddress;
        case CURLE_WRITE_ERROR:
            return DownloadStatus::CannotWrite;
        case CURLE_ABORTED_BY_CALLBACK:
            return DownloadStatus::Cancelled;
        default:
            return DownloadStatus::Unreachable;
    }
}

Download transfer(const std::string& address, std::FILE* file, const DownloadProgress& progress) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> owner(curl_easy_init(),
                                                                    curl_easy_cleanup);
    CURL* session = owner.get();
    curl_easy_setopt(session, CURLOPT_URL, address.c_str());
    curl_easy_setopt(session, CURLOPT_PROTOCOLS_STR, kProtocols);
    // Redirections need their own limit, since isWebAddress has seen just the first address.
    curl_easy_setopt(session, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(session, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(session, CURLOPT_MAXREDIRS, kMaxRedirections);
    curl_easy_setopt(session, CURLOPT_CONNECTTIMEOUT, kPatienceSeconds);
    // Together with the next option, this gives up when less than one byte a second arrives for 30
    // seconds. The total time has no limit, so a large file may take as long as it needs.
    curl_easy_setopt(session, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(session, CURLOPT_LOW_SPEED_TIME, kPatienceSeconds);
    curl_easy_setopt(session, CURLOPT_USERAGENT, "Brisca");
    // No write function is set, so libcurl writes to this stream with fwrite.
    curl_easy_setopt(session, CURLOPT_WRITEDATA, file);
    // libcurl calls the progress function only when this option is off.
    curl_easy_setopt(session, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(session, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(session, CURLOPT_XFERINFODATA, &progress);

    const CURLcode code = curl_easy_perform(session);
    long httpStatus = 0;
    // Read before the code is judged, so that a transfer that broke off still reports the server's
    // status; it stays 0 if there was no answer.
    curl_easy_getinfo(session, CURLINFO_RESPONSE_CODE, &httpStatus);
    if (code != CURLE_OK) return failure(statusOf(code), curl_easy_strerror(code), httpStatus);
    // libcurl counts an error page as a successful transfer, so without this test the body of a
    // 404 would be stored as the file.
    if (httpStatus != kHttpOk) {
        const std::string error = "The server answered " + std::to_string(httpStatus);
        return failure(DownloadStatus::Refused, error, httpStatus);
    }
    return {DownloadStatus::Ok, kHttpOk, {}, {}};
}

Download fetchInto(const std::string& path, const std::string& address,
                   const DownloadProgress& progress) {
    FileReplacement replacement(path);
    if (replacement.error()) {
        return failure(DownloadStatus::CannotWrite, replacement.error().message());
    }
    std::FILE* file = std::fopen(replacement.path().c_str(), "wbe");
    if (!file) return failure(DownloadStatus::CannotWrite, lastError().message());

    Download result = transfer(address, file, progress);
    // The stream is closed whatever the transfer gave. Closing writes out the buffered bytes, so a
    // full disk may show up only here, and the commit must come after it.
    std::error_code error = std::fclose(file) == 0 ? std::error_code() : lastError();
    // On this and the other early returns, the destructor of the replacement removes the temporary
    // file.
    if (!result) return result;
    if (!error) error = replacement.commit();
    if (error) return failure(DownloadStatus::CannotWrite, error.message());
    result.path = path;
    return result;
}

}  // namespace

bool isWebAddress(std::string_view text) {
    return startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://");
}

Download download(const std::string& address, const DownloadProgress& progress) {
    if (!isWebAddress(address)) {
        return failure(DownloadStatus::BadAddress, "Only http and https addresses can be opened");
    }
    // The same address leads to the same folder, so a new download replaces the old copy, while
    // equal file names from different addresses normally stay apart.
    const std::string folder =
        joinPath(cacheFolder(), std::to_string(std::hash<std::string>()(address)));
    if (const std::error_code error = makePrivateFolders(folder)) {
        return failure(DownloadStatus::CannotWrite, error.message());
    }
    Download result = fetchInto(joinPath(folder, fileNameFor(address)), address, progress);
    // rmdir removes a folder only if it is empty, so an earlier copy survives. The temporary file
    // is already gone, because fetchInto has returned.
    if (!result) rmdir(folder.c_str());
    return result;
}

}  // namespace platform
