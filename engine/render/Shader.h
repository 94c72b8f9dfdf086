// One GL program built from a ShaderSource for the current context: the same GLSL body becomes
// "#version 330 core" on desktop or "#version 300 es" (with default precision) on phones. A failed compile or
// link is logged with the shader's name and the driver's log and leaves the shader invalid; the device then
// draws with the fallback instead. Uniform locations and types are read once after linking and looked up by
// name from then on. Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct ShaderSource;

class Shader {
public:
    enum class Dialect { Gl33, Gles30 };
    // Where the common vertex step reads its model matrix (four locations) and normal matrix (three).
    static constexpr int INSTANCE_MODEL_LOCATION = 4;
    static constexpr int INSTANCE_NORMAL_LOCATION = 8;

    struct Uniform {
        int location = -1;
        unsigned type = 0; // GL type enum
    };

    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    // The version line and precision statements put before each body.
    static std::string Prefix(Dialect dialect);

    // Compiles and links; on failure logs "Shader '<name>' ..." with the driver log and returns false.
    bool Build(const ShaderSource& source, Dialect dialect);
    bool IsValid() const { return program != 0; }
    // Forgets the program without deleting it: its context is gone, and with it the program.
    void Abandon();
    const std::string& Name() const { return name; }
    unsigned Program() const { return program; }

    // Null when the program has no active uniform of that name (the compiler drops unused ones).
    const Uniform* Find(std::string_view uniformName) const;
    int Location(std::string_view uniformName) const {
        const Uniform* u = Find(uniformName);
        return u ? u->location : -1;
    }

    // Bookkeeping for the device: which global values, camera and library version this program has.
    std::uint64_t globalsVersion = 0;
    std::uint64_t cameraSerial = 0;
    std::uint64_t sourceVersion = 0;

    // Locations of the engine's own uniforms, read once after linking.
    struct Common {
        int model = -1, view = -1, projection = -1, normalMatrix = -1, time = -1;
        int lightDirection = -1, lightColor = -1, ambient = -1, fogColor = -1, fog = -1, cameraPosition = -1;
        int skyTop = -1, skyBottom = -1;
    } common;
    // Whether the model matrix (and the normal matrix, where used) are the vertex inputs of the engine's
    // common vertex step (so one draw can carry many instances); false for a program that takes them as
    // uniforms or not at all.
    bool instancedModel = false;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void ReadUniforms();

    std::string name;
    unsigned program = 0;
    std::unordered_map<std::string, Uniform, Hash, std::equal_to<>> uniforms;
};

} // namespace engine
