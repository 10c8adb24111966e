// The ARQ server the transport benchmarks send to: each new peer gets a connection of the
// benchmark's own kind, kept until the benchmark closes them all.
#pragma once

#include <memory>
#include <vector>

#include "zorodero/net/arq/arq_server.h"

namespace zubo::bench {

template <typename Connection>
class arq_benchmark_server : public async::arq_server {
public:
    using arq_server::arq_server;
    void reset_connection() override {
        auto made = std::make_shared<Connection>(get_io_service(), 0);
        made_.push_back(made);
        set_pending(made);
    }
    // The loop's thread.
    void close_all() {
        for (const auto& each : made_) {
            each->close();
        }
    }

private:
    std::vector<std::shared_ptr<Connection>> made_;
};

}  // namespace zubo::bench
