#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/utils/sockets.h"

namespace mirel2d {

class Director;

// The remote text console: one thread of its own serves a listening socket handed in by scripts,
// reads command lines from its clients and answers them. Whatever touches the director, the view,
// the caches or the scene is queued to the UI thread; what the console thread reads of the
// director is a copy the UI thread publishes once an update. Owned by the director.
class Console : public Ref {
public:
    using Handler = std::function<void(zubo::common::SocketHandle client, const std::string& args)>;
    struct Command {
        std::string name;
        std::string help;
        Handler handler;
    };

    // What the console thread may print of the director and its view.
    struct DirectorFacts {
        bool displayStats = false;
        int32_t projection = 0;
        Size winSize;
        Size winSizeInPixels;
        Size designResolutionSize;
        int32_t resolutionPolicy = 0;
        Rect visibleRect;
    };

    Console();
    ~Console() override;
    size_t GetMemSize() const override { return sizeof(Console); }

    // This console never opens a socket itself.
    bool listenOnTCP(int32_t port);
    // The socket must be bound and listening; the console closes it when its loop ends.
    bool listenOnFileDescriptor(zubo::common::SocketHandle socket);
    // Ends the loop within one wait and joins the thread; every socket is closed.
    void stop();
    // Any thread: queued for every client while "debugmsg" is on.
    void log(const char* text);
    void setBindAddress(const std::string& address) { bindAddress = address; }
    static void setLogFunction(const LogLevelSink& function);

    // UI thread, once a logic update, paused or not: a resume the console asked for (the
    // scheduler's queue does not run while the director is paused), then the facts.
    void update(Director& director);
    void requestResume() { resumeRequested = true; }
    DirectorFacts getFacts() const;

    // Any thread: sent only while the client is still connected; failures are ignored. The UI
    // thread never waits on a client's full socket: what does not fit is lost.
    void send(zubo::common::SocketHandle client, const void* bytes, size_t length);
    void sendText(zubo::common::SocketHandle client, const std::string& text) {
        send(client, text.data(), text.size());
    }
    // The fixed replies that carry their terminating NUL.
    void sendWithNul(zubo::common::SocketHandle client, const char* text);
    void reply(zubo::common::SocketHandle client, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void prompt(zubo::common::SocketHandle client) { send(client, "> ", 2); }

    // Closes the client's socket and forgets it; nothing when it is already gone.
    void dropClient(zubo::common::SocketHandle client);
    int32_t getTouchId() const { return touchId.load(); }
    // Console thread: the touch id drawn from the generator seeded with the time.
    void newTouchId();
    bool isSendingDebugStrings() const { return sendDebugStrings.load(); }
    void setSendDebugStrings(bool on) { sendDebugStrings = on; }
    const std::string& getWritablePath() const { return writablePath; }
    const std::map<std::string, Command>& getCommands() const { return commands; }
    // The UI thread's queue of functions. Queued while a command line runs, they reach the queue once
    // its prompt is sent, so that their replies follow it.
    void performInMainThread(std::function<void()> function);

private:
    // What a client sent that makes no whole command yet, and the upload it is in the middle of. A
    // client may pause anywhere for as long as it likes: the console waits for the rest of its line
    // while it serves the others. Console thread.
    struct ClientInput {
        enum class Phase { kCommand, kUploadName, kUploadData };
        std::string bytes;
        Phase phase = Phase::kCommand;
        std::string uploadName;
        std::FILE* uploadFile = nullptr;
        // Dropped by one of its own commands ("exit"): forgotten once its commands stop running.
        bool dropped = false;
    };

    void loop();
    void acceptClient();
    // Takes what the client sent and runs the commands it completes; false when the client is to be
    // dropped (it closed, or its socket failed).
    bool readFrom(zubo::common::SocketHandle client);
    // Runs every command the bytes complete, and keeps the rest for more.
    void runCommands(zubo::common::SocketHandle client, ClientInput& input);
    // Takes the next command line; false while the bytes make none yet.
    bool takeLine(ClientInput& input, std::string* line);
    // The upload's file name, then its data in groups of four, as they come.
    void runUploadName(zubo::common::SocketHandle client, ClientInput& input);
    void runUploadData(zubo::common::SocketHandle client, ClientInput& input);
    void endUpload(zubo::common::SocketHandle client, ClientInput& input);
    void runLine(zubo::common::SocketHandle client, const std::string& line);
    void sendDebugStringsToClients();
    void forgetInput(zubo::common::SocketHandle client);
    void addCommands();

    zubo::common::SocketHandle listenSocket = zubo::common::kInvalidSocket;
    // Changed on the console thread under the lock; the queued replies look a client up under it.
    mutable std::mutex clientsLock;
    std::vector<zubo::common::SocketHandle> clients;
    // Console thread only, as is the client whose commands run now.
    std::map<zubo::common::SocketHandle, ClientInput> inputs;
    zubo::common::SocketHandle servedClient = zubo::common::kInvalidSocket;
    // The tasks the running command line queued; console thread only.
    std::vector<std::function<void()>> lineTasks;
    bool runningLine = false;
    std::thread loopThread;
    std::atomic<bool> running{false};
    std::atomic<bool> endRequested{false};
    std::string writablePath;
    std::map<std::string, Command> commands;
    std::atomic<bool> sendDebugStrings{false};
    std::mutex debugStringsLock;
    std::vector<std::string> debugStrings;
    std::atomic<int32_t> touchId{0};
    std::atomic<bool> resumeRequested{false};
    std::string bindAddress;
    mutable std::mutex factsLock;
    DirectorFacts facts;
};

}  // namespace mirel2d
