// How the program asks the C library's allocator to treat its memory.
#pragma once

// Keeps every large block (128 KiB and up) in a mapping of its own, so that its pages go
// back to the system as soon as it is freed. Call once, first thing in main. Where the C
// library offers no such setting this does nothing.
void KeepLargeBlocksReturnable();

// Gives the pages of memory freed inside the heap back to the system. The small blocks of a
// big operation's short-lived arrays (a folder's listing of a million names) are freed
// below the records that outlive them, so the heap cannot shrink from its top: without
// this their pages stay resident. Costs a walk of the heap; call it after such work, not in
// a loop. Where the C library offers no such call this does nothing.
void ReturnFreeMemory();
