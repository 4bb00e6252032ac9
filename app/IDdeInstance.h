// IDdeInstance: the process's DDE instance as start-up brings it up and shuts it down.
#pragma once

#include <string>

class IDdeHandler;

// How initialising the DDE library can fail; each has its own message.
enum class EDdeInitResult { Ok, DllUsage, InvalidParameter, SysError };

class IDdeInstance {
public:
    virtual ~IDdeInstance() = default;
    // Initialises the library and announces `service`, whose transactions go to `handler`.
    virtual EDdeInitResult Initialize(const std::string& service, IDdeHandler* handler) = 0;
    // Withdraws the service name and ends the instance; harmless when never initialised.
    virtual void Uninitialize() = 0;
};

// The message shown when initialising fails; empty for Ok.
const char* DdeInitFailureText(EDdeInitResult result);
