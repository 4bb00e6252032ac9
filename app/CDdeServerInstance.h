// CDdeServerInstance: the DDE instance over the socket stand-in of a DDE server. There is
// no library to load, so the only way to fail is the system refusing the service's socket.
#pragma once

#include "app/IDdeInstance.h"

class IDdeServer;

class CDdeServerInstance final : public IDdeInstance {
public:
    explicit CDdeServerInstance(IDdeServer& server) : server_(server) {}
    EDdeInitResult Initialize(const std::string& service, IDdeHandler* handler) override;
    void Uninitialize() override;

private:
    IDdeServer& server_;
    bool up_ = false;
};
