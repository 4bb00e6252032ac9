// libFuzzer target for the program's DDE service as other users reach it: a run of requests
// and pokes, each with data as the server hands it over (cut at the first NUL and at 100
// bytes), into the topic tables and the mIRC bridge (TakeWord, counts, SetOption, the info
// line of a suggestion, MircSafe, the command batch), with the scheduler ticking between.
//
// The oracle, over every command line sent to mIRC and every line of the command batch:
// - no line holds a line break or NUL, and none holds mIRC's command separator (a "|" with a
//   blank or the line's end on either side);
// - in a line that mIRC evaluates ("//..."), every "$" and "%" belongs to the program's own
//   identifiers, never to other users' text;
// - a message, notice or CTCP reply goes to exactly the nickname the poke named.
// Plus the text helpers on their own: MircSafe keeps its promises for any text, TakeWord
// splits without losing a byte, and "queueRepeat" never queues more than its bound.
//
// Built by tests/fuzz/CMakeLists.txt with clang and -DJINGLOR_FUZZ=ON.
#include "app/CDdeTopics.h"
#include "mirc/BridgeFixture.h"
#include "mirc/DdeText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kTopics[] = {
    "jinglor",
    "stop",
    "UpdateOptions",
    "SetServiceName",
    "CTCPSound",
    "queue",
    "queueRepeat",
    "queueDone",
    "ClearQueue",
    "Suggestion",
    "UserInfoReq",
    "SetOption",
    "SetDirIncoming",
    // requests
    "reqInfoColor",
    "reqInfo",
    "reqInfoJGL",
    "getPath",
    "nextinqueue",
    "currentfile",
    "activity",
    "PlayerState",
    "version",
    "QueueSize",
    "foo",
};
constexpr std::size_t kPokeTopics = 13;

// Says which promise broke, and on which line (escaped), before the fuzzer records the input.
[[noreturn]] void Fail(const char* why = "", const std::string& line = std::string())
{
    std::string shown;
    for (unsigned char c : line) {
        char buf[8];
        if (c < 32 || c >= 127) std::snprintf(buf, sizeof(buf), "\\x%02X", c);
        else std::snprintf(buf, sizeof(buf), "%c", c);
        shown += buf;
    }
    std::fprintf(stderr, "broken: %s: [%s]\n", why, shown.c_str());
    std::abort();
}

// " | ", a "|" at either end next to a blank, or a line that is only "|".
bool HasSeparator(const std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '|') continue;
        const bool blankBefore = i == 0 || line[i - 1] == ' ';
        const bool blankAfter = i + 1 == line.size() || line[i + 1] == ' ';
        if (blankBefore && blankAfter) return true;
    }
    return false;
}

// What is left of an evaluated line once the program's own identifiers are taken out.
std::string WithoutOwnIdentifiers(std::string line)
{
    static const char* const kOwn[] = {"% $+ jg_queuetemp %jg_queuetemp $+ ",
                                       "$chr(36)",
                                       "$chr(37)",
                                       "$chr(124)",
                                       "$+ ",
                                       "$me ",
                                       "$jg_allchan "};
    for (const char* token : kOwn) {
        const std::string t = token;
        for (std::size_t p = line.find(t); p != std::string::npos; p = line.find(t, p))
            line.erase(p, t.size());
    }
    return line;
}

void CheckLine(const std::string& line, const std::string& nick)
{
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) Fail("line break", line);
    if (HasSeparator(line)) Fail("command separator", line);
    if (line.compare(0, 2, "//") == 0 &&
        WithoutOwnIdentifiers(line).find_first_of("$%") != std::string::npos)
        Fail("identifier from outside", line);
    for (const char* command : {"/.msg ", "/.notice ", "/.ctcpreply "}) {
        const std::string c = command;
        if (line.compare(0, c.size(), c) != 0) continue;
        const std::string target = line.substr(c.size(), line.find(' ', c.size()) - c.size());
        if (target != MircSafe(nick, false)) Fail("another target", line);
        // The auto-request names the same user once more, as "!nick".
        if (c == "/.msg " && line.find(" !" + target + " ") != c.size() + target.size())
            Fail("another target", line);
    }
}

void CheckBatch(const std::string& batch, const std::string& nick)
{
    std::size_t start = 0;
    while (start <= batch.size()) {
        const std::size_t end = batch.find("\r\n", start);
        CheckLine(batch.substr(start, end == std::string::npos ? std::string::npos : end - start),
                  nick);
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

void CheckTextHelpers(const std::string& text)
{
    const std::string plain = MircSafe(text, false);
    if (plain.find_first_of(std::string("\r\n\0", 3)) != std::string::npos || HasSeparator(plain))
        Fail();
    const std::string evaluated = MircSafe(text, true);
    if (evaluated.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) Fail();
    if (WithoutOwnIdentifiers(evaluated + " ").find_first_of("$%|") != std::string::npos) Fail();
    std::string rest = text;
    const std::string word = TakeWord(rest);
    if (word.find(' ') != std::string::npos) Fail();
    if (!(word == text || word + " " + rest == text)) Fail();
    (void)LeadingInt(text);
}

struct SService : BridgeFixture {
    CDdeTopics topics{bridge};
    std::size_t announced = 0;
    std::size_t warned = 0;

    SService()
    {
        settings.Play[0] = settings.Play[1] = 1;
        settings.Broadcast[0] = settings.Broadcast[1] = 1;
        settings.AutoRequest[0] = settings.AutoRequest[1] = 1;
        settings.LocalDisplay = 1;
        settings.DirIncoming = "/incoming/";
        settings.TargetWindow = "#music";
        AddSong("a.mid", "Title $me", "desc %x | y", 90);
        AddSong("my song.mid", "", "", -1);
        AddSong("tune.mod", "T|", "|d", -1);
        AddSong("b.mid", "B", "", 10);
        fs.AddFile("/incoming/have.mid", "x");
        ignore.Add("ignored.mid");
    }

    // The main window hands the scheduler's announcements to the bridge.
    void Relay(std::int64_t now)
    {
        for (; announced < view.announced.size(); ++announced)
            bridge.AnnounceSong(view.announced[announced].first, view.announced[announced].second);
        for (; warned < view.warnedNoLength.size(); ++warned)
            bridge.WarnNoLength(view.warnedNoLength[warned], nullptr);
        (void)now;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SService s;
    std::size_t at = 0;
    std::int64_t now = 1000;
    // A few transactions are enough to reach every state; a longer run only costs time.
    for (int record = 0; record < 16 && at + 2 <= size; ++record) {
        const std::size_t pick = data[at] % (sizeof(kTopics) / sizeof(kTopics[0]));
        const bool tick = (data[at] & 0x80) != 0;
        const std::size_t n = std::min<std::size_t>(data[at + 1], size - at - 2);
        std::string text(reinterpret_cast<const char*>(data + at + 2), n);
        at += 2 + n;
        CheckTextHelpers(text);
        // As the server hands poke data over.
        const std::size_t nul = text.find('\0');
        if (nul != std::string::npos) text.resize(nul);
        if (text.size() > 100) text.resize(100);

        // The nickname the poke names, for the oracle: the second word where there is one.
        std::string nick;
        const std::string topic = kTopics[pick];
        if (topic == "CTCPSound" || topic == "Suggestion" || topic == "UserInfoReq") {
            std::string rest = text;
            TakeWord(rest);
            nick = TakeWord(rest);
        }
        const std::size_t sentBefore = s.dde.pokes.size();
        const int queuedBefore = s.queue.GetCount();
        if (pick < kPokeTopics) {
            if (!s.topics.OnPoke(topic, "x", text)) Fail();
        } else {
            (void)s.topics.OnRequest(topic, text);
        }
        if (topic == "queueRepeat" &&
            s.queue.GetCount() - queuedBefore > CMircBridge::kMaxQueueRepeat)
            Fail();
        if (tick) {
            s.clock.Advance(31000);
            for (int i = 0; i < 12; ++i) s.scheduler.OnTick();
            s.bridge.OnSoundTimer();
            now += 31;
        }
        s.Relay(now);
        for (std::size_t i = sentBefore; i < s.dde.pokes.size(); ++i)
            CheckLine(s.dde.pokes[i].data, nick);
        CheckBatch(s.Batch() == "<none>" ? std::string() : s.Batch(), nick);
    }
    return 0;
}
