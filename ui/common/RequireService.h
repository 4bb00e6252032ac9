// RequireService: a service the program's start hands down to a window or dialog.
//
// The program builds its real services once, in main(), and tests hand down stand-ins;
// a window never makes a real one of its own. A missing one is a fault of the program, so
// it stops here, by name, rather than touching the real system from a test.
#pragma once

#include <QtGlobal>

template <class T> T& RequireService(T* service, const char* what)
{
    if (service == nullptr) qFatal("%s was not handed down", what);
    return *service;
}
