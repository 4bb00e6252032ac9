// The DDE conversation interfaces the core speaks: a server that hands every request and
// poke to one handler, and a client that pokes or requests on a fresh conversation.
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
    virtual std::optional<std::string> OnRequest(const std::string& topic, const std::string& item) = 0;
    // A poke with its data (already cut at 100 bytes or the first NUL); true acknowledges.
    virtual bool OnPoke(const std::string& topic, const std::string& item, const std::string& data) = 0;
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
