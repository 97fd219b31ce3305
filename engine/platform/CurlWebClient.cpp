/*
 * Carries web requests over one libcurl multi handle, driven by whoever calls Poll or Flush. Send
 * checks the address, configures an easy handle and adds it to the list of transfers; a request
 * refused there is finished at once and never enters the list. Poll advances the transfers and
 * hands each completed handle to Complete, which takes it off the list and finishes its request.
 * Flush polls until the list is empty or time runs out, then Abandon fails whatever is left, as it
 * does on destruction.
 */
#include "engine/platform/CurlWebClient.h"

#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Sits on the heap behind a unique_ptr because libcurl keeps raw pointers to it and to its error
// buffer; its address has to stay fixed while the list of transfers grows or shrinks.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string answer;
    size_t maxAnswerBytes = 0;
    bool overflow = false;
    char error[CURL_ERROR_SIZE] = {};

    // Runs for finished transfers and for ones Send gives up on half-built. The easy handle goes
    // before the header list it refers to, and must have left the multi handle by then.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

size_t WriteAnswer(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // A chunk that would cross the limit is dropped whole: with a limit of 10 and 8 bytes held, 2
    // more fit and 3 end the transfer.
    if (transfer->answer.size() + bytes > transfer->maxAnswerBytes) {
        transfer->overflow = true;
        return 0; // ends the transfer with a write error
    }
    transfer->answer.append(data, bytes);
    return bytes;
}

std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
}

// Decided on the address itself, never on how its text begins: "127.0.0.1.example.org" is a
// name that any server may answer for.
bool IsLoopback(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    // libcurl hands back an IPv6 host in its brackets, which inet_pton does not take; "[::1]"
    // becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace

struct CurlWebClient::Impl {
    WebClientOptions options;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    void Complete(CURL* easy, CURLcode code) {
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == transfers.end()) return;
        // Taken off the list before Finish runs, so PendingCount no longer counts it; the local
        // pointer keeps the handle and the request alive until the method ends.
        std::unique_ptr<Transfer> t = std::move(*it);
        transfers.erase(it);
        curl_multi_remove_handle(multi, easy);

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        WebRequest& request = *t->request;
        // libcurl reports an HTTP error as a completed transfer, so the status must be tested as
        // well: 404 becomes ProtocolError, while an unfollowed 302 lands in Success with its
        // status.
        if (code == CURLE_OK && status >= 400)
            request.Finish(WebRequest::Result::ProtocolError, status, std::move(t->answer),
                           "HTTP " + std::to_string(status));
        else if (code == CURLE_OK)
            request.Finish(WebRequest::Result::Success, status, std::move(t->answer), {});
        else if (t->overflow)
            request.Finish(WebRequest::Result::DataProcessingError, status, std::move(t->answer),
                           "the answer is larger than " + std::to_string(options.maxAnswerBytes) + " bytes");
        else
            request.Finish(WebRequest::Result::ConnectionError, status, {},
                           t->error[0] ? std::string(t->error) : std::string(curl_easy_strerror(code)));
    }

    // Each handle leaves the multi handle before clear() frees it. Without a multi handle the list
    // is empty, because Send refuses first.
    void Abandon() {
        for (auto& t : transfers) {
            curl_multi_remove_handle(multi, t->easy);
            t->request->Finish(WebRequest::Result::ConnectionError, 0, {},
                               "dropped: the application quit before it finished");
        }
        transfers.clear();
    }
};

CurlWebClient::CurlWebClient(WebClientOptions options) : _impl(std::make_unique<Impl>()) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _impl->options = options;
    _impl->multi = curl_multi_init();
    if (!_impl->multi) Log::Error("[Web] libcurl could not start; every request will fail");
}

CurlWebClient::~CurlWebClient() {
    _impl->Abandon();
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

std::string CurlWebClient::RefusalReason(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return "no memory to read the address";
    std::string reason;
    // With no flags set, an address without a scheme fails here instead of getting a guessed one.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        reason = "not a valid address";
    } else {
        std::string scheme = UrlPart(parsed, CURLUPART_SCHEME);
        std::string host = UrlPart(parsed, CURLUPART_HOST);
        if (scheme != "https" && scheme != "http")
            reason = "only http and https are allowed";
        else if (host.empty())
            reason = "no host";
        else if (scheme == "http" && !IsLoopback(host))
            reason = "plain http is only allowed to this machine; use https";
    }
    curl_url_cleanup(parsed);
    return reason;
}

void CurlWebClient::Send(std::shared_ptr<WebRequest> request) {
    if (!request || request->IsDone()) return;
    auto fail = [&](const std::string& why) {
        Log::Warning("[Web] " + request->Method() + " " + WebRequest::UrlForLog(request->Url()) +
                     " refused: " + why);
        request->Finish(WebRequest::Result::ConnectionError, 0, {}, why);
    };
    if (std::string why = RefusalReason(request->Url()); !why.empty()) return fail(why);
    if (!_impl->multi) return fail("libcurl did not start");

    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxAnswerBytes = _impl->options.maxAnswerBytes;
    t->easy = curl_easy_init();
    if (!t->easy) return fail("libcurl could not make a transfer");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request->Url().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // RefusalReason has checked only this address, so a redirect is not followed to one it has not
    // seen; the caller gets the 3xx answer.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, _impl->options.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, _impl->options.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteAnswer);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    const std::string& method = request->Method();
    if (method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else if (method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (method != "GET" || !request->Body().empty()) {
        // The request object outlives the transfer, so its body is not copied.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request->Body().data());
        // Giving the size lets the body contain zero bytes, and an empty body goes out as length 0
        // instead of libcurl asking its read callback for data.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->Body().size()));
    }
    for (const auto& [name, value] : request->Headers())
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    // Without this curl may hold a larger body back for a second awaiting "100 Continue".
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(_impl->multi, e) != CURLM_OK) return fail("libcurl refused the transfer");
    _impl->transfers.push_back(std::move(t));
}

void CurlWebClient::Poll() {
    if (!_impl->multi || _impl->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(_impl->multi, &running);
    int left = 0;
    // Complete gets copies of the message's fields, because removing the handle invalidates the
    // message.
    while (CURLMsg* msg = curl_multi_info_read(_impl->multi, &left))
        if (msg->msg == CURLMSG_DONE) _impl->Complete(msg->easy_handle, msg->data.result);
}

void CurlWebClient::Flush(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, maxSeconds)));
    while (!_impl->transfers.empty()) {
        Poll();
        auto now = Clock::now();
        if (_impl->transfers.empty() || now >= deadline) break;
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Waits for socket activity in slices of at most 50 ms. Less than a millisecond left
        // truncates to 0 and is raised to 1, so the loop does not spin.
        curl_multi_poll(_impl->multi, nullptr, 0, static_cast<int>(std::clamp<long long>(wait, 1, 50)),
                        nullptr);
    }
    if (!_impl->transfers.empty())
        Log::Warning("[Web] " + std::to_string(_impl->transfers.size()) +
                     " request(s) still under way are dropped");
    _impl->Abandon();
}

size_t CurlWebClient::PendingCount() const { return _impl->transfers.size(); }

} // namespace engine
