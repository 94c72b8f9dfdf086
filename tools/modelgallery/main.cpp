// modelgallery: renders the game's models in a labelled grid to a PNG, for looking at them.
//     modelgallery --out gallery.png [--filter boat,coin] [--models data/models] [--cell 256]
// Runs with no X server: it asks SDL for its offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "engine/core/Log.h"
#include "engine/render/ModelLibrary.h"
#include "tools/modelgallery/ModelGallery.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <sstream>

// Exit codes: 0 when the sheet is written and no error was counted, 2 when it is written but
// errors were logged on the way, 1 for a bad pose or float, no matching model, or a failed render
// or write. Option parsing returns its own code.
int main(int argc, char** argv) {
    CLI::App app{"Renders the game's models in a labelled grid to a PNG"};
    std::string out;
    std::string filter;
    std::string models = RIVERSWEEP_MODELS_DIR;
    tools::GallerySettings settings;
    app.add_option("--out", out, "PNG to write")->required();
    app.add_option("--filter", filter, "only models whose name contains one of these comma-separated words");
    app.add_option("--models", models, "folder of the model files and palette.json")->capture_default_str();
    app.add_option("--cell", settings.cell, "picture edge in pixels")
        ->capture_default_str()
        ->check(CLI::Range(64, 1024));
    app.add_option("--columns", settings.columns, "pictures per row (0: about square)")
        ->capture_default_str();
    app.add_flag("--gles", settings.gles, "draw with GLES 3.0 instead of GL 3.3");
    // Stays empty unless the option is given, which leaves the default direction in `settings`
    // untouched.
    std::vector<float> view;
    app.add_option("--view", view, "direction from a model to the camera, X,Y,Z (+Z is the model's front)")
        ->expected(3)
        ->delimiter(',');
    std::vector<std::string> poses;
    app.add_option("--pose", poses, "turn a node before drawing: Name=X,Y,Z in degrees (repeatable)");
    std::vector<std::string> floats;
    app.add_option("--slot-float", floats,
                   "set a float of a slot's material: Slot/_Property=value, e.g. TrashFill/_FillAmount=0.6 "
                   "(repeatable)");
    CLI11_PARSE(app, argc, argv);

    if (view.size() == 3) settings.view = {view[0], view[1], view[2]};
    for (const std::string& pose : poses) {
        // Splits at the first '=': Lid=0,0,-60 turns node Lid by -60 degrees about Z. Fewer than
        // three numbers end the run.
        const auto equals = pose.find('=');
        glm::vec3 angles{0.0f};
        if (equals == std::string::npos ||
            std::sscanf(pose.c_str() + equals + 1, "%f,%f,%f", &angles.x, &angles.y, &angles.z) != 3) {
            engine::Log::Error(fmt::format("--pose {}: expected Name=X,Y,Z", pose));
            return 1;
        }
        settings.poses.emplace_back(pose.substr(0, equals), angles);
    }

    // The last argument 0 keeps a value the user has already set. This has to run before Render
    // creates its window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int errors = 0;
    // Registered before the library is built, so errors logged while loading count too. It refers
    // to the local `errors`, so it must not outlive this function.
    const std::size_t listener = engine::Log::AddListener([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) ++errors;
    });

    engine::ModelLibrary library(models);
    for (const std::string& entry : floats) {
        const auto slash = entry.find('/'), equals = entry.find('=');
        float value = 0.0f;
        // The slash must come before the '='. In TrashFill/_FillAmount=0.6 they sit at 9 and 21,
        // so the property is the 21 - 9 - 1 = 11 characters from position 10.
        if (slash == std::string::npos || equals == std::string::npos || equals < slash ||
            std::sscanf(entry.c_str() + equals + 1, "%f", &value) != 1) {
            engine::Log::Error(fmt::format("--slot-float {}: expected Slot/_Property=value", entry));
            return 1;
        }
        // Set on the library's material before anything is drawn, so the value is not tied to one
        // model.
        library.Materials()
            .Slot(entry.substr(0, slash))
            ->SetFloat(entry.substr(slash + 1, equals - slash - 1), value);
    }
    std::vector<std::string> words;
    std::stringstream list(filter);
    // Empty pieces, as in boat,,coin, are dropped; an empty word would be found in every name and
    // defeat the filter.
    for (std::string word; std::getline(list, word, ',');)
        if (!word.empty()) words.push_back(word);
    std::vector<std::string> names;
    // Names keep the library's order, and one that matches several words is still listed once.
    for (const std::string& name : library.Names())
        if (words.empty() || std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                return name.find(w) != std::string::npos;
            }))
            names.push_back(name);
    if (names.empty()) {
        engine::Log::Error(fmt::format("No model in {} matches \"{}\"", models, filter));
        return 1;
    }

    const auto sheet = tools::ModelGallery::Render(library, names, settings);
    engine::Log::RemoveListener(listener);
    // A sheet that could not be made or saved gives 1, whatever the error count.
    if (!sheet || !sheet->WritePng(out)) return 1;
    engine::Log::Info(fmt::format("{} models drawn to {}; {} errors", names.size(), out, errors));
    return errors == 0 ? 0 : 2;
}
