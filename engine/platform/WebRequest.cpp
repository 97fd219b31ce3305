/*
 * Builds a request, then stores its single outcome. Setters fill in the headers and body before
 * sending; a web client later calls Finish, which moves the request out of InProgress for good.
 */
#include "engine/platform/WebRequest.h"

#include <algorithm>
#include <strings.h>

namespace engine {

WebRequest::WebRequest(std::string method, std::string url)
    : _method(std::move(method)), _url(std::move(url)) {}

WebRequest WebRequest::Post(std::string url, std::string body) {
    WebRequest request("POST", std::move(url));
    request._body = std::move(body);
    return request;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    // Header names are case-insensitive, so a second spelling replaces the first.
    auto same = [name](const Header& h) {
        // strncasecmp compares just the given length, so without the size test a longer header
        // would match its own prefix.
        return h.first.size() == name.size() && strncasecmp(h.first.data(), name.data(), name.size()) == 0;
    };
    if (auto it = std::find_if(_headers.begin(), _headers.end(), same); it != _headers.end())
        it->second = value;
    else
        _headers.emplace_back(name, value);
}

void WebRequest::Finish(Result result, long responseCode, std::string text, std::string error) {
    // The first outcome stands. InProgress is refused because it would store an answer yet leave
    // the request open to another.
    if (IsDone() || result == Result::InProgress) return;
    _result = result;
    _responseCode = responseCode;
    _text = std::move(text);
    _error = std::move(error);
}

std::string_view WebRequest::ResultName(Result result) {
    switch (result) {
    case Result::InProgress:
        return "InProgress";
    case Result::Success:
        return "Success";
    case Result::ConnectionError:
        return "ConnectionError";
    case Result::ProtocolError:
        return "ProtocolError";
    case Result::DataProcessingError:
        return "DataProcessingError";
    }
    return "Unknown";
}

std::string WebRequest::UrlForLog(std::string_view url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    // The host part stops at the first of these, so an '@' in a path or query is not taken for a
    // login.
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    // The last '@' counts, as a password may hold one too. It stays in the output after the stars.
    const size_t at = url.substr(start, end - start).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, start)) + "***" + std::string(url.substr(start + at));
}

} // namespace engine
