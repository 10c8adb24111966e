/*
 * Wraps a GLX context and the drawable it renders to. Init matches a configuration to the visual
 * of an existing X window, creates the context and a GLX window, and writes the obtained values
 * back to params. CreateSharedContext derives further contexts that share its GL objects but draw
 * to a tiny pbuffer, and MakeCurrent binds either kind through the common drawable field. Creating
 * a context or drawable counts as failed when the XErrorTrap saw an error, even if a handle was
 * returned. The display connection and the extension entry points are process-wide.
 */
#include "engine/gl/glx_context.h"

#include <GL/glx.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/gl/gl_debug_output.h"
#include "engine/gl/gl_log.h"
#include "engine/gl/glx_config_choice.h"
#include "engine/gl/x_error_trap.h"
#include "platform/win32/x11_window.h"

namespace zubo::gl {

namespace {

using CreateContextAttribsFunction = ::GLXContext (*)(Display*, GLXFBConfig, ::GLXContext, Bool, const int*);
using SwapIntervalFunction = void (*)(Display*, GLXDrawable, int);

// The values of GLX_ARB_create_context and GLX_ARB_create_context_profile.
constexpr int kContextFlags = 0x2094;
constexpr int kContextDebugBit = 0x1;
constexpr int kContextProfileMask = 0x9126;
constexpr int kCompatibilityProfileBit = 0x2;

struct GlxEntryPoints {
    CreateContextAttribsFunction createContextAttribs = nullptr;
    SwapIntervalFunction swapInterval = nullptr;
};

// Filled by Init and used by every context in the process, so a shared context relies on an Init
// having run before it.
GlxEntryPoints glxEntryPoints;

GLProc ResolveGLFunction(const char* name) {
    return reinterpret_cast<GLProc>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The GL layer talks to the X server on a connection of its own, opened once per process, so its
// requests and errors never mix with the window system's event traffic.
Display* GlxDisplay(Display* windowDisplay) {
    static std::mutex mutex;
    static Display* display = nullptr;
    std::lock_guard<std::mutex> guard(mutex);
    // A failed open leaves display null, so the next call tries again; after a success the
    // argument no longer matters.
    if (display == nullptr) {
        display = XOpenDisplay(DisplayString(windowDisplay));
    }
    return display;
}

int Attribute(Display* display, GLXFBConfig config, int attribute) {
    // Starts at 0 so that a failed query reads as an attribute that isn't there.
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

GlxConfigInfo Describe(Display* display, GLXFBConfig config) {
    const int sampleBuffers = Attribute(display, config, GLX_SAMPLE_BUFFERS);
    // Alpha is left out of the colour sum, so 8 bits each of red, green, blue and alpha count as
    // 24.
    return GlxConfigInfo{Attribute(display, config, GLX_RED_SIZE) + Attribute(display, config, GLX_GREEN_SIZE) +
                             Attribute(display, config, GLX_BLUE_SIZE),
                         Attribute(display, config, GLX_DEPTH_SIZE), Attribute(display, config, GLX_STENCIL_SIZE),
                         sampleBuffers > 0 ? Attribute(display, config, GLX_SAMPLES) : 0,
                         Attribute(display, config, GLX_DOUBLEBUFFER) != 0};
}

// The RGBA window configurations of one visual.
std::vector<GLXFBConfig> ConfigsOfVisual(Display* display, int screen, VisualID visual) {
    std::vector<GLXFBConfig> found;
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, screen, &count);
    for (int i = 0; i < count; ++i) {
        // glXCreateWindow requires the configuration's visual to match the X window's, so a richer
        // configuration with another visual would be of no use.
        if (static_cast<VisualID>(Attribute(display, configs[i], GLX_VISUAL_ID)) == visual &&
            (Attribute(display, configs[i], GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0 &&
            (Attribute(display, configs[i], GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0) {
            found.push_back(configs[i]);
        }
    }
    if (configs != nullptr) {
        XFree(configs);
    }
    return found;
}

// Keeps the window's own configuration when it can back a pbuffer, which keeps the shared context
// compatible with the first; otherwise takes the first RGBA configuration with pbuffer support, or
// null when there is none.
GLXFBConfig PbufferConfig(Display* display, int screen, GLXFBConfig windowConfig) {
    if ((Attribute(display, windowConfig, GLX_DRAWABLE_TYPE) & GLX_PBUFFER_BIT) != 0) {
        return windowConfig;
    }
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
    GLXFBConfig chosen = count > 0 ? configs[0] : nullptr;
    if (configs != nullptr) {
        XFree(configs);
    }
    return chosen;
}

}  // namespace

struct GlxContext::State {
    Display* display = nullptr;
    int screen = 0;
    GLXFBConfig config = nullptr;
    ::GLXContext context = nullptr;
    GLXDrawable drawable = 0;
    GLXWindow glxWindow = 0;
    GLXPbuffer pbuffer = 0;
    // Set by Init alone, so in a shared context it stays false: SwapBuffers refuses there and
    // MakeCurrent skips the swap interval.
    bool initialized = false;
    bool created = false;
    // True when the context came from glXCreateContextAttribsARB with the debug flag; a shared
    // context copies it and is created by the same route.
    bool hasAttribs = false;
    int swapInterval = 0;
};

GlxContext::GlxContext() : state(std::make_unique<State>()) {}

GlxContext::~GlxContext() {
    State& s = *state;
    // No display means nothing was created. The connection itself stays open, as other contexts
    // use it.
    if (s.display == nullptr) {
        return;
    }
    XErrorTrap trap(s.display);
    if (s.context != nullptr) {
        // GLX puts off destroying a context while it is current, so it is released first. The test
        // sees the calling thread's binding alone.
        if (glXGetCurrentContext() == s.context) {
            glXMakeContextCurrent(s.display, None, None, nullptr);
        }
        glXDestroyContext(s.display, s.context);
    }
    if (s.glxWindow != 0) {
        glXDestroyWindow(s.display, s.glxWindow);
    }
    if (s.pbuffer != 0) {
        glXDestroyPbuffer(s.display, s.pbuffer);
    }
}

// params is both request and answer: the asked bits steer the choice, and on success they are
// overwritten with what the chosen configuration has, such as 24 where a depth of 16 was asked.
bool GlxContext::Init(uintptr_t window, GLContextParams* params) {
    State& s = *state;
    if (s.created) {
        GLogError("WGLContext has already been initialized.");
        return false;
    }
    winapi::X11WindowRef x11{};
    if (!winapi::GetX11Window(reinterpret_cast<winapi::HWND>(window), &x11) ||
        (s.display = GlxDisplay(x11.display)) == nullptr) {
        GLogError("Can't find old window");
        return false;
    }
    XErrorTrap trap(s.display);
    XWindowAttributes attributes{};
    // The window belongs to another connection, but X window ids hold across the server, so it can
    // be queried from this one. The query also catches a window that no longer exists.
    if (XGetWindowAttributes(s.display, x11.window, &attributes) == 0 || trap.Error() != 0) {
        GLogError("Can't find old window");
        return false;
    }
    s.screen = XScreenNumberOfScreen(attributes.screen);
    const std::vector<GLXFBConfig> configs =
        ConfigsOfVisual(s.display, s.screen, XVisualIDFromVisual(attributes.visual));
    std::vector<GlxConfigInfo> infos;
    for (GLXFBConfig config : configs) {
        infos.push_back(Describe(s.display, config));
    }
    const int classic = ChooseClassicConfig(infos, *params);
    if (classic < 0) {
        GLogError("Failed to choose WGLContext format!");
        return false;
    }

    glxEntryPoints.createContextAttribs =
        reinterpret_cast<CreateContextAttribsFunction>(ResolveGLFunction("glXCreateContextAttribsARB"));
    glxEntryPoints.swapInterval = reinterpret_cast<SwapIntervalFunction>(ResolveGLFunction("glXSwapIntervalEXT"));
    const char* extensions = glXQueryExtensionsString(s.display, s.screen);
    GLogMessage(0, "%s", extensions != nullptr ? extensions : "");

    const int sampled = params->samples >= 2 ? ChooseSampledConfig(infos, *params) : -1;
    // Multisampling is a wish rather than a demand: without a sampled match the classic choice is
    // used, and params->samples reports the outcome.
    s.config = configs[static_cast<size_t>(sampled >= 0 ? sampled : classic)];

    s.hasAttribs = false;
    if (params->debug != 0 && glxEntryPoints.createContextAttribs != nullptr) {
        const int contextAttributes[] = {kContextFlags, kContextDebugBit, kContextProfileMask, kCompatibilityProfileBit,
                                         None};
        s.context = glxEntryPoints.createContextAttribs(s.display, s.config, nullptr, True, contextAttributes);
        // A refused debug context may show up as an X error. Clearing the handle sends control to
        // glXCreateNewContext below, and params->debug then comes back as 0.
        if (trap.Error() != 0) {
            s.context = nullptr;
        }
        s.hasAttribs = s.context != nullptr;
    }
    if (s.context == nullptr) {
        s.context = glXCreateNewContext(s.display, s.config, GLX_RGBA_TYPE, nullptr, True);
    }
    s.glxWindow = s.context != nullptr ? glXCreateWindow(s.display, s.config, x11.window, nullptr) : 0;
    if (trap.Error() != 0 || s.context == nullptr || s.glxWindow == 0) {
        GLogError("Failed to create primary WGLContext.");
        return false;
    }
    s.drawable = s.glxWindow;
    s.swapInterval = glxEntryPoints.swapInterval != nullptr ? params->swapInterval : 0;
    s.created = true;
    s.initialized = true;

    const GlxConfigInfo chosen = Describe(s.display, s.config);
    params->colourBits = static_cast<uint8_t>(chosen.colourBits);
    params->depthBits = static_cast<uint8_t>(chosen.depthBits);
    params->stencilBits = static_cast<uint8_t>(chosen.stencilBits);
    params->samples = static_cast<uint8_t>(chosen.samples);
    params->debug = s.hasAttribs ? 1 : 0;
    return true;
}

bool GlxContext::IsInitialized() const { return state->initialized; }

bool GlxContext::SwapBuffers() {
    if (!state->initialized) {
        return false;
    }
    glXSwapBuffers(state->display, state->drawable);
    return true;
}

std::shared_ptr<GLContext> GlxContext::CreateSharedContext() {
    const State& s = *state;
    if (s.context == nullptr) {
        GLogError("Failed to share wglcontext");
        return nullptr;
    }
    auto shared = std::make_shared<GlxContext>();
    State& n = *shared->state;
    n.display = s.display;
    n.screen = s.screen;
    n.hasAttribs = s.hasAttribs;
    XErrorTrap trap(s.display);
    n.config = PbufferConfig(s.display, s.screen, s.config);
    if (n.config != nullptr) {
        // A 1x1 pbuffer gives the context a drawable to be made current with, without a second
        // window.
        const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        n.pbuffer = glXCreatePbuffer(s.display, n.config, pbufferAttributes);
        if (s.hasAttribs) {
            const int contextAttributes[] = {kContextFlags, kContextDebugBit, kContextProfileMask,
                                             kCompatibilityProfileBit, None};
            n.context = glxEntryPoints.createContextAttribs(s.display, n.config, s.context, True, contextAttributes);
        } else {
            n.context = glXCreateNewContext(s.display, n.config, GLX_RGBA_TYPE, s.context, True);
        }
    }
    if (trap.Error() != 0 || n.context == nullptr || n.pbuffer == 0) {
        // shared is dropped on return, and its destructor frees whichever of the context and
        // pbuffer was made.
        GLogError("Failed to share wglcontext");
        return nullptr;
    }
    n.drawable = n.pbuffer;
    return shared;
}

bool GlxContext::MakeCurrent(bool bind) {
    State& s = *state;
    if (s.display == nullptr) {
        return false;
    }
    XErrorTrap trap(s.display);
    // Unbinds whatever context the calling thread has current, which need not be this one.
    if (!bind) {
        return glXMakeContextCurrent(s.display, None, None, nullptr) == True && trap.Error() == 0;
    }
    if (glXMakeContextCurrent(s.display, s.drawable, s.drawable, s.context) != True || trap.Error() != 0) {
        return false;
    }
    EnableDebugOutput();
    // The interval belongs to the drawable, so it is set again on each bind.
    if (s.initialized && glxEntryPoints.swapInterval != nullptr) {
        glxEntryPoints.swapInterval(s.display, s.drawable, s.swapInterval);
    }
    return true;
}

bool GlxContext::ResetWindow() {
    GLogError("WGLContext cannot reset window without reset context!");
    return false;
}

bool GlxContext::SetBackBufferSize(int width, int height) {
    GLogError("WGLContext do not support set backbuffer size!");
    return false;
}

void GlxContext::GetBackBufferSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    GLogError("WGLContext do not support get backbuffer size!");
}

bool GlxContext::SetWindow(uintptr_t window) {
    State& s = *state;
    winapi::X11WindowRef x11{};
    if (s.display == nullptr || !winapi::GetX11Window(reinterpret_cast<winapi::HWND>(window), &x11)) {
        return false;
    }
    if (s.glxWindow == 0) {
        // Shared contexts keep drawing into their pbuffers.
        return true;
    }
    XErrorTrap trap(s.display);
    // The new GLX window is made before the old one goes, so a failure here leaves the context
    // drawing where it was. It reuses s.config, so the new X window must have a matching visual.
    const GLXWindow replacement = glXCreateWindow(s.display, s.config, x11.window, nullptr);
    if (trap.Error() != 0 || replacement == 0) {
        return false;
    }
    // A context current on the calling thread is moved over first; otherwise it would stay bound
    // to a window about to be destroyed.
    const bool wasCurrent = glXGetCurrentContext() == s.context;
    if (wasCurrent) {
        glXMakeContextCurrent(s.display, replacement, replacement, s.context);
    }
    glXDestroyWindow(s.display, s.glxWindow);
    s.glxWindow = replacement;
    s.drawable = replacement;
    return trap.Error() == 0;
}

GLGetProcAddress GlxContext::GetProcAddress() const { return ResolveGLFunction; }

void GlxContext::EnableDebugOutput() {
    if (state->hasAttribs) {
        InstallGLDebugOutput();
    }
}

}  // namespace zubo::gl
