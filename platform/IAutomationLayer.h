// IAutomationLayer: the object-automation layer as start-up sees it: the class factory of
// the automation object "Jinglor.Application" and the entries that let the system start us.
#pragma once

class IAutomationLayer {
public:
    virtual ~IAutomationLayer() = default;
    // False when the layer cannot be brought up at all; the program then ends.
    virtual bool Initialize() = 0;
    // Started by the automation system: make the class factory known to it.
    virtual void RegisterClassFactories() = 0;
    // Started normally: (re)write the entries that name the class factory.
    virtual void UpdateRegistry() = 0;
    // True while an automation client holds an object: the process must stay alive.
    virtual bool HasClients() const = 0;
};
