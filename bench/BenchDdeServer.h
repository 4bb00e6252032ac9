// CBenchDdeServer: a bare DDE server for benchmarks, on a thread with its own event loop (as
// the program's UI thread runs its server), acknowledging every poke and answering every
// request with one text.
#pragma once

#include "platform/qt/CDdeServer.h"

#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <string>
#include <thread>

class CBenchDdeServer {
public:
    CBenchDdeServer(const std::string& service, const std::string& reply)
    {
        std::atomic<bool> ready{false};
        thread_ = QThread::create([&, service, reply] {
            CAnswer handler(reply);
            CDdeServer server;
            ok_ = server.RegisterService(service, &handler);
            ready = true;
            if (!ok_) return;
            QEventLoop loop;
            loop.exec();
        });
        thread_->start();
        while (!ready) std::this_thread::yield();
    }
    ~CBenchDdeServer()
    {
        thread_->quit();
        thread_->wait();
        delete thread_;
    }
    CBenchDdeServer(const CBenchDdeServer&) = delete;
    CBenchDdeServer& operator=(const CBenchDdeServer&) = delete;
    bool Ok() const { return ok_; }

private:
    class CAnswer final : public IDdeHandler {
    public:
        explicit CAnswer(std::string reply) : reply_(std::move(reply)) {}
        std::optional<std::string> OnRequest(const std::string&, const std::string&) override
        {
            return reply_;
        }
        bool OnPoke(const std::string&, const std::string&, const std::string&) override
        {
            return true;
        }

    private:
        std::string reply_;
    };

    QThread* thread_ = nullptr;
    bool ok_ = false;
};
