// CPosixFileSystem: written with the foundation's file-system view.
#include "platform/posix/CPosixFileSystem.h"
