#include "platform/net/HttpRequest.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/HttpWorker.h"

namespace Zelvane::Platform {

namespace {
const std::string kAborted = "Request aborted";
const std::string kNothing;
const std::vector<std::uint8_t> kNoBytes;
} // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, HttpRequestOptions options) {
    if (url.empty()) throw ArgumentException("An HTTP request needs an address", "url");
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url), std::move(options)));
}

HttpRequest::HttpRequest(std::string url, HttpRequestOptions options)
    : _transfer(std::make_shared<Detail::HttpTransfer>(std::move(url), std::move(options))) {}

HttpRequest::~HttpRequest() {
    if (_sent) Released().Raise(*this);
    Dispose();
}

Event<const HttpRequest&>& HttpRequest::Released() {
    static Event<const HttpRequest&> released;
    return released;
}

Event<const HttpRequest&>& HttpRequest::Sent() {
    static Event<const HttpRequest&> sent;
    return sent;
}

void HttpRequest::Send() {
    if (_sent) throw InvalidOperationException("The request to " + url() + " has already been sent");
    if (_aborted) throw InvalidOperationException("The request to " + url() + " has been released");
    _sent = true;
    Sent().Raise(*this);
    Detail::HttpWorker::Instance().Start(_transfer);
}

void HttpRequest::Dispose() {
    if (_aborted || _transfer->done.load(std::memory_order_acquire)) return;
    _aborted = true;
    if (_sent) Detail::HttpWorker::Instance().Abandon(_transfer);
}

// A request released before its transfer ended reads as aborted from then on, even
// if the worker finishes the transfer afterwards.
bool HttpRequest::Finished() const { return !_aborted && _transfer->done.load(std::memory_order_acquire); }

const std::string& HttpRequest::url() const { return _transfer->url; }

bool HttpRequest::IsDone() const { return _aborted || Finished(); }

float HttpRequest::Progress() const {
    if (IsDone()) return 1;
    const std::int64_t expected = _transfer->expected.load(std::memory_order_relaxed);
    if (expected <= 0) return 0;
    const auto received = static_cast<double>(_transfer->received.load(std::memory_order_relaxed));
    return static_cast<float>(std::min(received / static_cast<double>(expected), 1.0));
}

std::uint64_t HttpRequest::BytesReceived() const {
    return _transfer->received.load(std::memory_order_relaxed);
}

HttpResult HttpRequest::Result() const {
    if (Finished()) return _transfer->result;
    return _aborted ? HttpResult::ConnectionError : HttpResult::InProgress;
}

long HttpRequest::ResponseCode() const { return Finished() ? _transfer->responseCode : 0; }

const std::string& HttpRequest::Error() const {
    if (Finished()) return _transfer->error;
    return _aborted ? kAborted : kNothing;
}

const std::vector<std::uint8_t>& HttpRequest::Data() const { return Finished() ? _transfer->data : kNoBytes; }

std::string HttpRequest::Text() const {
    const std::vector<std::uint8_t>& data = Data();
    return std::string(data.begin(), data.end());
}

std::exception_ptr HttpRequest::Failure() const {
    const HttpResult result = Result();
    if (result == HttpResult::Success || result == HttpResult::InProgress) return nullptr;
    return std::make_exception_ptr(HttpRequestException(result, ResponseCode(), Error(), Text()));
}

} // namespace Zelvane::Platform
