#include "platform/net/WebFetch.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"
#include "platform/core/Engine.h"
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
    TemporaryFolder root;
    std::string assets = Path::Join(root.path(), "assets");
    WebFetchTest() {
        FileSystem::CreateDirectory(Path::Join(assets, "images"));
        FileSystem::WriteAllText(Path::Join(assets, "images/m5.jpg"), "jpeg bytes");
        FileSystem::WriteAllText(Path::Join(root.path(), "secret.txt"), "not an asset");
        std::filesystem::create_symlink(Path::Join(root.path(), "secret.txt"),
                                        Path::Join(assets, "link.txt"));
    }
    static std::string Text(const WebFetch& fetch) { return {fetch.Bytes().begin(), fetch.Bytes().end()}; }
};

TEST_F(WebFetchTest, ReadsAnAssetByPathRelativePathOrFileAddressAtOnce) {
    for (const std::string& address :
         {Path::Join(assets, "images/m5.jpg"), std::string("images/m5.jpg"),
          "file://" + Path::Join(assets, "images/m5.jpg"), Path::Join(assets, "images/../images/m5.jpg")}) {
        const auto fetch = WebFetch::Start(address, assets);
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
    for (const Case& c :
         {Case{"../secret.txt", "outside the assets folder"},
          Case{Path::Join(root.path(), "secret.txt"), "outside the assets folder"},
          Case{"file://" + Path::Join(root.path(), "secret.txt"), "outside the assets folder"},
          Case{"link.txt", "outside the assets folder"}, Case{"images/m6.jpg", "m6.jpg"}}) {
        const auto fetch = WebFetch::Start(c.address, assets);
        EXPECT_TRUE(fetch->IsDone()) << c.address;
        EXPECT_THAT(fetch->Error(), HasSubstr(c.error)) << c.address;
        EXPECT_TRUE(fetch->Bytes().empty()) << c.address;
        EXPECT_NE(fetch->Failure(), nullptr);
    }
    EXPECT_THAT(WebFetch::Start("m5.jpg", "")->Error(), HasSubstr("no assets folder"));
}

TEST_F(WebFetchTest, UsesTheEnginesAssetsFolderAndFetchesHttpAddressesThroughTheHttpLayer) {
    LoopbackHttpServer server;
    server.routes.Get("/video.mp4",
                      [](const auto&, auto& reply) { reply.set_content("movie", "video/mp4"); });
    server.Start();
    Engine engine;
    engine.GetService<Storage>().setAssetsFolder(assets);
    EXPECT_EQ(Text(*WebFetch::Start(engine, "images/m5.jpg")), "jpeg bytes");

    const auto good = WebFetch::Start(engine, server.Url("/video.mp4"));
    const auto missing = WebFetch::Start(engine, server.Url("/nothing.mp4"));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!(good->IsDone() && missing->IsDone()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(good->Error(), "");
    EXPECT_EQ(Text(*good), "movie");
    EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
}

TEST_F(WebFetchTest, GivenABodyFileTheFetchFillsItInsteadOfMemory) {
    LoopbackHttpServer server;
    server.routes.Get("/video.mp4",
                      [](const auto&, auto& reply) { reply.set_content("movie", "video/mp4"); });
    server.Start();
    const std::string fromHttp = Path::Join(root.path(), "http.part");
    const std::string fromAssets = Path::Join(root.path(), "assets.part");
    FileSystem::WriteAllText(fromHttp, "");
    const auto http = WebFetch::Start(server.Url("/video.mp4"), assets, fromHttp);
    const auto asset = WebFetch::Start("images/m5.jpg", assets, fromAssets);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!http->IsDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(http->Error(), "");
    EXPECT_TRUE(http->Bytes().empty());
    EXPECT_EQ(FileSystem::ReadAllText(fromHttp), "movie");
    EXPECT_EQ(asset->Error(), "");
    EXPECT_TRUE(asset->Bytes().empty());
    EXPECT_EQ(FileSystem::ReadAllText(fromAssets), "jpeg bytes");
    EXPECT_THAT(WebFetch::Start("images/m6.jpg", assets, fromAssets)->Error(), HasSubstr("m6.jpg"));
}

} // namespace
