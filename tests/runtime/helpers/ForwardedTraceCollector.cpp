// Run by runtime's TraceForwardingTest in a network of its own, where
// 127.0.0.1:10001, the collector's fixed port, is this process's to bind.
// Binds the collector there, has a trace controller of its own write each
// message as an item of the given identity, and prints every text the
// collector receives, each ended by a NUL. Exits 1 with a line on standard
// error when a text does not arrive within 5 s, when one arrives after the
// writer stopped, or when the writer's socket outlives it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zmq.h>

#include "runtime/LogsControl.h"
#include "runtime/ThreadLogData.h"
#include "runtime/ZBase.h"
#include "runtime/ZContext.h"
#include "runtime/ZPushService.h"

namespace {

using QXUTIL::ZEROMQ::ZContext;

int Failed(const std::string& why) {
    std::fprintf(stderr, "forwarded_trace_collector: %s\n", why.c_str());
    return 1;
}

int Collect(const ThreadLogData& pattern, const std::vector<std::string>& messages) {
    const std::string endpoint = LogsControl::ForwardEndpoint();
    const int openBefore = ZContext::OpenSocketCount.load();
    QXUTIL::ZEROMQ::ZBase collector;
    if (collector.Bind(endpoint, ZMQ_PULL) != 0) {
        return Failed("cannot bind " + endpoint + ": " + collector.LastErrorText());
    }
    {
        LogsControl control;
        for (const std::string& message : messages) {
            ThreadLogData item = pattern;
            item.message = message;
            control.Queue().PushBack(item);
        }
        for (std::size_t i = 0; i < messages.size(); ++i) {
            const std::string text = collector.ReceiveString(5000);
            if (text.empty()) {
                return Failed("text " + std::to_string(i) + " did not arrive");
            }
            std::fwrite(text.c_str(), 1, text.size() + 1, stdout);
        }
        control.Stop();
        if (QXUTIL::ZEROMQ::ZPushService::Sockets.count(endpoint) != 0 ||
            ZContext::OpenSocketCount.load() != openBefore + 1) {
            return Failed("the writer's socket outlived the writer");
        }
    }
    if (!collector.ReceiveString(200).empty()) {
        return Failed("a text arrived after the writer stopped");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        return Failed(
            "usage: forwarded_trace_collector IDENTITY THREAD PROCESS TIME LEVEL MESSAGE...");
    }
    const ThreadLogData pattern(static_cast<std::uint32_t>(std::stoul(argv[1])),
                                static_cast<std::uint32_t>(std::stoul(argv[2])),
                                static_cast<std::uint32_t>(std::stoul(argv[3])), argv[4],
                                std::stoi(argv[5]), "");
    ZContext::Context = zmq_ctx_new();
    const int status = Collect(pattern, std::vector<std::string>(argv + 6, argv + argc));
    zmq_ctx_term(ZContext::Context.exchange(nullptr));
    return status;
}
