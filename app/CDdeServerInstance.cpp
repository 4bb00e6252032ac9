// CDdeServerInstance: the DDE instance over the socket stand-in.
#include "app/CDdeServerInstance.h"

#include "platform/IDde.h"

// Registers one service name and its handler with the DDE server, remembers whether that
// succeeded, and turns a result code into text, empty for success.
const char* DdeInitFailureText(EDdeInitResult result)
{
    switch (result) {
    case EDdeInitResult::Ok: return "";
    case EDdeInitResult::DllUsage: return "Failed to initialize DDE!  DLL Usage Problem.";
    case EDdeInitResult::InvalidParameter:
        return "Failed to initialize DDE!  DdeInitialize() received an invalid parameter.";
    case EDdeInitResult::SysError: return "Failed to initialize DDE!  System Error.";
    }
    return "";
}

EDdeInitResult CDdeServerInstance::Initialize(const std::string& service, IDdeHandler* handler)
{
    up_ = server_.RegisterService(service, handler);
    return up_ ? EDdeInitResult::Ok : EDdeInitResult::SysError;
}

void CDdeServerInstance::Uninitialize()
{
    // After a failed Initialize or an earlier Uninitialize there is nothing to withdraw, so the
    // server is not called.
    if (up_) server_.UnregisterService();
    up_ = false;
}
