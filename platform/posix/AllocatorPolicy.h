// How the program asks the C library's allocator to treat its memory.
#pragma once

// Keeps every large block (128 KiB and up) in a mapping of its own, so that its pages go
// back to the system as soon as it is freed. Call once, first thing in main. Where the C
// library offers no such setting this does nothing.
void KeepLargeBlocksReturnable();
