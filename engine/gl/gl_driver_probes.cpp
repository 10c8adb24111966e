/*
 * Detects driver faults by building two small shader programs and asking the driver what it
 * reports about them, then by looking at the renderer name. RunGLDriverProbes picks the sources
 * for the interface kind; RunProbe compiles, links, calls a check on the program and deletes
 * everything again. Each check that matches sets a flag in the caller's feature record and logs a
 * warning. The GL entry table must be loaded and a context current.
 */
#include "engine/gl/gl_driver_probes.h"

#include <cstring>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_log.h"

namespace zubo::gl {

namespace {

const char* VersionLine(GLInterfaceKind kind) {
    switch (kind) {
        case GLInterfaceKind::Desktop:
            return "#version 330\n";
        case GLInterfaceKind::ES2:
            return "#version 100\n";
        case GLInterfaceKind::ES3:
            return "#version 300 es\n";
        default:
            return "";
    }
}

struct ProbeSources {
    const char* vertex;
    const char* fragment;
};

// The vertex shader's highest index into Array is 4 and the fragment shader's is 3, so the active
// size must cover at least 5 elements.
const ProbeSources kUniformArrayProbe = {
    "uniform mediump vec4 Array[20];\n"
    "in vec4 Position;\n"
    "out vec4 v_color;\n"
    "void main() { gl_Position = Array[1] + Position; v_color = Array[4]; }\n",
    "uniform mediump vec4 Array[20];\n"
    "in vec4 v_color;\n"
    "out vec4 gFragColor;\n"
    "void main() { gFragColor = v_color + Array[3]; }\n",
};
const ProbeSources kUniformArrayProbeES2 = {
    "uniform mediump vec4 Array[20];\n"
    "attribute vec4 Position;\n"
    "varying mediump vec4 v_color;\n"
    "void main() { gl_Position = Array[1] + Position; v_color = Array[4]; }\n",
    "uniform mediump vec4 Array[20];\n"
    "varying mediump vec4 v_color;\n"
    "void main() { gl_FragColor = v_color + Array[3]; }\n",
};
// Both inputs reach an output that is used, position through gl_Position and diffuse through
// v_color, so a linker has no ground to drop either of them.
const ProbeSources kAttributeProbe = {
    "in vec4 position;\n"
    "in vec4 diffuse;\n"
    "out vec4 v_color;\n"
    "void main() { gl_Position = position; v_color = diffuse; }\n",
    "in vec4 v_color;\n"
    "out vec4 gFragColor;\n"
    "void main() { gFragColor = v_color; }\n",
};
const ProbeSources kAttributeProbeES2 = {
    "attribute vec4 position;\n"
    "attribute vec4 diffuse;\n"
    "varying mediump vec4 v_color;\n"
    "void main() { gl_Position = position; v_color = diffuse; }\n",
    "varying mediump vec4 v_color;\n"
    "void main() { gl_FragColor = v_color; }\n",
};

GLuint CompileShader(GLenum stage, const char* versionLine, const char* source) {
    const GLuint shader = GL.glCreateShader(stage);
    // The version line goes in as the first string, since GLSL wants #version ahead of all other
    // code; the two strings are compiled as one source.
    const GLchar* sources[] = {versionLine, source};
    GL.glShaderSource(shader, 2, sources, nullptr);
    GL.glCompileShader(shader);
    GLint compiled = 0;
    GL.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        GL.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Links the probe program and hands it to inspect; false when a shader does not compile.
template <typename Inspect>
bool RunProbe(GLInterfaceKind kind, const ProbeSources& sources, Inspect inspect) {
    const char* versionLine = VersionLine(kind);
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, versionLine, sources.vertex);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, versionLine, sources.fragment);
    if (fragment == 0) {
        GL.glDeleteShader(vertex);
        return false;
    }
    const GLuint program = GL.glCreateProgram();
    GL.glAttachShader(program, vertex);
    GL.glAttachShader(program, fragment);
    GL.glLinkProgram(program);
    // The link status is not read here. Both checks start from zero, and zero sets no flag, so a
    // query that writes nothing leaves the features alone.
    inspect(program);
    GL.glDeleteProgram(program);
    GL.glDeleteShader(vertex);
    GL.glDeleteShader(fragment);
    return true;
}

}  // namespace

void RunGLDriverProbes(GLInterfaceKind kind, GLFeatures* features) {
    const bool es2 = kind == GLInterfaceKind::ES2;
    RunProbe(kind, es2 ? kUniformArrayProbeES2 : kUniformArrayProbe, [features](GLuint program) {
        GLint size = 0;
        GLenum type = 0;
        GLchar name[64];
        GL.glGetActiveUniform(program, 0, sizeof(name), nullptr, &size, &type, name);
        // 4 is the size that the fragment shader alone would need (index 3 plus 1); it leaves out
        // Array[4], which the vertex shader reads.
        if (size == 4) {
            features->Set(GLFeature::BugActiveUniformArraySize);
            GLogWarning("Detect BUG_ActiveUniformArraySize!");
        }
    });
    RunProbe(kind, es2 ? kAttributeProbeES2 : kAttributeProbe, [features](GLuint program) {
        GLint count = 0;
        GL.glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
        // The probe has two active attributes, so a count of 1 means one is missing.
        if (count == 1) {
            features->Set(GLFeature::BugActiveAttributeCount);
            GLogWarning("Detect BUG_ActiveAttributeCount!");
        }
    });
    const char* renderer = reinterpret_cast<const char*>(GL.glGetString(GL_RENDERER));
    if (renderer != nullptr && std::strstr(renderer, "Adreno") != nullptr) {
        features->Set(GLFeature::BugUnsynchronizedMapping);
        GLogWarning("%s is buggy with GL_MAP_UNSYNCHRONIZED_BIT", renderer);
    }
}

}  // namespace zubo::gl
