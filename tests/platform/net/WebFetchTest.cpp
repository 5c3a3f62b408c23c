/*
 * Checks that WebFetch offers local assets and HTTP replies through the same interface of bytes,
 * error text and failure. A path or file address is read from the assets folder and is finished
 * when Start returns, whereas an HTTP address goes through HttpService and finishes in a later
 * tick. The fixture builds a temporary folder with one asset inside the assets folder and one file
 * beside it that must stay out of reach. Given a body file, both kinds of fetch write there and
 * leave the memory empty.
 */
#include "platform/net/WebFetch.h"

#include <chrono>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpService.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TemporaryFolder.h"

using namespace Zelvane::Platform;
using Zelvane::Testing::LoopbackHttpServer;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

struct WebFetchTest : ::testing::Test {
    Engine engine;
    HttpService& http = engine.GetService<HttpService>();
    TemporaryFolder root;
    // Computed from root.path(), so it has to be declared after root.
    std::string assets = Path::Join(root.path(), "assets");
    WebFetchTest() {
        FileSystem::CreateDirectory(Path::Join(assets, "images"));
        FileSystem::WriteAllText(Path::Join(assets, "images/m5.jpg"), "jpeg bytes");
        FileSystem::WriteAllText(Path::Join(root.path(), "secret.txt"), "not an asset");
        // The link lies inside the assets folder but leads out of it. Comparing the path's text
        // would accept it, so the refusal expected below depends on following links first.
        std::filesystem::create_symlink(Path::Join(root.path(), "secret.txt"),
                                        Path::Join(assets, "link.txt"));
    }
    static std::string Text(const WebFetch& fetch) { return {fetch.Bytes().begin(), fetch.Bytes().end()}; }
    // Lets the replies in flight land and reach the app, as a scenario run does.
    void Settle() {
        // Both steps are needed, in this order: the wait gets the replies in and reported, and the
        // tick then lets the fetches see them.
        http.WaitForReplies(10s);
        engine.Tick(0.016f);
    }
};

TEST_F(WebFetchTest, ReadsAnAssetByPathRelativePathOrFileAddressAtOnce) {
    // Four spellings of one file. The last contains ".." but ends up inside the folder again, so
    // what counts is where a path leads and not whether it has such a part.
    for (const std::string& address :
         {Path::Join(assets, "images/m5.jpg"), std::string("images/m5.jpg"),
          "file://" + Path::Join(assets, "images/m5.jpg"), Path::Join(assets, "images/../images/m5.jpg")}) {
        const auto fetch = WebFetch::Start(http, address, assets);
        EXPECT_TRUE(fetch->IsDone()) << address;
        EXPECT_EQ(fetch->Error(), "") << address;
        EXPECT_EQ(Text(*fetch), "jpeg bytes") << address;
        EXPECT_EQ(fetch->Failure(), nullptr);
    }
}

TEST_F(WebFetchTest, RefusesPathsThatLeaveTheAssetsFolderAndReportsMissingFiles) {
    struct Case {
        std::string address;
        const char* error;
    };
    // The first four rows lead outside by a relative path, a full path, a file address and a link.
    // The last stays inside but names no file, so its error must mention the file and not the
    // folder.
    for (const Case& c :
         {Case{"../secret.txt", "outside the assets folder"},
          Case{Path::Join(root.path(), "secret.txt"), "outside the assets folder"},
          Case{"file://" + Path::Join(root.path(), "secret.txt"), "outside the assets folder"},
          Case{"link.txt", "outside the assets folder"}, Case{"images/m6.jpg", "m6.jpg"}}) {
        const auto fetch = WebFetch::Start(http, c.address, assets);
        EXPECT_TRUE(fetch->IsDone()) << c.address;
        EXPECT_THAT(fetch->Error(), HasSubstr(c.error)) << c.address;
        EXPECT_TRUE(fetch->Bytes().empty()) << c.address;
        EXPECT_NE(fetch->Failure(), nullptr);
    }
    // An empty assets folder means that there is none, so even a plain file name is refused.
    EXPECT_THAT(WebFetch::Start(http, "m5.jpg", "")->Error(), HasSubstr("no assets folder"));
}

TEST_F(WebFetchTest, UsesTheEnginesAssetsFolderAndFetchesHttpAddressesThroughTheHttpLayer) {
    LoopbackHttpServer server;
    server.routes.Get("/video.mp4",
                      [](const auto&, auto& reply) { reply.set_content("movie", "video/mp4"); });
    server.Start();
    engine.GetService<Storage>().setAssetsFolder(assets);
    // This form of Start takes the folder from the engine's Storage, so it has to be set first.
    EXPECT_EQ(Text(*WebFetch::Start(engine, "images/m5.jpg")), "jpeg bytes");

    const auto good = WebFetch::Start(engine, server.Url("/video.mp4"));
    const auto missing = WebFetch::Start(engine, server.Url("/nothing.mp4"));
    // Holds even if the reply is already in, because the fetch sees it only after a tick.
    EXPECT_FALSE(good->IsDone());
    Settle();
    ASSERT_TRUE(good->IsDone() && missing->IsDone());
    EXPECT_EQ(good->Error(), "");
    EXPECT_EQ(Text(*good), "movie");
    // No route is registered for this path, so the server answers 404, and the fetch passes on the
    // status line as its error.
    EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
}

TEST_F(WebFetchTest, GivenABodyFileTheFetchFillsItInsteadOfMemory) {
    LoopbackHttpServer server;
    server.routes.Get("/video.mp4",
                      [](const auto&, auto& reply) { reply.set_content("movie", "video/mp4"); });
    server.Start();
    const std::string fromHttp = Path::Join(root.path(), "http.part");
    const std::string fromAssets = Path::Join(root.path(), "assets.part");
    // A download over HTTP needs its file to exist beforehand. The copy from the assets folder
    // makes its own, so fromAssets is not prepared.
    FileSystem::WriteAllText(fromHttp, "");
    const auto fromServer = WebFetch::Start(http, server.Url("/video.mp4"), assets, fromHttp);
    const auto asset = WebFetch::Start(http, "images/m5.jpg", assets, fromAssets);
    Settle();
    ASSERT_TRUE(fromServer->IsDone());
    EXPECT_EQ(fromServer->Error(), "");
    EXPECT_TRUE(fromServer->Bytes().empty());
    EXPECT_EQ(FileSystem::ReadAllText(fromHttp), "movie");
    EXPECT_EQ(asset->Error(), "");
    EXPECT_TRUE(asset->Bytes().empty());
    EXPECT_EQ(FileSystem::ReadAllText(fromAssets), "jpeg bytes");
    // A body file does not change how failures are told: a missing asset still ends with an error
    // naming it.
    EXPECT_THAT(WebFetch::Start(http, "images/m6.jpg", assets, fromAssets)->Error(), HasSubstr("m6.jpg"));
}

} // namespace
