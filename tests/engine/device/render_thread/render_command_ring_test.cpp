/*
 * Checks a ring of render commands on a single thread that plays both producer and consumer.
 * Marker commands are placed into the ring, Drain runs them in order, and each one records its
 * name and its offset from the ring's start, so a run can be compared with an expected list. A
 * test must drain before it asks for more room than is left, because no second thread frees space
 * while the placing call waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/render_thread/render_command_ring.h"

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
        // The reported size is the unrounded one: a Marker<40> answers 40 although the ring moves
        // on by 48.
        return sizeof(*this);
    }
    const char* GetName() const override { return "Marker"; }

private:
    std::vector<Executed>* executed;
    const RenderCommandRing* ring;
    // The vtable pointer and two data pointers take 24 bytes in a 64-bit build, so Marker<48> gets
    // 24 bytes of padding and measures 48. Bytes has to be above 24.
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
        // The name is read while the command is still pending, since running it moves the read
        // position past it.
        const std::string name = reinterpret_cast<FRenderCommand*>(next)->GetName();
        if (name == "FSkipRenderCommand") {
            executed.push_back({name, next - ring.Begin()});
        }
        // A failed assertion leaves Drain only; the calling test carries on.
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
    // In the 160-byte ring three commands fill bytes 0 to 143. The fourth finds a tail of 16, so a
    // skip goes to 144 and the command to 0, and the last one follows at 48.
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
    // 1000 becomes 1008, which is 63 times 16, and the 40-byte command below takes 48 for the same
    // reason.
    EXPECT_EQ(ring.End() - ring.Begin(), 1008);
    std::vector<Executed> executed;
    PlaceRenderCommand<Marker<40>>(ring, &executed, &ring);
    EXPECT_EQ(ring.WritePosition() - ring.Begin(), 48);
    Drain(ring, executed);
    EXPECT_EQ(ring.ReadPosition() - ring.Begin(), 48);
}

TEST(RenderCommandRing, ACommitIntoADrainedRingWakesTheConsumer) {
    RenderCommandRing ring(256);
    std::vector<Executed> executed;
    PlaceRenderCommand<Marker<32>>(ring, &executed, &ring);
    // A result of 0 reports the wake-up and uses it up, which is why the next wait gives 1
    // although two commands are still in the ring.
    EXPECT_EQ(ring.WaitForData(0), 0);
    // Not drained: the consumer is busy and needs no wake-up.
    PlaceRenderCommand<Marker<32>>(ring, &executed, &ring);
    EXPECT_EQ(ring.WaitForData(0), 1);
    Drain(ring, executed);
    PlaceRenderCommand<Marker<32>>(ring, &executed, &ring);
    EXPECT_EQ(ring.WaitForData(0), 0);
}

TEST(RenderCommandRing, ACommitCountsOnce) {
    RenderCommandRing ring(256);
    RenderCommandReservation reservation = AllocRenderCommand(ring, 16);
    // The command has to be built before the commit, which hands its bytes to the consumer.
    new (reservation.start) FSkipRenderCommand(16);
    CommitRenderCommand(reservation);
    EXPECT_EQ(ring.WaitForData(0), 0);
    uint8_t* written = ring.WritePosition();
    // The first commit uses up the reservation, so a repeat moves nothing, and neither does
    // committing a default-built one below.
    CommitRenderCommand(reservation);
    EXPECT_EQ(ring.WritePosition(), written);
    EXPECT_EQ(ring.WaitForData(0), 1);
    RenderCommandReservation empty;
    CommitRenderCommand(empty);
    EXPECT_EQ(ring.WritePosition(), written);
}

}  // namespace
}  // namespace zubo::device
