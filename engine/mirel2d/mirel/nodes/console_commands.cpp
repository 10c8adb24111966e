#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/mirel2d/mirel/nodes/console.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {

using zubo::common::SocketHandle;

namespace {

constexpr const char* kDirectorHelp =
    "available director directives:\n"
    "\tpause, pause all scheduled timers, the draw rate will be 4 FPS to reduce CPU consumption\n"
    "\tend, exit this app.\n"
    "\tresume, resume all scheduled timers\n"
    "\tstop, Stops the animation. Nothing will be drawn.\n"
    "\tstart, Restart the animation again, Call this function only if [director stop] was called earlier\n";
constexpr const char* kTouchHelp =
    "available touch directives:\n"
    "\ttap x y: simulate touch tap at (x,y)\n"
    "\tswipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).\n";
// Coordinates past this are no screen's: a swipe queues one move a point, so its length is bounded.
constexpr float kTouchCoordinateLimit = 65536.0f;

const char* onOff(bool on) { return on ? "on" : "off"; }

std::vector<std::string> splitAtSpaces(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (std::getline(stream, word, ' ')) {
        words.push_back(word);
    }
    return words;
}

// The whole word must read as a float, with no leading white space.
bool readNumber(const std::string& word, float* value) {
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0])) != 0) {
        return false;
    }
    char* end = nullptr;
    *value = std::strtof(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(*value) && std::fabs(*value) <= kTouchCoordinateLimit;
}

enum class TouchPhase { BEGAN, MOVED, ENDED };

// UI thread; the touch id is read as the task runs.
void touchView(const Console* console, TouchPhase phase, float x, float y) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr) {
        return;
    }
    TouchId id = console->getTouchId();
    double pressure = 0.0;
    if (phase == TouchPhase::BEGAN) {
        view->touchesBegan(1, &id, &x, &y, &pressure, &pressure);
    } else if (phase == TouchPhase::MOVED) {
        view->touchesMoved(1, &id, &x, &y, &pressure, &pressure);
    } else {
        view->touchesEnded(1, &id, &x, &y, &pressure, &pressure);
    }
}

void queueTouch(Console* console, TouchPhase phase, float x, float y) {
    console->performInMainThread([console, phase, x, y] { touchView(console, phase, x, y); });
}

void queueSwipe(Console* console, float x1, float y1, float x2, float y2) {
    queueTouch(console, TouchPhase::BEGAN, x1, y1);
    float dx = std::fabs(x1 - x2);
    float dy = std::fabs(y1 - y2);
    float x = x1;
    float y = y1;
    auto toward = [](float from, float to, float step) { return from < to ? step : from > to ? -step : 0.0f; };
    if (dx > dy) {
        while (dx > 1) {
            x += toward(x1, x2, 1);
            y += toward(y1, y2, dy / dx);
            queueTouch(console, TouchPhase::MOVED, x, y);
            dx -= 1;
        }
    } else {
        while (dy > 1) {
            x += toward(x1, x2, dx / dy);
            y += toward(y1, y2, 1);
            queueTouch(console, TouchPhase::MOVED, x, y);
            dy -= 1;
        }
    }
    queueTouch(console, TouchPhase::ENDED, x2, y2);
}

void touchCommand(Console* console, SocketHandle client, const std::string& args) {
    if (args == "help" || args == "-h") {
        console->sendText(client, kTouchHelp);
        return;
    }
    std::vector<std::string> words = splitAtSpaces(args);
    if (words.empty() || (words[0] != "tap" && words[0] != "swipe")) {
        return;
    }
    size_t expected = words[0] == "tap" ? 3 : 5;
    float numbers[4] = {};
    bool valid = words.size() == expected;
    for (size_t i = 1; valid && i < words.size(); ++i) {
        valid = readNumber(words[i], &numbers[i - 1]);
    }
    if (!valid) {
        console->sendText(client, "touch: invalid arguments.\n");
        return;
    }
    console->newTouchId();
    if (expected == 3) {
        float x = numbers[0];
        float y = numbers[1];
        console->performInMainThread([console, x, y] {
            touchView(console, TouchPhase::BEGAN, x, y);
            touchView(console, TouchPhase::ENDED, x, y);
        });
    } else {
        queueSwipe(console, numbers[0], numbers[1], numbers[2], numbers[3]);
    }
}

void directorCommand(Console* console, SocketHandle client, const std::string& args) {
    if (args == "help" || args == "-h") {
        console->sendText(client, kDirectorHelp);
        return;
    }
    if (args == "resume") {
        console->requestResume();
        return;
    }
    static const std::map<std::string, void (Director::*)()> kDirectives = {
        {"pause", &Director::pause},
        {"stop", &Director::stopAnimation},
        {"start", &Director::startAnimation},
        {"end", &Director::end},
    };
    if (auto found = kDirectives.find(args); found != kDirectives.end()) {
        auto directive = found->second;
        console->performInMainThread([directive] { (Director::getInstance()->*directive)(); });
    }
}

int printNode(Console* console, SocketHandle client, const Node* node, int depth) {
    console->sendText(client, std::string(static_cast<size_t>(depth), '-'));
    console->reply(client, " %s\n", node->getDescription().c_str());
    int count = 1;
    for (const Node* child : node->getChildren()) {
        count += printNode(console, client, child, depth + 1);
    }
    return count;
}

void sceneGraphReport(Console* console, SocketHandle client) {
    console->sendText(client, "\n");
    const Node* scene = Director::getInstance()->getRunningScene();
    int count = scene != nullptr ? printNode(console, client, scene, 0) : 0;
    console->reply(client, "Total Nodes: %d\n", count);
    console->prompt(client);
}

void fileUtilsReport(Console* console, SocketHandle client) {
    FileUtils* files = FileUtils::getInstance();
    console->sendText(client, "\nSearch Paths:\n");
    for (const std::string& path : files->getSearchPaths()) {
        console->reply(client, "%s\n", path.c_str());
    }
    console->sendText(client, "\nResolution Order:\n");
    for (const std::string& directory : files->getSearchResolutionsOrder()) {
        console->reply(client, "%s\n", directory.c_str());
    }
    console->sendText(client, "\nWriteble Path:\n");
    console->reply(client, "%s\n", files->getWritablePath().c_str());
    console->sendText(client, "\nFull Path Cache:\n");
    for (const auto& [name, fullPath] : files->getFullPathCache()) {
        console->reply(client, "%s -> %s\n", name.c_str(), fullPath.c_str());
    }
    console->prompt(client);
}

void resolutionCommand(Console* console, SocketHandle client, const std::string& args) {
    if (args.empty()) {
        Console::DirectorFacts facts = console->getFacts();
        console->reply(client,
                       "Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t%d x %d (design resolution)\n"
                       "Resolution Policy: %d\nVisible Rect:\n\torigin: %d x %d\n\tsize: %d x %d\n",
                       static_cast<int>(facts.winSize.width), static_cast<int>(facts.winSize.height),
                       static_cast<int>(facts.winSizeInPixels.width), static_cast<int>(facts.winSizeInPixels.height),
                       static_cast<int>(facts.designResolutionSize.width),
                       static_cast<int>(facts.designResolutionSize.height), facts.resolutionPolicy,
                       static_cast<int>(facts.visibleRect.origin.x), static_cast<int>(facts.visibleRect.origin.y),
                       static_cast<int>(facts.visibleRect.size.width), static_cast<int>(facts.visibleRect.size.height));
        return;
    }
    int width = 0;
    int height = 0;
    int policy = 0;
    // Fewer than three whole numbers, or a policy the view does not know, change nothing.
    if (std::sscanf(args.c_str(), "%d %d %d", &width, &height, &policy) != 3 || policy < 0 ||
        policy > static_cast<int>(ResolutionPolicy::UNKNOWN)) {
        return;
    }
    console->performInMainThread([width, height, policy] {
        if (GLView* view = Director::getInstance()->getOpenGLView(); view != nullptr) {
            view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                          static_cast<ResolutionPolicy>(policy));
        }
    });
}

}  // namespace

void Console::addCommands() {
    Console* console = this;
    auto add = [this](const char* name, const char* help, Handler handler) {
        commands[name] = Command{name, help, std::move(handler)};
    };
    add("allocator", "Display allocator diagnostics for all allocators", [console](SocketHandle client, auto&) {
        console->reply(client,
                       "allocator diagnostics not available. CC_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 "
                       "in ccConfig");
    });
    add("config", "Print the Configuration object", [console](SocketHandle client, auto&) {
        console->performInMainThread([console, client] {
            Configuration* configuration = Configuration::getInstance();
            configuration->gatherDeviceInfo();
            console->reply(client, "%s", configuration->getInfo().c_str());
            console->prompt(client);
        });
    });
    add("debugmsg", "Whether or not to forward the debug messages on the console. Args: [on | off]",
        [console](SocketHandle client, const std::string& args) {
            if (args == "on" || args == "off") {
                console->setSendDebugStrings(args == "on");
            } else {
                console->reply(client, "Debug message is: %s\n", onOff(console->isSendingDebugStrings()));
            }
        });
    add("director", "director commands, type -h or [director help] to list supported directives",
        [console](SocketHandle client, const std::string& args) { directorCommand(console, client, args); });
    add("exit", "Close connection to the console",
        [console](SocketHandle client, auto&) { console->dropClient(client); });
    add("fileutils", "Flush or print the FileUtils info. Args: [flush | ] ",
        [console](SocketHandle client, const std::string& args) {
            if (args == "flush") {
                console->performInMainThread([] { FileUtils::getInstance()->purgeCachedEntries(); });
            } else if (args.empty()) {
                console->performInMainThread([console, client] { fileUtilsReport(console, client); });
            } else {
                console->reply(client, "Unsupported argument: '%s'. Supported arguments: 'flush' or nothing",
                               args.c_str());
            }
        });
    add("fps", "Turn on / off the FPS. Args: [on | off] ", [console](SocketHandle client, const std::string& args) {
        if (args == "on" || args == "off") {
            bool on = args == "on";
            console->performInMainThread([on] { Director::getInstance()->setDisplayStats(on); });
        } else {
            console->reply(client, "FPS is: %s\n", onOff(console->getFacts().displayStats));
        }
    });
    add("help", "Print this message", [console](SocketHandle client, auto&) {
        console->sendWithNul(client, "\nAvailable commands:\n");
        for (const auto& [name, command] : console->getCommands()) {
            console->reply(client, "\t%s", name.c_str());
            int tabs = 3 - static_cast<int>(name.size() / 8);
            if (tabs > 0) {
                console->sendText(client, std::string(static_cast<size_t>(tabs), '\t'));
            }
            console->reply(client, "%s\n", command.help.c_str());
        }
    });
    add("projection", "Change or print the current projection. Args: [2d | 3d]",
        [console](SocketHandle client, const std::string& args) {
            if (args.empty()) {
                static const char* const kNames[] = {"2d", "3d", "custom"};
                int32_t projection = console->getFacts().projection;
                console->reply(client, "Current projection: %s\n",
                               projection >= 0 && projection <= 2 ? kNames[projection] : "unknown");
            } else if (args == "2d" || args == "3d") {
                auto projection = args == "2d" ? Director::Projection::_2D : Director::Projection::_3D;
                console->performInMainThread([projection] { Director::getInstance()->setProjection(projection); });
            } else {
                console->reply(client, "Unsupported argument: '%s'. Supported arguments: '2d' or '3d'\n", args.c_str());
            }
        });
    add("resolution", "Change or print the window resolution. Args: [width height resolution_policy | ]",
        [console](SocketHandle client, const std::string& args) { resolutionCommand(console, client, args); });
    add("scenegraph", "Print the scene graph", [console](SocketHandle client, auto&) {
        console->performInMainThread([console, client] { sceneGraphReport(console, client); });
    });
    add("texture", "Flush or print the TextureCache info. Args: [flush | ] ",
        [console](SocketHandle client, const std::string& args) {
            if (args == "flush") {
                console->performInMainThread([] { Director::getInstance()->getTextureCache()->removeAllTextures(); });
            } else if (args.empty()) {
                console->performInMainThread([console, client] {
                    console->reply(client, "%s",
                                   Director::getInstance()->getTextureCache()->getCachedTextureInfo().c_str());
                    console->prompt(client);
                });
            } else {
                console->reply(client, "Unsupported argument: '%s'. Supported arguments: 'flush' or nothing",
                               args.c_str());
            }
        });
    add("touch", "simulate touch event via console, type -h or [touch help] to list supported directives",
        [console](SocketHandle client, const std::string& args) { touchCommand(console, client, args); });
    // Every line starting with "upload" is read before the table is asked.
    add("upload", "upload file. Args: [filename base64_encoded_data]", [](SocketHandle, auto&) {});
    add("version", "print version string ",
        [console](SocketHandle client, auto&) { console->reply(client, "%s\n", mirel2dVersion()); });
}

}  // namespace mirel2d
