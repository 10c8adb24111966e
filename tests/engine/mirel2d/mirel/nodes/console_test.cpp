/*
 * Drives the director's console over a real loopback socket, with a Python client at the other
 * end. ConsoleStage opens a listener, hands it to the console and runs the client as a child
 * process on a second thread, while the test's own thread plays the UI thread by calling
 * updateLogic. The client checks the replies itself and prints "ok", so several tests compare just
 * that output; others look at what reached the director and the recording view. Tasks the
 * console's thread queues run inside updateLogic, so a test that withholds it sees them wait.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/nodes/console.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/command_output.h"

namespace {

using mirel2d::Director;
using mirel2d::ResolutionPolicy;
using mirel2d::Size;
using mirel2d::TouchId;

// A view that writes down every touch it is handed and the thread it came on.
class RecordingView : public mirel2d::GLView {
public:
    // One touch as the view received it. The tests compare the thread with their own id, which
    // shows that a touch was delivered from updateLogic and not straight from the console's
    // thread.
    struct TouchCall {
        std::string phase;
        float x;
        float y;
        TouchId id;
        std::thread::id thread;
    };

    static RecordingView* create() {
        // The pool takes over the creation reference, so the view has to be handed to the director
        // before the next updateLogic drains the pool.
        auto* view = new RecordingView();
        view->autorelease();
        return view;
    }
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
    bool touchesBegan(int32_t count, const TouchId ids[], const float xs[], const float ys[], const double[],
                      const double[]) override {
        return note("began", count, ids, xs, ys);
    }
    bool touchesMoved(int32_t count, const TouchId ids[], const float xs[], const float ys[], const double[],
                      const double[]) override {
        return note("moved", count, ids, xs, ys);
    }
    bool touchesEnded(int32_t count, const TouchId ids[], const float xs[], const float ys[], const double[],
                      const double[]) override {
        return note("ended", count, ids, xs, ys);
    }

    std::vector<TouchCall> calls;

private:
    // Keeps the first touch of a call, which is why the count has to be 1. The list has no lock:
    // touches must arrive on the thread that later reads it.
    bool note(const char* phase, int32_t count, const TouchId ids[], const float xs[], const float ys[]) {
        EXPECT_EQ(count, 1);
        calls.push_back({phase, xs[0], ys[0], ids[0], std::this_thread::get_id()});
        return false;
    }
};

// A director with a recording view of 1280 x 720 showing a 640 x 360 design, its console serving
// a loopback listener, and the writable path in a fresh folder.
class ConsoleStage {
public:
    ConsoleStage() : writable(makeFolder()), writableSet(setWritablePath(writable)) {
        view = RecordingView::create();
        // Both axes give the same scale, 1280 / 640 = 720 / 360 = 2, so SHOW_ALL leaves no bars
        // around the design.
        view->setFrameSize(1280, 720);
        stage.director->setOpenGLView(view);
        view->setDesignResolutionSize(640, 360, ResolutionPolicy::SHOW_ALL);
        stage.director->updateLogic();
        console = stage.director->getConsole();
        listener = listeningSocket(&port);
        // From here the descriptor belongs to the console, whose stop() closes it; the stage never
        // closes it itself.
        EXPECT_TRUE(console->listenOnFileDescriptor(listener));
    }
    ~ConsoleStage() {
        // The console stops while the stage's director is still alive, since members are destroyed
        // after this body, and before the folder that uploads are written to is removed.
        console->stop();
        std::filesystem::remove_all(writable);
    }
    // A copy would stop the same console and remove the same folder a second time.
    ConsoleStage(const ConsoleStage&) = delete;
    ConsoleStage& operator=(const ConsoleStage&) = delete;

    // Runs one scenario of the Python client; while it runs the UI thread updates (when asked)
    // and calls the step. Answers the client's output, "ok" last when every reply matched.
    std::string runClient(const std::string& scenario, bool update = true, const std::function<void()>& step = {},
                          std::chrono::microseconds pause = std::chrono::milliseconds(2)) {
        std::string output;
        std::atomic<bool> done{false};
        // RunShell blocks until the client exits, so it needs a thread of its own; otherwise
        // nobody could update the director while the client waits for a reply.
        std::thread client([&] {
            // For the scenario "queue" on port 40123 the arguments are "40123 queue" and then the
            // writable folder. The error stream is merged in, so a Python traceback shows up in
            // the failed comparison. Nothing is quoted: a path with a space would be split.
            const std::string command = std::string(ZUBO_PYTHON3) + " -B " + ZUBO_CONSOLE_CLIENT + " " +
                                        std::to_string(port) + " " + scenario + " " + writable + " 2>&1";
            output = zubo::testing::RunShell(command).output;
            done = true;
        });
        // The loop ends as soon as the client has, so tasks queued by its last command may still
        // be waiting; a test that needs them calls updateLogic once more.
        while (!done) {
            if (update) {
                stage.director->updateLogic();
            }
            if (step) {
                step();
            }
            std::this_thread::sleep_for(pause);
        }
        // The thread writes to locals of this call, so it has to be finished before they go.
        client.join();
        return output;
    }

    static int listeningSocket(uint16_t* port) {
        int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the system pick a free one;
        // getsockname below reads back which, so test runs side by side do not collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(socket, 128), 0);
        socklen_t length = sizeof(address);
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
        *port = ntohs(address.sin_port);
        return socket;
    }

    // The order of these members matters: the folder is made and set as writable path before the
    // stage exists, because initialisation follows declaration.
    std::string writable;
    // Carries no information; it gives the call that sets the path a place among the initialisers,
    // ahead of the stage.
    bool writableSet;
    zubo::testing::DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    RecordingView* view = nullptr;
    mirel2d::Console* console = nullptr;
    int listener = -1;
    uint16_t port = 0;

private:
    static std::string makeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirel-console-XXXXXX").string();
        // mkdtemp fills in the six X in place, hence the mutable buffer. The closing slash lets
        // tests append a file name directly.
        return std::string(mkdtemp(pattern.data())) + "/";
    }
    // The console reads the writable path when the director makes it.
    static bool setWritablePath(const std::string& path) {
        mirel2d::FileUtils::getInstance()->setWritablePath(path);
        return true;
    }
};

// F_GETFD fails on a closed number. A number reused by a newer descriptor counts as open again, so
// ask before opening anything else.
bool isOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

TEST(ConsoleProtocol, EveryReplyMatchesByteForByte) {
    ConsoleStage stage;
    EXPECT_EQ(stage.runClient("protocol"), "ok\n");
    // The replies alone would not show a file left behind, so the folder is looked at as well.
    EXPECT_FALSE(std::filesystem::exists(stage.writable + "refused"));
}

TEST(ConsoleProtocol, CommandsOnTheSceneAndViewWaitForTheUpdate) {
    ConsoleStage stage;
    Director* director = stage.stage.director;
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    std::FILE* file = std::fopen((stage.writable + "cached.txt").c_str(), "w");
    std::fclose(file);
    files->addSearchPath(stage.writable);
    // The lookup fills the path cache, so finding it empty later proves that a queued command
    // cleared it.
    files->fullPathForFilename("cached.txt");
    ASSERT_FALSE(files->getFullPathCache().empty());

    // Without updates the client still finishes, because its prompts come from the console's
    // thread and not from the queued tasks.
    EXPECT_EQ(stage.runClient("queue", false), "ok\n");
    EXPECT_FALSE(director->isDisplayStats()) << "nothing runs before the update";
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D);
    EXPECT_TRUE(stage.view->calls.empty());

    director->updateLogic();
    EXPECT_TRUE(director->isDisplayStats());
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);
    EXPECT_EQ(stage.view->getDesignResolutionSize(), Size(800, 600)) << "two numbers change nothing";
    EXPECT_EQ(stage.view->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
    EXPECT_TRUE(files->getFullPathCache().empty());
    ASSERT_EQ(stage.view->calls.size(), 2u);
    EXPECT_EQ(stage.view->calls[0].phase, "began");
    EXPECT_EQ(stage.view->calls[1].phase, "ended");
    for (const RecordingView::TouchCall& call : stage.view->calls) {
        EXPECT_EQ(call.x, 5.0f);
        EXPECT_EQ(call.y, 6.5f);
        EXPECT_EQ(call.id, stage.console->getTouchId());
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }

    // Paused, the queue waits; the resume still comes through, the rest after it.
    EXPECT_EQ(stage.runClient("resume", false), "ok\n");
    // The first step only resumes: the statistics are still shown and the director has not ended.
    // The second step runs what was queued behind the resume.
    director->updateLogic();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(director->isDisplayStats());
    EXPECT_FALSE(director->isEnded());
    director->updateLogic();
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_TRUE(director->isEnded());
}

TEST(ConsoleProtocol, ASwipeReachesTheViewOnePointAtATime) {
    ConsoleStage stage;
    EXPECT_EQ(stage.runClient("swipe"), "ok\n");
    stage.stage.director->updateLogic();
    struct Expected {
        const char* phase;
        float x;
        float y;
    };
    // Going from x = 0 to x = 3 makes four calls, not five: the last point arrives as the end and
    // is not also sent as a move.
    const std::vector<Expected> expected = {{"began", 0, 0}, {"moved", 1, 0}, {"moved", 2, 0}, {"ended", 3, 0}};
    ASSERT_EQ(stage.view->calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stage.view->calls[i].phase, expected[i].phase) << i;
        EXPECT_EQ(stage.view->calls[i].x, expected[i].x) << i;
        EXPECT_EQ(stage.view->calls[i].y, expected[i].y) << i;
        EXPECT_EQ(stage.view->calls[i].thread, std::this_thread::get_id()) << i;
    }
}

TEST(ConsoleProtocol, ReportsComeFromTheUIThread) {
    ConsoleStage stage;
    mirel2d::Scene* scene = mirel2d::Scene::create();
    mirel2d::Node* child = mirel2d::Node::create();
    child->addChild(mirel2d::Node::create());
    scene->addChild(child);
    stage.stage.director->runWithScene(scene);
    stage.stage.director->setDisplayStats(true);
    stage.stage.director->setProjection(Director::Projection::_2D);
    // A scene runs from the next step on, so this step has to come before the client asks about
    // it.
    stage.stage.director->updateLogic();
    EXPECT_EQ(stage.runClient("reports"), "ok\n");
}

// The console thread sends a command's prompt after queuing its task; a UI thread that runs its queue
// without pause still replies after that prompt.
TEST(ConsoleProtocol, AQueuedReplyFollowsItsPromptHoweverSoonTheUIThreadRunsIt) {
    ConsoleStage stage;
    stage.stage.director->runWithScene(mirel2d::Scene::create());
    stage.stage.director->updateLogic();
    // A pause of zero makes the updates follow each other at once, which gives a reply the best
    // chance to overtake its prompt.
    EXPECT_EQ(stage.runClient("order", true, {}, std::chrono::microseconds(0)), "ok\n");
}

TEST(ConsoleClients, SixtyFourAreServedAndClosedPeersDropped) {
    ConsoleStage stage;
    EXPECT_EQ(stage.runClient("crowd"), "ok\n");
}

// A client typing slowly, in the middle of a line or of an upload, keeps its connection while the others are
// served; a line that never ends is cut, so that what waits of a client stays bounded.
TEST(ConsoleClients, ASlowClientKeepsItsConnectionAndItsLinesStayBounded) {
    ConsoleStage stage;
    EXPECT_EQ(stage.runClient("quiet"), "ok\n");
}

TEST(ConsoleClients, UploadsArriveInPiecesWhileTheOthersAreServed) {
    ConsoleStage stage;
    EXPECT_EQ(stage.runClient("uploads"), "ok\n");
}

TEST(ConsoleClients, DebugStringsReachTheClientsThatAskedForThem) {
    ConsoleStage stage;
    // The step logs on each turn of the loop, so a string follows soon after the client asks for
    // them, whenever that is.
    EXPECT_EQ(stage.runClient("debug", true, [&] { stage.console->log("from the UI thread\n"); }), "ok\n");
}

TEST(ConsoleLife, StopClosesEverySocketAndAllowsAnotherListen) {
    ConsoleStage stage;
    zubo::testing::CapturedMirelLog log;
    uint16_t port = 0;
    int second = ConsoleStage::listeningSocket(&port);
    EXPECT_FALSE(stage.console->listenOnFileDescriptor(second));
    EXPECT_TRUE(log.Contains("Console already started. 'stop' it before calling 'listen' again"));

    int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(stage.port);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    char prompt[2] = {};
    // Waiting for both bytes of the prompt makes sure the console has accepted this connection
    // before it is stopped.
    ASSERT_EQ(recv(client, prompt, 2, MSG_WAITALL), 2);
    // Half a line: the console waits for the rest when it is stopped.
    ASSERT_EQ(send(client, "vers", 4, 0), 4);

    stage.console->stop();
    EXPECT_FALSE(isOpen(stage.listener));
    char rest = 0;
    // Closed with a byte unread, the console's side may answer with a reset.
    EXPECT_LE(recv(client, &rest, 1, 0), 0) << "the client's socket was closed";
    close(client);

    // The refused call above left this descriptor open and with the test, so it can be handed in
    // again now.
    EXPECT_TRUE(stage.console->listenOnFileDescriptor(second));
    stage.listener = second;
    stage.port = port;
    EXPECT_EQ(stage.runClient("swipe"), "ok\n");
}

TEST(ConsoleLife, OnlyAListeningSocketIsServed) {
    ConsoleStage stage;
    // A console that is still serving refuses a second listener for that reason alone, so it is
    // stopped first.
    stage.console->stop();
    zubo::testing::CapturedMirelLog log;
    int unbound = socket(AF_INET, SOCK_STREAM, 0);
    int closed = socket(AF_INET, SOCK_STREAM, 0);
    close(closed);
    // No descriptor at all, a real socket that never listened, and a number whose socket is
    // already closed.
    for (int handed : {-1, unbound, closed}) {
        EXPECT_FALSE(stage.console->listenOnFileDescriptor(handed)) << handed;
    }
    EXPECT_TRUE(log.Contains("Console: the socket handed in is not listening"));
    close(unbound);
}

TEST(ConsoleLife, TCPIsRefused) {
    ConsoleStage stage;
    for (int32_t port : {0, 5678, -1}) {
        EXPECT_FALSE(stage.console->listenOnTCP(port));
    }
}

}  // namespace
