// CFakeDdeClient: records every transaction the core sends and answers from a script.
#pragma once

#include "platform/IDde.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class CFakeDdeClient final : public IDdeClient {
public:
    struct STransaction {
        std::string service, topic, item, data;
        bool operator==(const STransaction&) const = default;
    };

    std::vector<STransaction> pokes;              // every Poke, in order
    std::vector<STransaction> requests;           // every Request (data = the reply given)
    std::deque<EDdeStatus> statuses;              // scripted, one per transaction; then `byService`
    std::map<std::string, EDdeStatus> byService;  // status per service; else `fallback`
    EDdeStatus fallback = EDdeStatus::Ok;
    std::map<std::string, std::string> replies;  // request reply per topic

    EDdeStatus Poke(const std::string& service, const std::string& topic, const std::string& item,
                    const std::string& data) override
    {
        pokes.push_back({service, topic, item, data});
        return Next(service);
    }

    EDdeStatus Request(const std::string& service, const std::string& topic,
                       const std::string& item, std::string& reply) override
    {
        const EDdeStatus status = Next(service);
        if (status == EDdeStatus::Ok) {
            auto it = replies.find(topic);
            reply = it == replies.end() ? std::string() : it->second;
        }
        requests.push_back({service, topic, item, reply});
        return status;
    }

    // The data of every poke, in order.
    std::vector<std::string> PokedData() const
    {
        std::vector<std::string> d;
        for (const auto& p : pokes) d.push_back(p.data);
        return d;
    }

private:
    EDdeStatus Next(const std::string& service)
    {
        if (!statuses.empty()) {
            EDdeStatus s = statuses.front();
            statuses.pop_front();
            return s;
        }
        auto it = byService.find(service);
        return it == byService.end() ? fallback : it->second;
    }
};
