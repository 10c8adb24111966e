#include "engine/mirel2d/mirel/nodes/console.h"

#include <poll.h>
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

#include "engine/mirel2d/mirel/base/base64.h"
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
// A line's first bytes tell an upload; within them a line break is not part of the line.
constexpr size_t kFirstReadBytes = 6;
// A longer line is cut there, and its rest is the next line: what waits of a client stays bounded.
constexpr size_t kMaxLineBytes = 511;
constexpr size_t kMaxFileNameReads = 511;
constexpr size_t kMaxReplyCharacters = 16385;
constexpr size_t kReadChunkBytes = 4096;
constexpr const char* kUploadWord = "upload";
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
        forgetInput(client);
        zubo::common::CloseSocket(client);
    }
}

void Console::forgetInput(SocketHandle client) {
    auto found = inputs.find(client);
    if (found == inputs.end()) {
        return;
    }
    if (found->second.uploadFile != nullptr) {
        std::fclose(found->second.uploadFile);
        found->second.uploadFile = nullptr;
    }
    // The commands running now hold the input.
    if (client == servedClient) {
        found->second.dropped = true;
        return;
    }
    inputs.erase(found);
}

void Console::newTouchId() {
    mirel2d::srand(static_cast<uint32_t>(std::time(nullptr)));
    touchId = mirel2d::rand();
}

void Console::performInMainThread(std::function<void()> function) {
    if (onConsoleThread && runningLine) {
        lineTasks.push_back(std::move(function));
        return;
    }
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
                if (!readFrom(client)) {
                    dropClient(client);
                }
            }
        }
        sendDebugStringsToClients();
    }
    std::lock_guard<std::mutex> lock(clientsLock);
    for (SocketHandle client : clients) {
        forgetInput(client);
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

bool Console::readFrom(SocketHandle client) {
    char chunk[kReadChunkBytes];
    const int got = zubo::common::RecvSocket(client, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (got < 0) {
        return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    }
    // Readable with nothing to read: the peer has gone.
    if (got == 0) {
        return false;
    }
    ClientInput& input = inputs[client];
    input.bytes.append(chunk, static_cast<size_t>(got));
    servedClient = client;
    runCommands(client, input);
    servedClient = zubo::common::kInvalidSocket;
    if (input.dropped) {
        inputs.erase(client);
    }
    return true;
}

void Console::runCommands(SocketHandle client, ClientInput& input) {
    while (!input.dropped) {
        const size_t before = input.bytes.size();
        const ClientInput::Phase phase = input.phase;
        if (input.phase == ClientInput::Phase::kUploadName) {
            runUploadName(client, input);
        } else if (input.phase == ClientInput::Phase::kUploadData) {
            runUploadData(client, input);
        } else {
            const std::string_view bytes = input.bytes;
            const bool upload = bytes.starts_with(kUploadWord);
            if (upload && bytes.size() > kFirstReadBytes) {
                // The word and the byte after it; only a space makes it the upload.
                const bool spaced = bytes[kFirstReadBytes] == ' ';
                input.bytes.erase(0, kFirstReadBytes + 1);
                if (spaced) {
                    input.phase = ClientInput::Phase::kUploadName;
                    input.uploadName.clear();
                } else {
                    sendWithNul(client, "upload: invalid args! Type 'help' for options\n");
                    prompt(client);
                }
            } else if (!upload) {
                std::string line;
                if (takeLine(input, &line)) {
                    runningLine = true;
                    runLine(client, line);
                    runningLine = false;
                    prompt(client);
                    // A task that ran before the prompt went out would put its reply ahead of it.
                    for (std::function<void()>& task : lineTasks) {
                        performInMainThread(std::move(task));
                    }
                    lineTasks.clear();
                }
            }
        }
        // Nothing taken and no phase changed: the rest waits for more bytes.
        if (input.bytes.size() == before && input.phase == phase) {
            return;
        }
    }
}

bool Console::takeLine(ClientInput& input, std::string* line) {
    const std::string& bytes = input.bytes;
    const size_t end = bytes.find('\n');
    if (end == std::string::npos && bytes.size() < kMaxLineBytes) {
        return false;
    }
    // Within the first bytes a line break ends the line without joining it.
    if (end != std::string::npos && end < kFirstReadBytes) {
        *line = bytes.substr(0, end);
        input.bytes.erase(0, end + 1);
        return true;
    }
    const size_t taken = end != std::string::npos ? std::min(end + 1, kMaxLineBytes) : kMaxLineBytes;
    *line = bytes.substr(0, taken);
    input.bytes.erase(0, taken);
    return true;
}

void Console::runUploadName(SocketHandle client, ClientInput& input) {
    size_t used = 0;
    bool named = false;
    for (; used < input.bytes.size(); ++used) {
        const char byte = input.bytes[used];
        if (byte == ' ') {
            ++used;
            named = true;
            break;
        }
        if (std::strchr(kBadFileNameCharacters, byte) != nullptr) {
            input.bytes.erase(0, used + 1);
            sendWithNul(client, "upload: invalid file name!\n");
            input.phase = ClientInput::Phase::kCommand;
            prompt(client);
            return;
        }
        input.uploadName.push_back(byte);
        if (input.uploadName.size() == kMaxFileNameReads) {
            ++used;
            named = true;
            break;
        }
    }
    input.bytes.erase(0, used);
    if (!named) {
        return;
    }
    input.uploadFile = std::fopen((writablePath + input.uploadName).c_str(), "wb");
    if (input.uploadFile == nullptr) {
        sendWithNul(client, "can't create file!\n");
        input.phase = ClientInput::Phase::kCommand;
        prompt(client);
        return;
    }
    input.phase = ClientInput::Phase::kUploadData;
}

void Console::runUploadData(SocketHandle client, ClientInput& input) {
    size_t at = 0;
    // Whole groups of four are written as they come; a line break ends the data, and the group it cuts.
    while (at < input.bytes.size()) {
        const size_t group = std::min<size_t>(4, input.bytes.size() - at);
        const size_t lineEnd = input.bytes.find('\n', at);
        if (lineEnd != std::string::npos && lineEnd < at + 4) {
            input.bytes.erase(0, lineEnd + 1);
            endUpload(client, input);
            return;
        }
        if (group < 4) {
            break;
        }
        unsigned char* decoded = nullptr;
        const int length = base64Decode(reinterpret_cast<const unsigned char*>(input.bytes.data() + at), 4, &decoded);
        if (length > 0) {
            std::fwrite(decoded, 1, static_cast<size_t>(length), input.uploadFile);
        }
        std::free(decoded);
        at += 4;
    }
    input.bytes.erase(0, at);
}

void Console::endUpload(SocketHandle client, ClientInput& input) {
    if (input.uploadFile != nullptr) {
        std::fclose(input.uploadFile);
        input.uploadFile = nullptr;
    }
    input.phase = ClientInput::Phase::kCommand;
    prompt(client);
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

}  // namespace mirel2d
