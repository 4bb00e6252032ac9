// libFuzzer target for the playlist reader: any bytes, read as a ".jgm" file or a 6.x text
// playlist, must neither crash nor allocate what the file claims, and a list that loads
// must save and load back to the same bytes.
//
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     tests/fuzz/fuzz_jgm.cpp library/*.cpp player/CJinglorSettings.cpp
#include "fakes/CFakePrompter.h"
#include "fakes/CMemoryFileSystem.h"
#include "library/CArchive.h"
#include "library/CPlayList.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CMemoryFileSystem fs;
    CFakePrompter prompter;
    fs.AddFile("/f/in.jgm", bytes);
    CPlayList list(SPlatform{&fs, &prompter});
    std::string path = "/f/in.jgm";
    if (!list.Load(path, true)) {
        if (list.GetCount() != 0 || list.GetTitle() != "Untitled") std::abort();
        return 0;
    }
    // What loaded is sorted and round-trips byte for byte.
    for (int i = 1; i < list.GetCount(); ++i) {
        if (CompareFileNames(list.GetFilenameAt(i - 1), list.GetFilenameAt(i)) >= 0) std::abort();
    }
    CArchive out;
    list.Serialize(out);
    CPlayList back;
    CArchive in(out.Bytes());
    if (!back.Serialize(in) || !back.IsLoaded()) std::abort();
    CArchive again;
    back.Serialize(again);
    if (again.Bytes() != out.Bytes()) std::abort();
    return 0;
}
