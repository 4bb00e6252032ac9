// libFuzzer target for the DDE server's conversation state machine: any bytes, as frames in
// any order (a poke before the topic, a second connect, answer kinds from a client, frames cut
// short, oversize headers), go to a real server-side conversation over a socket pair, and what
// it answers and hands to the handler must be exactly what a plain model of the protocol says:
// the topic first (accepted, or refused when over 255 bytes), then each request and poke
// answered once and in order, poke data cut at its first NUL and at 100 bytes, replies over
// 255 bytes refused, and anything else ends the conversation without a further answer. The
// conversation must end by itself once the peer has sent everything.
//
// Built by tests/fuzz/CMakeLists.txt with clang and -DJINGLOR_FUZZ=ON.
#include "platform/posix/CDdeWire.h"
#include "platform/qt/CDdeServer.h"
#include "platform/qt/CDdeServerConnection.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

struct SCall {
    std::string kind, topic, item, data;
    bool operator==(const SCall&) const = default;
};

// Answers from the item alone, so the model can say what it answers: no data for an item
// starting with "n", else the item repeated, which passes 255 bytes for long items.
std::optional<std::string> ReplyTo(const std::string& item)
{
    if (!item.empty() && item[0] == 'n') return std::nullopt;
    std::string reply;
    for (std::size_t i = 0; i < item.size() % 3 + 1; ++i) reply += item;
    return reply;
}

bool AckOf(const std::string& data) { return data.empty() || data[0] != 'x'; }

class CModelHandler final : public IDdeHandler {
public:
    std::optional<std::string> OnRequest(const std::string& topic, const std::string& item) override
    {
        calls.push_back({"R", topic, item, {}});
        return ReplyTo(item);
    }
    bool OnPoke(const std::string& topic, const std::string& item, const std::string& data) override
    {
        calls.push_back({"P", topic, item, data});
        return AckOf(data);
    }
    std::vector<SCall> calls;
};

[[noreturn]] void Fail(const char* why)
{
    std::fprintf(stderr, "broken: %s\n", why);
    std::abort();
}

// What the server must answer, and hand over, for `stream`.
void Model(const std::string& stream, std::string& answers, std::vector<SCall>& calls)
{
    CDdeFrameReader reader;
    reader.Append(stream.data(), stream.size());
    bool connected = false;
    std::string topic;
    char kind = 0;
    std::string body;
    while (reader.Next(kind, body) == CDdeFrameReader::EResult::Frame) {
        if (!connected) {
            if (kind != CDdeWire::kConnect) return;
            if (body.size() > CDdeWire::kMaxNameBytes) {
                answers += CDdeWire::Frame(CDdeWire::kNak, {});
                continue;
            }
            connected = true;
            topic = body;
            answers += CDdeWire::Frame(CDdeWire::kAck, {});
            continue;
        }
        if (kind == CDdeWire::kRequest) {
            std::optional<std::string> reply;
            if (body.size() <= CDdeWire::kMaxNameBytes) {
                calls.push_back({"R", topic, body, {}});
                reply = ReplyTo(body);
            }
            if (!reply || reply->size() > CDdeServer::kReplyLimit)
                answers += CDdeWire::Frame(CDdeWire::kNak, {});
            else answers += CDdeWire::Frame(CDdeWire::kAck, *reply + std::string(1, '\0'));
            continue;
        }
        if (kind == CDdeWire::kPoke) {
            std::string item;
            std::string data;
            if (!CDdeWire::SplitPoke(body, item, data)) return;
            const std::size_t nul = data.find('\0');
            if (nul != std::string::npos) data.resize(nul);
            if (data.size() > CDdeServer::kPokeDataLimit) data.resize(CDdeServer::kPokeDataLimit);
            calls.push_back({"P", topic, item, data});
            answers += CDdeWire::Frame(AckOf(data) ? CDdeWire::kAck : CDdeWire::kNak, {});
            continue;
        }
        return;
    }
}

struct SWorld {
    int argc = 1;
    char name[8] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    CModelHandler handler;
    CDdeServer server;

    SWorld()
    {
        char dir[] = "/tmp/jinglor-fuzz-XXXXXX";
        if (!mkdtemp(dir)) Fail("no temporary folder");
        setenv("JINGLOR_DDE_DIR", (std::string(dir) + "/dde").c_str(), 1);
        if (!server.RegisterService("fuzz", &handler)) Fail("cannot serve");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SWorld* world = new SWorld;
    const std::string stream(reinterpret_cast<const char*>(data), size);
    std::string want;
    std::vector<SCall> wantCalls;
    Model(stream, want, wantCalls);

    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        Fail("socketpair");
    const int big = 1 << 20;
    setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof(big));
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof(big));
    std::size_t sent = 0;
    while (sent < stream.size()) {
        const ssize_t n = send(pair[1], stream.data() + sent, stream.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) Fail("the input does not fit the socket");
        sent += static_cast<std::size_t>(n);
    }
    shutdown(pair[1], SHUT_WR);

    world->handler.calls.clear();
    auto* conversation = new CDdeServerConnection(&world->server, pair[0]);
    conversation->Start();
    std::string got;
    bool closed = false;
    for (int turn = 0; turn < 100000 && !closed; ++turn) {
        char buf[65536];
        const ssize_t n = recv(pair[1], buf, sizeof(buf), 0);
        if (n > 0) {
            got.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            closed = true;
            break;
        }
        QCoreApplication::processEvents();
    }
    ::close(pair[1]);
    // Everything posted is taken now, as the program's event loop would: events left in the
    // queue would make every later call walk past them.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!closed) Fail("the conversation did not end");
    if (got != want) Fail("answers differ from the model");
    if (world->handler.calls != wantCalls) Fail("handler calls differ from the model");
    return 0;
}
