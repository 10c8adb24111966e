#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/thread/render_command_ring.h"

namespace zubo::device {
namespace {

struct Executed {
    std::string name;
    ptrdiff_t offset;
    bool operator==(const Executed&) const = default;
};

// A command of Bytes bytes that writes its name and place into the list when it runs.
template <size_t Bytes>
class Marker final : public FRenderCommand {
public:
    Marker(std::vector<Executed>* executed, const RenderCommandRing* ring) : executed(executed), ring(ring) {}
    uint32_t Execute() override {
        executed->push_back({GetName(), reinterpret_cast<const uint8_t*>(this) - ring->Begin()});
        return sizeof(*this);
    }
    const char* GetName() const override { return "Marker"; }

private:
    std::vector<Executed>* executed;
    const RenderCommandRing* ring;
    uint8_t padding[Bytes - 24];
};

// Records the skip commands as well, by their place.
void Drain(RenderCommandRing& ring, std::vector<Executed>& executed) {
    for (;;) {
        size_t available = 0;
        uint8_t* next = ring.Peek(available);
        if (next == nullptr) {
            return;
        }
        const std::string name = reinterpret_cast<FRenderCommand*>(next)->GetName();
        if (name == "FSkipRenderCommand") {
            executed.push_back({name, next - ring.Begin()});
        }
        ASSERT_TRUE(ExecuteNextRenderCommand(ring).ran);
    }
}

TEST(RenderCommandRing, PlacesCommandsAroundTheEnd) {
    struct Case {
        const char* label;
        size_t ringSize;
        // Commands of 48 bytes placed, then drained, before the last one.
        int before;
        std::vector<Executed> expected;
    };
    const Case cases[] = {
        {"a command ending at the end needs no skip", 96, 2, {{"Marker", 0}, {"Marker", 48}, {"Marker", 0}}},
        {"a skip covers exactly the tail",
         128,
         2,
         {{"Marker", 0}, {"Marker", 48}, {"FSkipRenderCommand", 96}, {"Marker", 0}}},
        {"wrap after the first lap",
         160,
         4,
         {{"Marker", 0}, {"Marker", 48}, {"Marker", 96}, {"FSkipRenderCommand", 144}, {"Marker", 0}, {"Marker", 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RenderCommandRing ring(c.ringSize);
        std::vector<Executed> executed;
        for (int index = 0; index < c.before; ++index) {
            // The producer would wait for space it cannot get: drain before the ring fills.
            if (index > 0 && index % 2 == 0) {
                Drain(ring, executed);
            }
            PlaceRenderCommand<Marker<48>>(ring, &executed, &ring);
        }
        Drain(ring, executed);
        PlaceRenderCommand<Marker<48>>(ring, &executed, &ring);
        Drain(ring, executed);
        EXPECT_EQ(executed, c.expected);
        EXPECT_EQ(ring.ReadPosition(), ring.WritePosition());
    }
}

TEST(RenderCommandRing, SizesRoundUpToTheGranule) {
    RenderCommandRing ring(1000);
    EXPECT_EQ(ring.End() - ring.Begin(), 1008);
    std::vector<Executed> executed;
    PlaceRenderCommand<Marker<40>>(ring, &executed, &ring);
    EXPECT_EQ(ring.WritePosition() - ring.Begin(), 48);
    Drain(ring, executed);
    EXPECT_EQ(ring.ReadPosition() - ring.Begin(), 48);
}

TEST(RenderCommandRing, OnlyASleepingConsumerIsSignalled) {
    RenderCommandRing ring(256);
    std::vector<Executed> executed;
    // With a command waiting the consumer does not sleep, and commits while it is busy leave no signal.
    PlaceRenderCommand<Marker<32>>(ring, &executed, &ring);
    EXPECT_EQ(ring.WaitForData(0), 1);
    Drain(ring, executed);
    EXPECT_EQ(ring.WaitForData(0), 1) << "nothing was signalled";

    // A consumer asleep on the empty ring wakes at the next commit, never at its time-out; one that
    // had not gone to sleep yet finds the command instead.
    const auto start = std::chrono::steady_clock::now();
    std::thread consumer([&ring] { ring.WaitForData(60000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PlaceRenderCommand<Marker<32>>(ring, &executed, &ring);
    consumer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    Drain(ring, executed);
}

TEST(RenderCommandRing, ACommitCountsOnce) {
    RenderCommandRing ring(256);
    RenderCommandReservation reservation = AllocRenderCommand(ring, 16);
    new (reservation.start) FSkipRenderCommand(16);
    CommitRenderCommand(reservation);
    uint8_t* written = ring.WritePosition();
    CommitRenderCommand(reservation);
    EXPECT_EQ(ring.WritePosition(), written);
    RenderCommandReservation empty;
    CommitRenderCommand(empty);
    EXPECT_EQ(ring.WritePosition(), written);
}

// A command of Bytes bytes carrying its sequence number and a fill made from it; the consumer checks both.
struct Received {
    uint32_t next = 0;
    uint32_t wrong = 0;
};

template <size_t Bytes>
class Numbered final : public FRenderCommand {
public:
    Numbered(Received* received, uint32_t sequence) : received(received), sequence(sequence) {
        std::memset(fill, static_cast<int>(sequence & 0xff), sizeof fill);
    }
    uint32_t Execute() override {
        bool intact = sequence == received->next++;
        for (uint8_t byte : fill) {
            intact = intact && byte == static_cast<uint8_t>(sequence);
        }
        received->wrong += intact ? 0 : 1;
        return sizeof(*this);
    }
    const char* GetName() const override { return "Numbered"; }

private:
    Received* received;
    uint32_t sequence;
    uint8_t fill[Bytes - 24];
};

TEST(RenderCommandRing, RandomSizesArriveWholeAndInOrderWhileBothSidesRun) {
    // A small ring wraps every few commands, so each side keeps running out of what it last saw of the other.
    RenderCommandRing ring(512);
    Received received;
    constexpr uint32_t kCommands = 200000;
    std::atomic<bool> producing{true};
    std::thread consumer([&] {
        while (producing.load(std::memory_order_acquire) || ring.ReadPosition() != ring.WritePosition()) {
            if (!ExecuteNextRenderCommand(ring).ran) {
                std::this_thread::yield();
            }
        }
    });
    std::mt19937 random(70);
    for (uint32_t sequence = 0; sequence < kCommands; ++sequence) {
        switch (random() % 5) {
            case 0:
                PlaceRenderCommand<Numbered<32>>(ring, &received, sequence);
                break;
            case 1:
                PlaceRenderCommand<Numbered<48>>(ring, &received, sequence);
                break;
            case 2:
                PlaceRenderCommand<Numbered<80>>(ring, &received, sequence);
                break;
            case 3:
                PlaceRenderCommand<Numbered<128>>(ring, &received, sequence);
                break;
            default:
                PlaceRenderCommand<Numbered<208>>(ring, &received, sequence);
                break;
        }
    }
    producing.store(false, std::memory_order_release);
    consumer.join();
    EXPECT_EQ(received.next, kCommands);
    EXPECT_EQ(received.wrong, 0u);
}

}  // namespace
}  // namespace zubo::device
