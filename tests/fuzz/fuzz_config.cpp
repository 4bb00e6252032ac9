// libFuzzer target for the text files other programs and users may hand us: "Jinglor.ini"
// and ".cue" queues. Any bytes must neither crash nor hang, what is saved must read back to
// itself, and a loaded Queue holds only names the playlist has.
#include "fakes/CFakePrompter.h"
#include "fakes/CMemoryFileSystem.h"
#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "player/CConfigFile.h"
#include "player/CJinglorSettings.h"
#include "player/IConfigOwner.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class COwner final : public IConfigOwner {
public:
    bool LoadPlayList(std::string&) override { return false; }
    void RunLoadPlayListCommand() override {}
    int GetViewTitles() const override { return viewTitles_; }
    void SetViewTitles(int v) override { viewTitles_ = v; }
    int GetViewType() const override { return viewType_; }
    void SetViewType(int v) override { viewType_ = v; }
    void SetCycleQueueButton(int) override {}
    CPlayListFilter& GetFilter() override { return filter_; }

private:
    int viewTitles_ = 0;
    int viewType_ = 1;
    CPlayListFilter filter_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // What is written reads back to itself once it has been through one save: the first save
    // may still tidy the input (line breaks dropped from values, the Directory List sorted).
    auto cycle = [](const std::string& text) {
        CJinglorSettings settings;
        COwner owner;
        CConfigFile::Read(text, settings, owner);
        return CConfigFile::Format(settings, owner);
    };
    CConfigFile::ReadSplashSwitchText(bytes);
    const std::string once = cycle(cycle(bytes));
    if (cycle(once) != once) std::abort();

    CMemoryFileSystem fs;
    CFakePrompter prompter;
    SPlatform platform{&fs, &prompter};
    fs.AddFile("/q/in.cue", bytes);
    CPlayList playlist(platform);
    playlist.Add(CSongFile("a.mid", "", "", -1));
    CQueueList queue(platform);
    if (!queue.LoadCue("/q/in.cue", playlist)) std::abort();
    for (int i = 0; i < queue.GetCount(); ++i)
        if (playlist.IndexOf(queue.GetAt(i)) < 0) std::abort();
    return 0;
}
