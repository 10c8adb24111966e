#include "engine/mirel2d/mirel/nodes/console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d {

using zubo::common::SocketHandle;

namespace {

constexpr int kWaitMilliseconds = 16;
constexpr size_t kMaxClients = 64;
constexpr size_t kFirstReadBytes = 6;
constexpr size_t kMaxLineBytes = 511;
constexpr size_t kMaxFileNameReads = 511;
constexpr size_t kMaxReplyCharacters = 16385;
// What an uploading client's turn of the loop takes at most.
constexpr size_t kUploadChunkBytes = 64 * 1024;
// A client that stops in the middle of a line gets this many waits before it is dropped, so one
// quiet client never holds the others (or stop) for long.
constexpr int kQuietWaits = 62;
// The console thread waits no longer than this on a client that stops reading.
constexpr long kSendTimeoutSeconds = 1;
constexpr const char* kBadFileNameCharacters = ":/\\?%*<>\"|\r\n\t";

thread_local bool onConsoleThread = false;

}  // namespace

Console::Console() {
    addCommands();
    writablePath = FileUtils::getInstance()->getWritablePath();
}

Console::~Console() { stop(); }

bool Console::listenOnTCP(int32_t) { return false; }

bool Console::listenOnFileDescriptor(SocketHandle socket) {
    if (running) {
        mirel2d::log("Console already started. 'stop' it before calling 'listen' again");
        return false;
    }
    // Anything but a listening socket would wake the loop at once on every wait.
    int listening = 0;
    socklen_t size = sizeof(listening);
    if (getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening == 0) {
        mirel2d::log("Console: the socket handed in is not listening");
        return false;
    }
    listenSocket = socket;
    endRequested = false;
    running = true;
    loopThread = std::thread([this] { loop(); });
    return true;
}

void Console::stop() {
    if (!running) {
        return;
    }
    endRequested = true;
    loopThread.join();
    running = false;
}

void Console::log(const char* text) {
    if (!sendDebugStrings) {
        return;
    }
    std::lock_guard<std::mutex> lock(debugStringsLock);
    debugStrings.emplace_back(text);
}

void Console::setLogFunction(const LogLevelSink& function) { setLogLevelSink(function); }

void Console::update(Director& director) {
    if (resumeRequested.exchange(false)) {
        director.resume();
    }
    DirectorFacts next;
    next.displayStats = director.isDisplayStats();
    next.projection = static_cast<int32_t>(director.getProjection());
    next.winSize = director.getWinSize();
    next.winSizeInPixels = director.getWinSizeInPixels();
    if (GLView* view = director.getOpenGLView(); view != nullptr) {
        next.designResolutionSize = view->getDesignResolutionSize();
        next.resolutionPolicy = static_cast<int32_t>(view->getResolutionPolicy());
        next.visibleRect = view->getVisibleRect();
    }
    std::lock_guard<std::mutex> lock(factsLock);
    facts = next;
}

Console::DirectorFacts Console::getFacts() const {
    std::lock_guard<std::mutex> lock(factsLock);
    return facts;
}

void Console::send(SocketHandle client, const void* bytes, size_t length) {
    // The console thread alone changes the clients, so it reads them without the lock; the UI
    // thread holds it so that no client is closed under its send, and never waits on a full socket.
    std::unique_lock<std::mutex> lock(clientsLock, std::defer_lock);
    if (!onConsoleThread) {
        lock.lock();
    }
    if (std::find(clients.begin(), clients.end(), client) == clients.end()) {
        return;
    }
    zubo::common::SendSocket(client, bytes, static_cast<int>(length), onConsoleThread ? 0 : MSG_DONTWAIT);
}

void Console::sendWithNul(SocketHandle client, const char* text) { send(client, text, std::strlen(text) + 1); }

void Console::reply(SocketHandle client, const char* format, ...) {
    std::vector<char> buffer(kMaxReplyCharacters + 1);
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    if (length > 0) {
        send(client, buffer.data(), std::min(static_cast<size_t>(length), kMaxReplyCharacters));
    }
}

void Console::dropClient(SocketHandle client) {
    std::lock_guard<std::mutex> lock(clientsLock);
    auto found = std::find(clients.begin(), clients.end(), client);
    if (found != clients.end()) {
        clients.erase(found);
        zubo::common::CloseSocket(client);
    }
}

void Console::newTouchId() {
    mirel2d::srand(static_cast<uint32_t>(std::time(nullptr)));
    touchId = mirel2d::rand();
}

void Console::performInMainThread(std::function<void()> function) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}

void Console::loop() {
    onConsoleThread = true;
    while (!endRequested) {
        std::vector<pollfd> watched{{listenSocket, POLLIN, 0}};
        for (SocketHandle client : clients) {
            watched.push_back({client, POLLIN, 0});
        }
        int ready = poll(watched.data(), watched.size(), kWaitMilliseconds);
        if (ready < 0) {
            if (errno != EINTR) {
                log("Abnormal error in select()\n");
            }
            continue;
        }
        if (ready > 0) {
            int handled = 0;
            if (watched[0].revents != 0) {
                acceptClient();
                if (++handled == ready) {
                    continue;
                }
            }
            for (size_t i = 1; i < watched.size() && handled < ready; ++i) {
                if (watched[i].revents == 0) {
                    continue;
                }
                ++handled;
                SocketHandle client = watched[i].fd;
                uint32_t pending = 0;
                // Readable with nothing pending: the peer has gone.
                if (zubo::common::IoctlSocket(client, FIONREAD, &pending) != 0 || pending == 0) {
                    dropClient(client);
                } else if (uploads.count(client) != 0) {
                    continueUpload(client);
                } else if (!handleCommand(client)) {
                    dropClient(client);
                }
            }
        }
        endStalledUploads();
        sendDebugStringsToClients();
    }
    uploads.clear();
    std::lock_guard<std::mutex> lock(clientsLock);
    for (SocketHandle client : clients) {
        zubo::common::CloseSocket(client);
    }
    clients.clear();
    zubo::common::CloseSocket(listenSocket);
    listenSocket = zubo::common::kInvalidSocket;
}

void Console::acceptClient() {
    SocketHandle client = zubo::common::AcceptSocket(listenSocket, nullptr);
    if (client == zubo::common::kInvalidSocket) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(clientsLock);
        if (clients.size() >= kMaxClients) {
            zubo::common::CloseSocket(client);
            return;
        }
        clients.push_back(client);
    }
    timeval timeout{kSendTimeoutSeconds, 0};
    zubo::common::SetSocketOption(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    prompt(client);
}

void Console::sendDebugStringsToClients() {
    std::vector<std::string> texts;
    {
        // Taken out first: a client slow to read never holds up the threads that log.
        std::lock_guard<std::mutex> lock(debugStringsLock);
        texts.swap(debugStrings);
    }
    for (const std::string& text : texts) {
        for (SocketHandle client : clients) {
            send(client, text.data(), text.size());
        }
    }
}

int Console::readByte(SocketHandle client, char* byte) {
    for (int wait = 0; wait < kQuietWaits && !endRequested; ++wait) {
        pollfd watched{client, POLLIN, 0};
        int ready = poll(&watched, 1, kWaitMilliseconds);
        if (ready < 0 && errno != EINTR) {
            return -1;
        }
        if (ready <= 0) {
            continue;
        }
        int got = zubo::common::RecvSocket(client, byte, 1, 0);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
    return -1;
}

bool Console::handleCommand(SocketHandle client) {
    char first[kFirstReadBytes];
    size_t count = 0;
    bool continues = true;
    while (count < kFirstReadBytes) {
        int got = readByte(client, &first[count]);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            count = 0;
            continues = false;
            break;
        }
        if (first[count] == '\n') {
            continues = false;
            break;
        }
        ++count;
    }
    std::string line(first, count);
    if (continues && line == "upload") {
        char next = 0;
        if (readByte(client, &next) == 1 && next == ' ') {
            // The prompt follows once the upload has ended.
            if (upload(client)) {
                return true;
            }
        } else {
            sendWithNul(client, "upload: invalid args! Type 'help' for options\n");
        }
        prompt(client);
        return true;
    }
    if (continues) {
        while (line.size() < kMaxLineBytes) {
            char byte = 0;
            int got = readByte(client, &byte);
            if (got < 0) {
                prompt(client);
                sendWithNul(client, "Unknown error!\n");
                return false;
            }
            if (got == 0) {
                break;
            }
            line.push_back(byte);
            if (byte == '\n') {
                break;
            }
        }
    }
    runLine(client, line);
    prompt(client);
    return true;
}

namespace {

std::string trimmed(const std::string& text) {
    constexpr const char* kSpace = " \t\r\n\v\f";
    size_t begin = text.find_first_not_of(kSpace);
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

}  // namespace

void Console::runLine(SocketHandle client, const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos) {
            end = line.size();
        }
        if (end > start) {
            words.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    if (words.empty()) {
        sendWithNul(client, "Unknown command. Type 'help' for options\n");
        return;
    }
    auto found = commands.find(trimmed(words[0]));
    if (found == commands.end()) {
        // What a terminal sends for an empty line.
        if (line != "\r") {
            sendWithNul(client, "Unknown command. Type 'help' for options\n");
        }
        return;
    }
    std::string args;
    for (size_t i = 1; i < words.size(); ++i) {
        args += (i > 1 ? " " : "") + trimmed(words[i]);
    }
    found->second.handler(client, args);
}

bool Console::upload(SocketHandle client) {
    std::string name;
    for (size_t reads = 0; reads < kMaxFileNameReads; ++reads) {
        char byte = 0;
        if (readByte(client, &byte) != 1 || byte == ' ') {
            break;
        }
        if (std::strchr(kBadFileNameCharacters, byte) != nullptr) {
            sendWithNul(client, "upload: invalid file name!\n");
            return false;
        }
        name.push_back(byte);
    }
    std::FILE* file = std::fopen((writablePath + name).c_str(), "wb");
    if (file == nullptr) {
        sendWithNul(client, "can't create file!\n");
        return false;
    }
    // The data follows from the loop, a piece at a time as it arrives, so the other clients are
    // served meanwhile.
    uploads[client] = std::make_unique<ConsoleUpload>(file);
    return true;
}

void Console::continueUpload(SocketHandle client) {
    ConsoleUpload& upload = *uploads.at(client);
    uploadChunk.resize(kUploadChunkBytes);
    // Looked at first: what follows the newline that ends the upload is the client's next command.
    const int got =
        zubo::common::RecvSocket(client, uploadChunk.data(), static_cast<int>(uploadChunk.size()), MSG_PEEK);
    if (got < 0 && errno == EINTR) {
        return;
    }
    if (got <= 0) {
        endUpload(client);
        return;
    }
    const size_t taken = upload.feed(std::string_view(uploadChunk.data(), static_cast<size_t>(got)));
    zubo::common::RecvSocket(client, uploadChunk.data(), static_cast<int>(taken), 0);
    if (upload.ended()) {
        endUpload(client);
    }
}

void Console::endStalledUploads() {
    const ConsoleUpload::Clock::time_point now = ConsoleUpload::Clock::now();
    std::vector<SocketHandle> ending;
    for (const auto& [client, upload] : uploads) {
        if (upload->quietSince(now) || std::find(clients.begin(), clients.end(), client) == clients.end()) {
            ending.push_back(client);
        }
    }
    for (const SocketHandle client : ending) {
        endUpload(client);
    }
}

void Console::endUpload(SocketHandle client) {
    uploads.erase(client);
    prompt(client);
}

}  // namespace mirel2d
