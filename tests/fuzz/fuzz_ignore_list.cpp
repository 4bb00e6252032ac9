// libFuzzer target for the Auto-Request ignore list "jgreqign.lst", a file other programs
// and old versions may have written. Any bytes must neither crash nor hang, and the list read
// from them keeps its promises: every name lower case, of a recognised kind and on one line,
// sorted in the playlist order with no two equal, found again by Contains (in any case), and
// what is saved reads back to the same list.
//
// Built by tests/fuzz/CMakeLists.txt with clang and -DJINGLOR_FUZZ=ON.
#include "fakes/CFakePrompter.h"
#include "fakes/CMemoryFileSystem.h"
#include "library/MediaKinds.h"
#include "player/CIgnoreList.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail() { std::abort(); }

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CMemoryFileSystem fs;
    CFakePrompter prompter;
    SPlatform platform{&fs, &prompter};
    fs.AddFolder("/prog/");
    fs.AddFile("/prog/jgreqign.lst", bytes);

    CIgnoreList list(platform);
    list.SetPath("/prog/jgreqign.lst");
    list.Add("kept.mid");
    list.Load();
    const std::vector<std::string> names = list.GetNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name != ToLowerAscii(name) || GetFileType(name) == NO_KIND) Fail();
        if (name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) Fail();
        if (i > 0 && CompareFileNames(names[i - 1], name) >= 0) Fail();
        if (!list.Contains(name) || !list.Contains(Upper(name))) Fail();
    }
    // Every acceptable line of the file is on the list.
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (GetFileType(ToLowerAscii(line)) != NO_KIND &&
            line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos &&
            !list.Contains(line))
            Fail();
        start = end + 1;
    }

    if (!list.Save()) Fail();
    CIgnoreList again(platform);
    again.SetPath("/prog/jgreqign.lst");
    again.Load();
    if (again.GetNames() != names) Fail();
    return 0;
}
