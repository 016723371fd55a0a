// fuzz-links: kivo_cloud
// Feeds arbitrary bytes as the answer to a request, once whole and once in two pieces, then
// closes the connection: the reader must come to the same result however the bytes
// arrive, and never hand back a body over its limit. The first byte is not part of the
// answer: it picks where the answer is split and whether it answers a HEAD request.
#include "cloud/HttpMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using State = HttpResponseReader::State;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameAnswer(const HttpResponseReader &a, const HttpResponseReader &b)
{
    if (a.state() != b.state())
        return false;
    if (a.state() != State::Done)
        return true;
    const HttpResponse &x = a.response();
    const HttpResponse &y = b.response();
    return x.status == y.status && x.reason == y.reason && x.body == y.body &&
           x.headers == y.headers;
}

void checkAnswer(const HttpResponseReader &reader)
{
    if (reader.state() == State::Done) {
        check(reader.response().status >= 200 && reader.response().status <= 999);
        check(reader.response().body.size() <= HttpResponseReader::maxBodyBytes);
    }
    if (reader.state() == State::Invalid)
        check(!reader.error().isEmpty() && !reader.keepAlive());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool head = (data[0] & 0x80) != 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype split = (data[0] & 0x7f) * (bytes.size() + 1) / 128;

    HttpResponseReader whole(head);
    whole.feed(bytes);
    HttpResponseReader pieces(head);
    pieces.feed(bytes.left(split));
    pieces.feed(bytes.mid(split));

    check(sameAnswer(whole, pieces) && whole.keepAlive() == pieces.keepAlive());
    checkAnswer(whole);
    check(whole.receivedAnything() == !bytes.isEmpty());

    whole.finishAtClose();
    pieces.finishAtClose();
    check(sameAnswer(whole, pieces));
    check(whole.state() != State::NeedMore && !whole.keepAlive());
    checkAnswer(whole);
    return 0;
}
