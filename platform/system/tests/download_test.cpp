/*
 * Runs download() against a test server that is given its responses beforehand, and checks the
 * cached file on success and the status on failure.
 */
#include "platform/system/download.h"

#include <gtest/gtest.h>

#include "platform/system/paths.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/web_server.h"

namespace platform {
namespace {

using test::WebServer;

TEST(Download, FollowsARedirectionIntoTheCache) {
    const WebServer server({WebServer::response("302 Found", "moved", "Location: /other\r\n"),
                            WebServer::response("200 OK", "content")});
    // The last part of the address decodes to ../../my plan.dxf. The cached file must keep only
    // what follows the slashes, without the query, and is named after this address rather than
    // /other.
    const Download result = download(server.address("/..%2F..%2Fmy%20plan.dxf?version=2"));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(test::contentOf(result.path), "content");
    EXPECT_EQ(fileNameOf(result.path), "my plan.dxf");
    // The file lies exactly one folder below the cache folder.
    EXPECT_EQ(folderOf(folderOf(result.path)), cacheFolder());
}

TEST(Download, AFailureLeavesNothingInTheCache) {
    // Starts from an empty cache, so that the checks below see only what these downloads leave.
    // is_empty throws for a missing folder, so a failed download must still leave the cache folder
    // itself.
    std::filesystem::remove_all(cacheFolder());
    const std::pair<std::string, DownloadStatus> cases[] = {
        {WebServer::response("404 Not Found", "no such page"), DownloadStatus::Refused},
        {WebServer::response("206 Partial Content", "some"), DownloadStatus::Refused},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\ncut", DownloadStatus::Unreachable},
        {WebServer::response("302 Found", "", "Location: file:///etc/passwd\r\n"),
         DownloadStatus::BadAddress},
    };
    for (const auto& [response, status] : cases) {
        EXPECT_EQ(download(WebServer({response}).address("/a.dwg")).status, status) << response;
        EXPECT_TRUE(std::filesystem::is_empty(cacheFolder()));
    }
    EXPECT_EQ(download("file:///etc/passwd").status, DownloadStatus::BadAddress);

    const WebServer server({WebServer::response("200 OK", "content")});
    // Answering false from the progress callback stops the download.
    const auto cancel = [](std::int64_t, std::int64_t) { return false; };
    EXPECT_EQ(download(server.address("/a.dwg"), cancel).status, DownloadStatus::Cancelled);
}

}  // namespace
}  // namespace platform
