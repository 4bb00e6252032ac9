// IMainWindow: the main window as the application object drives it: created first, given
// the program directory, reached by the DDE server, then run modally for the whole run.
#pragma once

#include <string>

class IDdeHandler;
class CListingPrefetch;

class IMainWindow {
public:
    virtual ~IMainWindow() = default;
    virtual void SetProgramDirectory(const std::string& dir) = 0;
    // The Directory List as it began to be listed before the window was made, for the
    // start-up's locate pass, which finishes it. Null, or never called: the window lists it.
    virtual void SetStartupListing(CListingPrefetch* listing) { (void)listing; }
    // Every DDE request and poke of the service reaches the program through this.
    virtual IDdeHandler* DdeHandler() = 0;
    // Runs the window until the user exits; the whole working life of the program.
    virtual int RunModal() = 0;
};
