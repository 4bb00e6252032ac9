// SPlatform: the platform services a core object reaches the world through.
//
// Data objects (playlists, settings, the Queue) carry these two pointers and copy them with
// themselves, so a scratch copy can still read the disk and report its own failures. A null
// pointer means "no disk" or "no one to tell": operations fail quietly instead of crashing.
#pragma once

class IFileSystem;
class IPrompter;

struct SPlatform {
    IFileSystem* fs = nullptr;
    IPrompter* prompter = nullptr;
};
