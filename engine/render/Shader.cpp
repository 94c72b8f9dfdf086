/*
 * Turns a ShaderSource into a linked GL program and a table of its active uniforms. Build compiles
 * each stage with the dialect's prefix in front, links them, and then has ReadUniforms fill the
 * table that Find and Location search. An object holds at most one program, and a zero handle
 * means there is none, which is also the state after a failed Build. Build and the destructor
 * delete the program through GL, while Abandon only drops the handle.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/ShaderLibrary.h"

#include "engine/gl/GlApi.h"
#include <fmt/format.h>
#include <vector>

namespace engine {

namespace {

// The info log of a shader or a program, through the pair of calls that read its length and its text.
template <typename GetParameter, typename GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    // The reported length counts the terminator, and is 0 when there is no log, so the buffer
    // keeps at least one byte. A log of "bad\n" reports 5; the loop below strips the terminator
    // and the newline, leaving "bad".
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    getLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n'))
        text.pop_back();
    return text;
}

std::string ShaderLog(GLuint shader) {
    return InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string ProgramLog(GLuint program) {
    return InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

// Returns a shader object the caller must delete, or 0 after logging the driver's message.
GLuint CompileStage(const std::string& shaderName, GLenum stage, const std::string& text) {
    GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error(fmt::format("Shader '{}': the {} stage does not compile:\n{}", shaderName,
                               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(shader)));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

Shader::~Shader() {
    if (program) glDeleteProgram(program);
}

// Deleting here could hit an unrelated program that has the same number in the new context. With
// the handle at 0, the destructor and the next Build skip the delete too.
void Shader::Abandon() {
    program = 0;
    uniforms.clear();
    common = {};
    instancedModel = false;
    sourceVersion = globalsVersion = cameraSerial = 0;
}

// GLSL wants the version line before any other code, so this text has to come first in each stage.
std::string Shader::Prefix(Dialect dialect) {
    if (dialect == Dialect::Gles30) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

// The old program goes before anything compiles, so a failure never leaves it in use. Unlike
// Abandon, this leaves sourceVersion as it was.
bool Shader::Build(const ShaderSource& source, Dialect dialect) {
    if (program) glDeleteProgram(program);
    program = 0;
    uniforms.clear();
    common = {};
    instancedModel = false;
    globalsVersion = 0;
    cameraSerial = 0;
    name = source.name;

    const std::string prefix = Prefix(dialect);
    GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, prefix + source.vertex);
    // Compiled even when the vertex stage failed, so one attempt logs the errors of both.
    GLuint fragment = CompileStage(name, GL_FRAGMENT_SHADER, prefix + source.fragment);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    // The linked program no longer needs its stages; a shader still attached would outlive its
    // deletion until the program went.
    glDetachShader(linked, vertex);
    glDetachShader(linked, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error(fmt::format("Shader '{}': the program does not link:\n{}", name, ProgramLog(linked)));
        glDeleteProgram(linked);
        return false;
    }
    // Set before ReadUniforms, which queries this member.
    program = linked;
    ReadUniforms();
    return true;
}

void Shader::ReadUniforms() {
    GLint count = 0, longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> buffer(static_cast<std::size_t>(std::max(longest, 1)) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(buffer.size()), &length,
                           &size, &type, buffer.data());
        std::string uniformName(buffer.data(), static_cast<std::size_t>(length));
        // Arrays are reported as "name[0]"; materials address them by the bare name.
        if (uniformName.size() > 3 && uniformName.ends_with("[0]"))
            uniformName.resize(uniformName.size() - 3);
        // Members of uniform blocks are active but have location -1, so they stay out of the
        // table.
        const GLint location = glGetUniformLocation(program, uniformName.c_str());
        if (location >= 0) uniforms[uniformName] = {location, type};
    }
    // These lookups need the filled table. A name the program lacks gives -1, which GL ignores
    // when a uniform is set.
    common.model = Location("uModel");
    common.view = Location("uView");
    common.projection = Location("uProjection");
    common.normalMatrix = Location("uNormalMatrix");
    common.time = Location("uTime");
    common.lightDirection = Location("uLightDirection");
    common.lightColor = Location("uLightColor");
    common.ambient = Location("uAmbient");
    common.fogColor = Location("uFogColor");
    common.fog = Location("uFog");
    common.cameraPosition = Location("uCameraPosition");
    common.skyTop = Location("uSkyTop");
    common.skyBottom = Location("uSkyBottom");
    // The normal matrix may be compiled away (an unlit surface); setting it then does no harm.
    instancedModel = glGetAttribLocation(program, "aModel") == INSTANCE_MODEL_LOCATION;
}

// The pointer refers into the table, so it is good only until the next Build or Abandon clears it.
const Shader::Uniform* Shader::Find(std::string_view uniformName) const {
    auto it = uniforms.find(uniformName);
    return it == uniforms.end() ? nullptr : &it->second;
}

} // namespace engine
