#pragma once
// One HTTP request and, once a web client has run it, its outcome: the answer body
// downloaded into memory, the status code, and an error text when it failed.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,
        ConnectionError,     // no answer: refused, unreachable, timed out, TLS rejected
        ProtocolError,       // an answer with an HTTP error status (400 and above)
        DataProcessingError, // an answer whose body could not be kept whole
    };
    using Header = std::pair<std::string, std::string>;

    WebRequest(std::string method, std::string url);
    // A POST of `body` as a raw upload.
    static WebRequest Post(std::string url, std::string body);

    const std::string& Method() const { return _method; }
    const std::string& Url() const { return _url; }
    const std::string& Body() const { return _body; }
    void SetBody(std::string body) { _body = std::move(body); }
    // Sets or replaces one header.
    void SetRequestHeader(std::string_view name, std::string_view value);
    const std::vector<Header>& Headers() const { return _headers; }

    bool IsDone() const { return _result != Result::InProgress; }
    Result GetResult() const { return _result; }
    long ResponseCode() const { return _responseCode; }
    const std::string& Error() const { return _error; }
    // The downloaded body; empty until done.
    const std::string& Text() const { return _text; }

    // For web clients: ends the request once; later calls are ignored.
    void Finish(Result result, long responseCode, std::string text, std::string error);

    static std::string_view ResultName(Result result);
    // The address as logs may show it: a user name and password before the host become "***".
    static std::string UrlForLog(std::string_view url);

private:
    std::string _method;
    std::string _url;
    std::string _body;
    std::vector<Header> _headers;
    Result _result = Result::InProgress;
    long _responseCode = 0;
    std::string _text;
    std::string _error;
};

} // namespace engine
