#include "engine/core/Log.h"
#include "engine/platform/CurlWebClient.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

using namespace engine;
using test_support::LoopbackServer;
using Result = WebRequest::Result;
namespace fs = std::filesystem;

namespace {

// Polls as the frame loop would until the request is done or five seconds have passed.
void PollUntilDone(CurlWebClient& client, const WebRequest& request) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::shared_ptr<WebRequest> JsonPost(const std::string& url, std::string body) {
    auto request = std::make_shared<WebRequest>(WebRequest::Post(url, std::move(body)));
    request->SetRequestHeader("Content-Type", "application/json");
    return request;
}

} // namespace

TEST(WebClientTest, PostCarriesItsBodyAndHeaderAndReturnsTheAnswer) {
    LoopbackServer<> local;
    std::string body, type, expect;
    local.server.Post("/v6/echo", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        type = req.get_header_value("Content-Type");
        expect = req.get_header_value("Expect");
        res.set_content("{\"ok\":true}", "application/json");
    });
    local.Start();

    CurlWebClient client;
    // Past curl's threshold for holding a body back behind "Expect: 100-continue".
    std::string big = "{\"pad\":\"" + std::string(5000, 'x') + "\"}";
    auto request = JsonPost(local.Url("http", "/v6/echo"), big);
    client.Send(request);
    EXPECT_FALSE(request->IsDone());
    PollUntilDone(client, *request);

    EXPECT_EQ(request->GetResult(), Result::Success) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "{\"ok\":true}");
    EXPECT_EQ(body, big);
    EXPECT_EQ(type, "application/json");
    EXPECT_EQ(expect, "");
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(WebClientTest, FailuresEndAsTheirKindOfError) {
    LoopbackServer<> local;
    local.server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    local.server.Post("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        res.set_content("late", "text/plain");
    });
    local.server.Post("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'b'), "text/plain");
    });
    local.Start();
    // A port that was free a moment ago: nothing listens there.
    int closedPort;
    {
        httplib::Server probe;
        closedPort = probe.bind_to_any_port("127.0.0.1");
    }

    WebClientOptions options;
    options.totalTimeoutMs = 300;
    options.maxAnswerBytes = 1024;
    CurlWebClient client(options);
    struct Case {
        std::string url;
        Result result;
        long status;
    } cases[] = {
        {local.Url("http", "/fail"), Result::ProtocolError, 500},
        {local.Url("http", "/slow"), Result::ConnectionError, 0},
        {local.Url("http", "/big"), Result::DataProcessingError, 200},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", Result::ConnectionError, 0},
    };
    for (const Case& c : cases) {
        auto request = JsonPost(c.url, "{}");
        client.Send(request);
        PollUntilDone(client, *request);
        EXPECT_EQ(request->GetResult(), c.result) << c.url << " " << request->Error();
        EXPECT_EQ(request->ResponseCode(), c.status) << c.url;
        EXPECT_FALSE(request->Error().empty()) << c.url;
    }
}

TEST(WebClientTest, AddressesThatWouldLeaveUnprotectedAreRefusedWithoutSending) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Plain http is for this machine only, decided on the address, not on how the host's text begins.
    const Case cases[] = {
        {"https://example.com/v6/x", true},
        {"http://localhost:8080/v6/x", true},
        {"http://LOCALHOST/v", true},
        {"http://127.0.0.1/v", true},
        {"http://127.255.3.4:81/v", true},
        {"http://[::1]:9/v", true},
        {"http://example.com/v6/analytics/session", false},
        {"http://127.0.0.1.attacker.example/v", false},
        {"http://127.example/v", false},
        {"http://128.0.0.1/v", false},
        {"http://localhost.attacker.example/v", false},
        {"http://[::2]/v", false},
        {"http://[::ffff:10.0.0.1]/v", false},
        {"ftp://127.0.0.1/file", false},
        {"file:///etc/passwd", false},
        {"not an address", false},
    };
    CurlWebClient client;
    for (const Case& c : cases) {
        EXPECT_EQ(CurlWebClient::RefusalReason(c.url).empty(), c.allowed) << c.url;
        if (c.allowed) continue;
        auto request = JsonPost(c.url, "{}");
        client.Send(request);
        EXPECT_EQ(request->GetResult(), Result::ConnectionError) << c.url;
        EXPECT_EQ(client.PendingCount(), 0u) << c.url;
    }
}

TEST(WebClientTest, ARefusedAddressIsLoggedWithoutItsUserInfo) {
    engine::LogCapture capture;
    CurlWebClient client;
    auto request = JsonPost("http://player:s3cret@127.0.0.1.attacker.example/v6/x?k=1", "{}");
    client.Send(request);
    EXPECT_EQ(request->GetResult(), Result::ConnectionError);
    EXPECT_TRUE(capture.Contains("http://***@127.0.0.1.attacker.example/v6/x?k=1 refused"));
    EXPECT_FALSE(capture.Contains("s3cret"));
    EXPECT_FALSE(capture.Contains("player"));
    EXPECT_EQ(engine::WebRequest::UrlForLog("https://host/a@b"), "https://host/a@b");
}

TEST(WebClientTest, ServerCertificateIsAlwaysVerified) {
    fs::path dir = fs::temp_directory_path() / ("holvane-tls-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key + " -out " +
        cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl is needed to make a self-signed certificate";
    bool reached = false;
    {
        LoopbackServer<httplib::SSLServer> local(cert.c_str(), key.c_str());
        local.server.Post("/v6/x", [&](const httplib::Request&, httplib::Response&) { reached = true; });
        local.Start();

        CurlWebClient client;
        auto request = JsonPost(local.Url("https", "/v6/x"), "{}");
        client.Send(request);
        PollUntilDone(client, *request);
        EXPECT_EQ(request->GetResult(), Result::ConnectionError) << request->Error();
        EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    }
    EXPECT_FALSE(reached);
    fs::remove_all(dir);
}

TEST(WebClientTest, FlushWaitsBoundedThenDropsWhatIsLeft) {
    LoopbackServer<> local;
    local.server.Post("/quick", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("done", "text/plain");
    });
    local.server.Post("/stuck", [](const httplib::Request&, httplib::Response&) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    });
    local.Start();

    CurlWebClient client;
    auto quick = JsonPost(local.Url("http", "/quick"), "{}");
    client.Send(quick);
    client.Flush(3.0);
    EXPECT_EQ(quick->GetResult(), Result::Success) << quick->Error();

    auto stuck = JsonPost(local.Url("http", "/stuck"), "{}");
    client.Send(stuck);
    client.Flush(0.2);
    EXPECT_EQ(stuck->GetResult(), Result::ConnectionError);
    EXPECT_EQ(client.PendingCount(), 0u);
}
