// Keeps the core library non-empty before any subsystem is built.
#include "app/Version.h"
