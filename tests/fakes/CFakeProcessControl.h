// CFakeProcessControl, CFakePlayerQuery: player processes and player reports, scripted.
#pragma once

#include "platform/IProcessControl.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

class CFakeProcessControl final : public IProcessControl {
public:
    struct SLaunch {
        std::string program;
        std::string file;
    };

    std::vector<SLaunch> launches;      // every Launch, in order
    std::vector<long> closeRequests;    // pid of every RequestClose
    std::vector<std::string> detached;  // every StartDetached
    long nextPid = 4200;                // pid of the next successful launch (then + 1)
    long failWithCode = 0;              // non-zero: the next launches fail with this code
    int windowsPerPlayer = 1;           // what RequestClose reports
    std::set<long> ended;               // pids whose process has ended
    int endAlls = 0;                    // every EndAll

    long Launch(const std::string& program, const std::string& file, long& errorCode) override
    {
        launches.push_back({program, file});
        if (failWithCode != 0) {
            errorCode = failWithCode;
            return -1;
        }
        return nextPid++;
    }

    int RequestClose(long pid) override
    {
        closeRequests.push_back(pid);
        return windowsPerPlayer;
    }

    bool HasEnded(long pid) override { return ended.count(pid) != 0; }
    void EndAll() override { ++endAlls; }

    bool StartDetached(const std::string& program) override
    {
        detached.push_back(program);
        return true;
    }
};

class CFakePlayerQuery final : public IPlayerQuery {
public:
    struct SAnswer {
        bool answered = false;
        int lengthSeconds = 0;
        int positionMs = 0;
    };

    std::deque<SAnswer> answers;             // scripted; when empty, no player answers
    std::vector<long> askedPids;             // trackedPid of every Query
    std::map<std::string, int> fileLengths;  // FileLength's answers by path; else -1
    std::vector<std::string> lengthsRead;    // path of every FileLength

    bool Query(long trackedPid, int& lengthSeconds, int& positionMs) override
    {
        askedPids.push_back(trackedPid);
        if (answers.empty()) return false;
        SAnswer a = answers.front();
        answers.pop_front();
        if (!a.answered) return false;
        lengthSeconds = a.lengthSeconds;
        positionMs = a.positionMs;
        return true;
    }

    int FileLength(const std::string& path, int) override
    {
        lengthsRead.push_back(path);
        auto it = fileLengths.find(path);
        return it == fileLengths.end() ? -1 : it->second;
    }
};
