/*
 * Pins down how EventQueue numbers, runs, retires, removes, finds and dumps events. TestEvent
 * writes its release, run and destruction into a journal shared with the fixture, and many tests
 * compare that journal with an exact expected order. Posting hands the event to the queue, which
 * destroys it once it has run for the last time or been removed, so a test may follow its plain
 * pointer only while the event is still registered or running. An action set on an event lets a
 * test call back into the queue in the middle of ProcessEvents.
 */
#include "engine/game/event_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/recording_log.h"
#include "engine/game/async_event.h"
#include "engine/game/event_base.h"
#include "engine/game/i_event_query.h"
#include "engine/utils/log_front.h"
#include "engine/utils/tiny_xml_doc.h"

namespace zubo::game {
namespace {

using common::IEvent;
using LevelledText = zubo::testing::RecordingLog::LevelledText;
using zubo::testing::EngineWideLog;

using Journal = std::vector<std::string>;

// An event whose answers the test sets and whose moments go into a shared journal.
class TestEvent : public common::EventBase {
public:
    TestEvent(std::string tag, Journal* journal, bool ready = true, bool runOnce = true)
        : tag(std::move(tag)), journal(journal), ready(ready), runOnce(runOnce) {}
    // The entry in the journal is how a test learns of the destruction without touching the freed
    // event.
    ~TestEvent() override { journal->push_back(tag + " destroyed"); }

    const char* GetName() override { return name.c_str(); }
    bool IsReady() override { return ready; }
    // Brackets the action with "runs" and "returns", so anything the action causes shows up
    // between the two entries.
    void Execute() override {
        journal->push_back(tag + " runs");
        if (action)
            action();
        // Touching the object after the action shows it is still alive.
        ++runs;
        journal->push_back(tag + " returns");
    }
    bool IsRunOnce() override { return runOnce; }
    bool IsScript() override { return false; }
    // Compares addresses and never reads the object, so a test can use the address of any local as
    // owner. While owner is unset, a query for nullptr would match.
    bool IsFor(const void* object) override { return object == owner; }
    bool Matches(const void* key) override { return key == matchKey; }
    void OnRelease() override { journal->push_back(tag + " released"); }
    void GetDebugInfo(std::string& out) override { out = "info of " + tag; }

    std::string tag;
    Journal* journal;
    // Tests change this while the event is queued to decide in which frame it may run.
    bool ready;
    bool runOnce;
    std::string name = "TestEvent";
    const void* owner = nullptr;
    const void* matchKey = nullptr;
    std::function<void()> action;
    int runs = 0;
};

class EventQueueTest : public ::testing::Test {
protected:
    // The caller owns the result until it is posted.
    TestEvent* Make(const std::string& tag, bool ready = true, bool runOnce = true) {
        return new TestEvent(tag, &journal, ready, runOnce);
    }
    // The returned pointer is for looking and for setting answers; the queue owns the event from
    // here on.
    TestEvent* Post(const std::string& tag, bool ready = true, bool runOnce = true) {
        TestEvent* event = Make(tag, ready, runOnce);
        queue.PostEvent(event);
        return event;
    }
    // Matches the whole text, including the "[ERROR] " or "[WARNING] " prefix, and ignores the
    // separate level.
    bool Logged(const std::string& text) const {
        for (const auto& line : log.Lines()) {
            if (line.text == text)
                return true;
        }
        return false;
    }

    EngineWideLog log;
    // Declared before the queue, so it is destroyed after it. Events left in the queue still write
    // "released" and "destroyed" here while the queue goes down.
    Journal journal;
    EventQueue queue;
};

// Neither event is ready and no frame is run, so both stay registered. The second post of "a" logs
// an error and changes nothing: the id stays 1 and the count stays 2. Id 0 finds nothing, since it
// marks an event that is not registered.
TEST_F(EventQueueTest, PostGivesRisingIdsAndRefusesASecondRegistration) {
    TestEvent* a = Post("a", false);
    TestEvent* b = Post("b", false);
    EXPECT_EQ(a->GetId(), 1u);
    EXPECT_EQ(b->GetId(), 2u);
    queue.PostEvent(a);
    EXPECT_EQ(a->GetId(), 1u);
    EXPECT_EQ(queue.GetEventCount(), 2u);
    EXPECT_TRUE(Logged("[ERROR] Event has already been registered to Event Queue"));
    EXPECT_EQ(queue.GetEventById(2), b);
    EXPECT_EQ(queue.GetEventById(3), nullptr);
    EXPECT_EQ(queue.GetEventById(0), nullptr);
}

// The release comes before the run: a run-once event leaves the registered events first, then
// executes, and is destroyed last.
TEST_F(EventQueueTest, ReadyRunOnceEventRunsTheSameFrameAndIsDestroyedAfterItsRelease) {
    Post("a");
    queue.ProcessEvents();
    EXPECT_EQ(journal, (Journal{"a released", "a runs", "a returns", "a destroyed"}));
    EXPECT_EQ(queue.GetEventCount(), 0u);
}

// Two frames pass without a trace in the journal, not even a release, so an event that is not
// ready remains fully registered and keeps id 1.
TEST_F(EventQueueTest, RunOnceEventThatIsNotReadyWaitsForALaterFrame) {
    TestEvent* a = Post("a", false);
    queue.ProcessEvents();
    queue.ProcessEvents();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(queue.GetEventById(1), a);
    a->ready = true;
    queue.ProcessEvents();
    EXPECT_EQ(journal, (Journal{"a released", "a runs", "a returns", "a destroyed"}));
}

// The three frames are ready, not ready, ready, which makes two runs. Reading the event afterwards
// is valid because a repeating event is neither released nor destroyed by running.
TEST_F(EventQueueTest, RepeatingEventRunsEveryReadyFrameAndStays) {
    TestEvent* a = Post("a", true, false);
    queue.ProcessEvents();
    a->ready = false;
    queue.ProcessEvents();
    a->ready = true;
    queue.ProcessEvents();
    EXPECT_EQ(a->runs, 2);
    EXPECT_EQ(queue.GetEventById(1), a);
    EXPECT_FALSE(a->IsReleasing());
}

// Both run-once events are released before anything executes, and "b" is not released because it
// repeats. Execution follows the ids 1, 2, 3, while destruction starts with the last one retired,
// so "c" goes before "a".
TEST_F(EventQueueTest, RunsInIdOrderAndRetiresFromTheBack) {
    Post("a");
    Post("b", true, false);
    Post("c");
    queue.ProcessEvents();
    EXPECT_EQ(journal, (Journal{"a released", "c released", "a runs", "a returns", "b runs", "b returns", "c runs",
                                "c returns", "c destroyed", "a destroyed"}));
}

// The event posted by the action is ready at once, yet it is the one event left after the first
// frame. A queue that picked it up in the same frame would report a count of 0.
TEST_F(EventQueueTest, EventPostedDuringTheFrameWaitsForTheNextOne) {
    TestEvent* a = Post("a");
    a->action = [this] { Post("late"); };
    queue.ProcessEvents();
    EXPECT_EQ(queue.GetEventCount(), 1u);
    journal.clear();
    queue.ProcessEvents();
    EXPECT_EQ(journal, (Journal{"late released", "late runs", "late returns", "late destroyed"}));
}

// The killer is posted first, so it has the lower id and runs while the victim is still due in the
// same frame. The four cases cover both kinds of victim and both ways to remove it.
TEST_F(EventQueueTest, EventRemovedByAnotherEventsExecuteDoesNotRun) {
    struct Case {
        const char* name;
        bool victimRunOnce;
        bool byId;
    };
    for (const Case& c : {Case{"run-once by pointer", true, false}, Case{"run-once by id", true, true},
                          Case{"repeating by pointer", false, false}, Case{"repeating by id", false, true}}) {
        journal.clear();
        TestEvent* killer = Post("killer");
        TestEvent* victim = Post("victim", true, c.victimRunOnce);
        // Read before the frame, because removal sets the event's own id back to 0.
        uint32_t victimId = victim->GetId();
        killer->action = [&, victim, victimId] {
            if (c.byId)
                queue.RemoveEventById(victimId);
            else
                queue.RemoveEvent(victim);
        };
        queue.ProcessEvents();
        int destroyed = 0;
        for (const std::string& entry : journal) {
            EXPECT_NE(entry, "victim runs") << c.name;
            // Adds 1 for a matching entry and 0 otherwise, so a double destruction would give 2.
            destroyed += entry == "victim destroyed";
        }
        EXPECT_EQ(destroyed, 1) << c.name;
        EXPECT_EQ(queue.GetEventCount(), 0u) << c.name;
    }
}

// Four ways to remove and two kinds of event, less the one skipped pair, make seven runs. In each
// the event removes itself from inside its own action.
TEST_F(EventQueueTest, EventRemovingItselfIsDestroyedOnlyAfterItsExecuteReturns) {
    enum class Way { kPointer, kId, kAll, kFor };
    int owner = 0;
    for (Way way : {Way::kPointer, Way::kId, Way::kAll, Way::kFor}) {
        for (bool runOnce : {true, false}) {
            // A running run-once event has already left the registered events RemoveAllEvents walks.
            if (way == Way::kAll && runOnce)
                continue;
            journal.clear();
            TestEvent* self = Post("self", true, runOnce);
            self->owner = &owner;
            uint32_t id = self->GetId();
            self->action = [&, self, id, way] {
                switch (way) {
                    case Way::kPointer:
                        queue.RemoveEvent(self);
                        break;
                    case Way::kId:
                        queue.RemoveEventById(id);
                        break;
                    case Way::kAll:
                        queue.RemoveAllEvents();
                        break;
                    case Way::kFor:
                        queue.RemoveEventsFor(&owner);
                        break;
                }
                // Removal takes effect at once on the id and the releasing flag, although the
                // object has to stay alive until Execute has returned.
                EXPECT_EQ(self->GetId(), 0u);
                EXPECT_TRUE(self->IsReleasing());
            };
            queue.ProcessEvents();
            // Stops here on an empty journal, since back() on an empty vector is undefined.
            ASSERT_FALSE(journal.empty());
            EXPECT_EQ(journal.back(), "self destroyed") << static_cast<int>(way) << runOnce;
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "self destroyed"), 1);
            // The "returns" entry is written after the action, so finding it once shows that
            // Execute went through to its end.
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "self returns"), 1);
            EXPECT_EQ(queue.GetEventCount(), 0u);
        }
    }
}

// The removal has already set the id to 0, so a zero id alone does not make an event postable.
// Taking it back would register an object that is about to be destroyed.
TEST_F(EventQueueTest, RemovedEventThatIsStillRunningCannotBePostedAgain) {
    TestEvent* self = Post("self");
    self->action = [&] {
        queue.RemoveEvent(self);
        queue.PostEvent(self);
    };
    queue.ProcessEvents();
    EXPECT_EQ(queue.GetEventCount(), 0u);
    EXPECT_TRUE(Logged("[ERROR] Event has already been registered to Event Queue"));
}

// If the inner call did run events, "other runs" would appear between "outer runs" and "outer
// returns".
TEST_F(EventQueueTest, RunningTheQueueFromAnEventDoesNothing) {
    TestEvent* outer = Post("outer");
    Post("other");
    outer->action = [&] { queue.ProcessEvents(); };
    queue.ProcessEvents();
    EXPECT_EQ(journal, (Journal{"outer released", "other released", "outer runs", "outer returns", "other runs",
                                "other returns", "other destroyed", "outer destroyed"}));
}

// SetLastId sets the id given out last, so the next post gets the one after it: 0xFFFFFFFD leads
// to 0xFFFFFFFE, then 0xFFFFFFFF. The following step would be 0, which is skipped, so numbering
// goes on with 1.
TEST_F(EventQueueTest, IdsWrapToOneAfterTheLastId) {
    queue.SetLastId(0xFFFFFFFDu);
    EXPECT_EQ(Post("a", false)->GetId(), 0xFFFFFFFEu);
    EXPECT_EQ(Post("b", false)->GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(Post("c", false)->GetId(), 1u);
    EXPECT_EQ(Post("d", false)->GetId(), 2u);
}

// With 1 and 2 still registered, "last" takes 0xFFFFFFFF and "wrapped" passes over 0, 1 and 2 to
// get 3. The second wrap then finds 1, 2 and 3 taken and gives 4. Handing out an id twice would
// make lookups by id ambiguous.
TEST_F(EventQueueTest, IdsAfterTheWrapSkipThoseStillInUse) {
    TestEvent* oldest = Post("oldest", false);
    TestEvent* second = Post("second", false);
    ASSERT_EQ(oldest->GetId(), 1u);
    ASSERT_EQ(second->GetId(), 2u);
    queue.SetLastId(0xFFFFFFFEu);
    TestEvent* last = Post("last", false);
    TestEvent* wrapped = Post("wrapped", false);
    EXPECT_EQ(last->GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(wrapped->GetId(), 3u);
    EXPECT_EQ(queue.GetEventById(1), oldest);
    EXPECT_EQ(queue.GetEventById(3), wrapped);
    queue.SetLastId(0xFFFFFFFFu);
    EXPECT_EQ(Post("never zero", false)->GetId(), 4u);
}

TEST_F(EventQueueTest, IdsOfEventsWaitingToRetireAreNotReused) {
    TestEvent* first = Post("first");
    first->action = [&] {
        // Makes 1 the next candidate, which is the id of the event now running.
        queue.SetLastId(0);
        // "first" has left the map but still holds id 1 until it is destroyed.
        EXPECT_EQ(Post("next", false)->GetId(), 2u);
    };
    queue.ProcessEvents();
}

// The event was never posted, so the test still owns it and deletes it itself. The journal is
// checked before the delete, because the destructor adds an entry. A null pointer and an unknown
// id are accepted as well.
TEST_F(EventQueueTest, RemovingAnUnregisteredEventDoesNothing) {
    TestEvent* loose = Make("loose");
    queue.RemoveEvent(loose);
    queue.RemoveEvent(nullptr);
    queue.RemoveEventById(42);
    EXPECT_TRUE(journal.empty());
    delete loose;
}

// Outside a frame nothing is executing, so removal releases and destroys on the spot, without
// waiting for ProcessEvents. After that call the pointer to "a" must not be followed.
TEST_F(EventQueueTest, RemoveEventReleasesClearsTheIdAndDestroys) {
    TestEvent* a = Post("a", false);
    Post("b", false);
    queue.RemoveEvent(a);
    EXPECT_EQ(journal, (Journal{"a released", "a destroyed"}));
    EXPECT_EQ(queue.GetEventCount(), 1u);
    queue.RemoveAllEvents();
    EXPECT_EQ(journal, (Journal{"a released", "a destroyed", "b released", "b destroyed"}));
    EXPECT_EQ(queue.GetEventCount(), 0u);
}

// While the queue is shutting down, RemoveEventsFor leaves all three events in place. Once the
// flag is cleared, the same call takes "m1" and "m2" and keeps "o1", the one whose owner is the
// other object.
TEST_F(EventQueueTest, RemoveEventsForTakesEveryEventOfTheObjectUnlessShuttingDown) {
    int mine = 0, other = 0;
    for (const char* tag : {"m1", "o1", "m2"}) {
        TestEvent* event = Post(tag, false);
        event->owner = tag[0] == 'm' ? static_cast<const void*>(&mine) : &other;
    }
    queue.SetShuttingDown(true);
    queue.RemoveEventsFor(&mine);
    EXPECT_EQ(queue.GetEventCount(), 3u);
    queue.SetShuttingDown(false);
    queue.RemoveEventsFor(&mine);
    EXPECT_EQ(journal, (Journal{"m1 released", "m1 destroyed", "m2 released", "m2 destroyed"}));
    EXPECT_EQ(queue.GetEventCount(), 1u);
}

// When "second" executes, "ran" has finished but is not destroyed before the end of the frame.
// Lookups by key and by id must still find it there. After the frame the key finds nothing, until
// "waiting" is given the same key.
TEST_F(EventQueueTest, FindEventLooksAtRegisteredThenRetiringEvents) {
    int key = 0;
    TestEvent* waiting = Post("waiting", false);
    TestEvent* ran = Post("ran");
    TestEvent* second = Post("second");
    ran->matchKey = &key;
    IEvent* foundDuringFrame = nullptr;
    IEvent* byIdDuringFrame = nullptr;
    uint32_t ranId = ran->GetId();
    second->action = [&] {
        foundDuringFrame = queue.FindEvent(&key);
        byIdDuringFrame = queue.GetEventById(ranId);
    };
    queue.ProcessEvents();
    // Only the addresses are compared here; the event itself has been destroyed by now.
    EXPECT_EQ(foundDuringFrame, ran);
    EXPECT_EQ(byIdDuringFrame, ran);
    EXPECT_EQ(queue.FindEvent(&key), nullptr);
    waiting->matchKey = &key;
    EXPECT_EQ(queue.FindEvent(&key), waiting);
}

TEST_F(EventQueueTest, QueryEventsVisitsTheObjectsEventsAndStopsOnFalse) {
    struct Collect : IEventQuery {
        std::vector<IEvent*> seen;
        // Larger than the number of events posted, so by default the visit is never cut short.
        size_t stopAfter = 100;
        bool Visit(IEvent* event) override {
            seen.push_back(event);
            // The event just added counts, so a stopAfter of 1 returns false on the first visit.
            return seen.size() < stopAfter;
        }
    };
    int mine = 0;
    TestEvent* m1 = Post("m1", false);
    Post("o1", false);
    TestEvent* m2 = Post("m2", false);
    m1->owner = m2->owner = &mine;
    Collect all;
    queue.QueryEvents(&mine, &all);
    EXPECT_EQ(all.seen, (std::vector<IEvent*>{m1, m2}));
    Collect first;
    first.stopAfter = 1;
    queue.QueryEvents(&mine, &first);
    EXPECT_EQ(first.seen, (std::vector<IEvent*>{m1}));
    // A null query is accepted and does nothing.
    queue.QueryEvents(&mine, nullptr);
}

TEST_F(EventQueueTest, QueryDuringTheFrameAlsoSeesTheRunAndRetireLists) {
    int mine = 0;
    // Has no owner set, so the query made from its action does not report the probe itself.
    TestEvent* probe = Post("probe");
    TestEvent* later = Post("later");
    later->owner = &mine;
    struct Collect : IEventQuery {
        std::vector<IEvent*> seen;
        bool Visit(IEvent* event) override {
            seen.push_back(event);
            return true;
        }
    } collect;
    probe->action = [&] { queue.QueryEvents(&mine, &collect); };
    queue.ProcessEvents();
    // Once waiting to run, once waiting to retire.
    EXPECT_EQ(collect.seen, (std::vector<IEvent*>{later, later}));
}

// Gives AsyncEvent a callback type; the dump never calls it.
struct NoCallback {
    void operator()() {}
};

TEST_F(EventQueueTest, DumpWritesEveryRegisteredEventAndCountsTypes) {
    TestEvent* a = Post("a", false, false);
    // Sets the releasing flag without removing the event, so the dump has one "true" to show in
    // that column.
    a->BeginRelease();
    queue.PostEvent(new common::AsyncEvent<NoCallback>(nullptr, NoCallback{}, false));
    queue.PostEvent(new common::AsyncEvent<NoCallback>(nullptr, NoCallback{}, false));

    utils::TinyXmlDoc* doc = new utils::TinyXmlDoc();
    ASSERT_TRUE(doc->NewDocument("root"));
    queue.DumpEvents(doc);
    std::string text;
    // Three Event entries plus the closing Stats entry.
    EXPECT_EQ(doc->GetChildCount("Events"), 4);
    // Same order as the columns of expected; the inner loop pairs them by index.
    const char* attributes[] = {"id", "type", "is_script", "runonce", "releasing", "debuginfo"};
    const std::vector<std::vector<std::string>> expected = {
        {"1", "TestEvent", "false", "false", "true", "info of a"},
        {"2", " AsyncEvent", "false", "true", "false", ""},
        {"3", " AsyncEvent", "false", "true", "false", ""},
    };
    for (int i = 0; i < 3; ++i) {
        doc->GetChildName("Events", i, &text, "");
        EXPECT_EQ(text, "Event");
        for (int k = 0; k < 6; ++k) {
            doc->GetChildAttrString("Events", i, attributes[k], &text, "missing");
            EXPECT_EQ(text, expected[i][k]) << i << " " << attributes[k];
        }
    }
    doc->GetChildName("Events", 3, &text, "");
    EXPECT_EQ(text, "Stats");
    EXPECT_EQ(doc->GetChildCount("Events/Stats"), 2);
    // A type text that is no XML name is trimmed into one; the exact text stays in "type".
    const std::vector<std::vector<std::string>> stats = {{"AsyncEvent", "2", " AsyncEvent"},
                                                         {"TestEvent", "1", "TestEvent"}};
    for (int i = 0; i < 2; ++i) {
        doc->GetChildName("Events/Stats", i, &text, "");
        EXPECT_EQ(text, stats[i][0]);
        doc->GetChildAttrString("Events/Stats", i, "count", &text, "");
        EXPECT_EQ(text, stats[i][1]);
        doc->GetChildAttrString("Events/Stats", i, "type", &text, "");
        EXPECT_EQ(text, stats[i][2]);
    }
    // The dump reads back as XML.
    utils::TinyXmlDoc* copy = new utils::TinyXmlDoc();
    // Parses the text form into a second document, so a name that is not valid XML would fail
    // here.
    EXPECT_TRUE(copy->ParseText(doc->ToText()));
    EXPECT_EQ(copy->GetChildCount("Events/Stats"), 2);
    copy->Release();
    doc->Release();
}

TEST_F(EventQueueTest, ShutdownWarnsAboutEveryEventLeftAndDestroysIt) {
    TestEvent* a = Post("a", false);
    // The warning takes its type from GetName, so a distinct name shows which event it speaks of.
    a->name = "Leftover";
    queue.Shutdown();
    EXPECT_EQ(journal, (Journal{"a released", "a destroyed"}));
    EXPECT_TRUE(Logged("[WARNING] Event is not Removed while game ended, type:[Leftover],  info: []"));
    EXPECT_EQ(queue.GetEventCount(), 0u);
}

// The destructor follows the same order as a removal, release before destruction, without a call
// to Shutdown. The inner scope ends the queue while the journal can still be read.
TEST_F(EventQueueTest, QueueDestroysWhatIsLeftWhenItGoes) {
    {
        EventQueue local;
        local.PostEvent(Make("left", false));
    }
    EXPECT_EQ(journal, (Journal{"left released", "left destroyed"}));
}

}  // namespace
}  // namespace zubo::game
