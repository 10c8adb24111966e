// The rows of the director's services: the action manager, the debug console with the log
// function scripts may install, and the application the engine never makes.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/actions/action.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/nodes/console.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/platform/application.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ActionManager;
using mirel2d::Application;
using mirel2d::Console;
using python::bind::DeclaredOverload;

// Anything not callable, None too, clears the function.
void SetLogFunction(ClearingCallback<void(int, const char*)> callback) { Console::setLogFunction(callback.function); }

constexpr DeclaredOverload kActions_addAction[] = {
    {"void addAction(Action* action, Node* target, bool paused) override;",
     "The paused flag counts only for a node without actions yet."}};
constexpr DeclaredOverload kActions_getActionByTag[] = {
    {"Action* getActionByTag(int32_t tag, const Node* target) const override;", ""}};
constexpr DeclaredOverload kActions_getNumberOfRunningActionsInTarget[] = {
    {"ptrdiff_t getNumberOfRunningActionsInTarget(const Node* target) const override;", ""}};
constexpr DeclaredOverload kActions_pauseAllRunningActions[] = {
    {"Vector<Node*> pauseAllRunningActions() override;", "The nodes it paused, for resumeTargets."}};
constexpr DeclaredOverload kActions_pauseTarget[] = {{"void pauseTarget(Node* target) override;", ""}};
constexpr DeclaredOverload kActions_removeAction[] = {{"void removeAction(Action* action) override;", ""}};
constexpr DeclaredOverload kActions_removeActionByTag[] = {
    {"void removeActionByTag(int32_t tag, Node* target) override;", ""}};
constexpr DeclaredOverload kActions_removeAllActions[] = {{"void removeAllActions() override;", ""}};
constexpr DeclaredOverload kActions_removeAllActionsByTag[] = {
    {"void removeAllActionsByTag(int32_t tag, Node* target) override;", ""}};
constexpr DeclaredOverload kActions_removeAllActionsFromTarget[] = {
    {"void removeAllActionsFromTarget(Node* target) override;", ""}};
constexpr DeclaredOverload kActions_resumeTarget[] = {{"void resumeTarget(Node* target) override;", ""}};
constexpr DeclaredOverload kActions_resumeTargets[] = {
    {"void resumeTargets(const Vector<Node*>& targets) override;", ""}};
constexpr DeclaredOverload kActions_update[] = {{"void update(float dt) override;", ""}};

#define ZUBO_ACTIONS_ROW(NAME)                                                                                         \
    Row {                                                                                                              \
#NAME, &pymirel_method < "pymirel_mirel2d_ActionManager_" #NAME, &ActionManager::NAME>, false, kActions_##NAME \
    }

const Row kActionManagerRows[] = {
    ZUBO_ACTIONS_ROW(addAction),
    ZUBO_ACTIONS_ROW(getActionByTag),
    ZUBO_ACTIONS_ROW(getNumberOfRunningActionsInTarget),
    ZUBO_ACTIONS_ROW(pauseAllRunningActions),
    ZUBO_ACTIONS_ROW(pauseTarget),
    ZUBO_ACTIONS_ROW(removeAction),
    ZUBO_ACTIONS_ROW(removeActionByTag),
    ZUBO_ACTIONS_ROW(removeAllActions),
    ZUBO_ACTIONS_ROW(removeAllActionsByTag),
    ZUBO_ACTIONS_ROW(removeAllActionsFromTarget),
    ZUBO_ACTIONS_ROW(resumeTarget),
    ZUBO_ACTIONS_ROW(resumeTargets),
    ZUBO_ACTIONS_ROW(update),
};

#undef ZUBO_ACTIONS_ROW

constexpr DeclaredOverload kConsole_listenOnFileDescriptor[] = {
    {"bool listenOnFileDescriptor(zubo::common::SocketHandle socket);",
     "The socket must be bound and listening; the console closes it when its loop ends."}};
constexpr DeclaredOverload kConsole_listenOnTCP[] = {
    {"bool listenOnTCP(int32_t port);", "This console never opens a socket itself."}};
constexpr DeclaredOverload kConsole_log[] = {
    {"void log(const char* text);", "Any thread: queued for every client while \"debugmsg\" is on."}};
constexpr DeclaredOverload kConsole_setBindAddress[] = {
    {"void setBindAddress(const std::string& address) { bindAddress = address; }", ""}};
constexpr DeclaredOverload kConsole_setLogFunction[] = {
    {"static void setLogFunction(const LogLevelSink& function);",
     "Called with (level, text) for the toolkit's messages of level 40 and above."}};
constexpr DeclaredOverload kConsole_stop[] = {
    {"void stop();", "Ends the loop within one wait and joins the thread; every socket is closed."}};

#define ZUBO_CONSOLE_ROW(NAME) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_Console_" #NAME, &Console::NAME>, false, kConsole_##NAME }

const Row kConsoleRows[] = {
    ZUBO_CONSOLE_ROW(listenOnFileDescriptor),
    ZUBO_CONSOLE_ROW(listenOnTCP),
    ZUBO_CONSOLE_ROW(log),
    ZUBO_CONSOLE_ROW(setBindAddress),
    Row{"setLogFunction", &pymirel_method<"pymirel_mirel2d_Console_setLogFunction_static", &SetLogFunction>, true,
        kConsole_setLogFunction},
    ZUBO_CONSOLE_ROW(stop),
};

#undef ZUBO_CONSOLE_ROW

constexpr DeclaredOverload kApplication_getCurrentLanguage[] = {{"virtual LanguageType getCurrentLanguage() = 0;", ""}};
constexpr DeclaredOverload kApplication_getCurrentLanguageCode[] = {
    {"virtual const char* getCurrentLanguageCode() = 0;", ""}};
constexpr DeclaredOverload kApplication_getInstance[] = {
    {"static Application* getInstance() { return nullptr; }", "The engine makes no application."}};
constexpr DeclaredOverload kApplication_getTargetPlatform[] = {{"virtual Platform getTargetPlatform() = 0;", ""}};
constexpr DeclaredOverload kApplication_openURL[] = {{"virtual bool openURL(const std::string& url) = 0;", ""}};
constexpr DeclaredOverload kApplication_setAnimationInterval[] = {
    {"virtual void setAnimationInterval(float interval) = 0;", ""}};

#define ZUBO_APPLICATION_ROW(NAME)                                                                                     \
    Row {                                                                                                              \
#NAME, &pymirel_method < "pymirel_mirel2d_Application_" #NAME, &Application::NAME>, false, kApplication_##NAME \
    }

const Row kApplicationRows[] = {
    ZUBO_APPLICATION_ROW(getCurrentLanguage),
    ZUBO_APPLICATION_ROW(getCurrentLanguageCode),
    Row{"getInstance", &pymirel_method<"pymirel_mirel2d_Application_getInstance_static", &Application::getInstance>,
        true, kApplication_getInstance},
    ZUBO_APPLICATION_ROW(getTargetPlatform),
    ZUBO_APPLICATION_ROW(openURL),
    ZUBO_APPLICATION_ROW(setAnimationInterval),
};

#undef ZUBO_APPLICATION_ROW

const CcTypeMethods kServices[] = {
    {"ActionManager", kActionManagerRows, nullptr},
    {"Console", kConsoleRows, nullptr},
    {"Application", kApplicationRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> ServiceMethods() { return kServices; }

}  // namespace zubo::pymirel
