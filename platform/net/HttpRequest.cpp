/*
 * Gives the app a steady view of a transfer that the worker may still be writing to. The outcome
 * accessors all depend on Finished, which turns true only when the service has moved the stage to
 * Done; before that they give fixed answers and leave the shared fields alone. Sending, releasing
 * and polling are passed on to the service, which makes the stage changes.
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/net/HttpService.h"
#include "platform/net/HttpTransfer.h"

namespace Zelvane::Platform {

namespace {
// Error and Data return references, so the answers without an outcome need objects that outlive
// the call.
const std::string kAborted = "Request aborted";
const std::string kNothing;
const std::vector<std::uint8_t> kNoBytes;
} // namespace

HttpRequest::HttpRequest(HttpService& service, std::string url, HttpRequestOptions options)
    : _service(&service),
      _transfer(std::make_shared<Detail::HttpTransfer>(std::move(url), std::move(options))) {}

HttpRequest::~HttpRequest() {
    // Dispose takes an unfinished transfer out of the service's lists, and Forget then removes the
    // last raw pointer to this object.
    Dispose();
    if (_service) _service->Forget(*this);
}

void HttpRequest::Send() {
    if (_sent) throw InvalidOperationException("The request to " + url() + " has already been sent");
    if (_aborted) throw InvalidOperationException("The request to " + url() + " has been released");
    _sent = true;
    _service->Send(*this);
}

void HttpRequest::Dispose() {
    if (_aborted || Finished()) return;
    // Set before Release, so a listener of the abandoned event already sees the request as done.
    _aborted = true;
    if (_sent && _service) _service->Release(*this);
}

bool HttpRequest::Poll() {
    if (!IsDone() && _sent && _service) _service->Poll(*this);
    return IsDone();
}

// A request released before it was done reads as aborted from then on, even if
// the worker finishes the transfer afterwards.
bool HttpRequest::Finished() const {
    // Relaxed order is enough: Done is set on the main thread, after the outcome came over under
    // the service's lock.
    return !_aborted && _transfer->stage.load(std::memory_order_relaxed) == Detail::HttpStage::Done;
}

const std::string& HttpRequest::url() const { return _transfer->url; }

bool HttpRequest::IsDone() const { return _aborted || Finished(); }

float HttpRequest::Progress() const {
    if (IsDone()) return 1;
    const std::int64_t expected = _transfer->expected.load(std::memory_order_relaxed);
    // Stays at -1 while the reply's length is unknown. Received counts decoded bytes, so a
    // compressed reply can pass the expected length: 300 of 100 is capped to 1.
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
    // An aborted request gets an exception too, with code 0 and an empty body.
    if (result == HttpResult::Success || result == HttpResult::InProgress) return nullptr;
    return std::make_exception_ptr(HttpRequestException(result, ResponseCode(), Error(), Text()));
}

} // namespace Zelvane::Platform
