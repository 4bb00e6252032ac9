// The DDE conversation interfaces the core speaks: a server that hands every request and
// poke to one handler, a client that pokes or requests on a fresh conversation, and a
// conversation that stays open for many transactions.
#pragma once

#include <optional>
#include <string>

enum class EDdeStatus {
    Ok,        // acknowledged / answered
    NoServer,  // no server of that service name answered the connect
    Failed,    // connected, but the transaction failed, timed out or was refused
};

class IDdeHandler {
public:
    virtual ~IDdeHandler() = default;
    // A request; nullopt answers "no data".
    virtual std::optional<std::string> OnRequest(const std::string& topic,
                                                 const std::string& item) = 0;
    // A poke with its data (already cut at 100 bytes or the first NUL); true acknowledges.
    virtual bool OnPoke(const std::string& topic, const std::string& item,
                        const std::string& data) = 0;
};

class IDdeServer {
public:
    virtual ~IDdeServer() = default;
    // Starts serving `service` (any topic); false when the name cannot be registered.
    virtual bool RegisterService(const std::string& service, IDdeHandler* handler) = 0;
    virtual void UnregisterService() = 0;
};

class IDdeClient {
public:
    virtual ~IDdeClient() = default;
    // Connects to `service` on `topic`, pokes `data` plus one NUL under `item`, waits at most
    // 500 ms for the acknowledgement, disconnects.
    virtual EDdeStatus Poke(const std::string& service, const std::string& topic,
                            const std::string& item, const std::string& data) = 0;
    // Connects, requests `item` on `topic`, disconnects. `reply` without the closing NUL.
    virtual EDdeStatus Request(const std::string& service, const std::string& topic,
                               const std::string& item, std::string& reply) = 0;
};

// One open conversation: connect once with a topic, then any number of requests and pokes,
// each answered (or timed out) before the next is sent.
class IDdeConversation {
public:
    virtual ~IDdeConversation() = default;
    // Connects to `service` on `topic` and waits for the server to accept the topic.
    virtual EDdeStatus Connect(const std::string& service, const std::string& topic) = 0;
    // `reply` without the closing NUL; Failed when the server answered no data.
    virtual EDdeStatus Request(const std::string& item, std::string& reply) = 0;
    // Pokes `data` plus one NUL; Ok when acknowledged.
    virtual EDdeStatus Poke(const std::string& item, const std::string& data) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
};
