/*
 * Converts finger events to JSON lines and back. HeaderLine and EventLine each build one line
 * without its newline, which the writer adds. Read goes through a file once, takes the first
 * non-blank line as the header and checks each later line field by field before storing it. One
 * bad line rejects the whole file, so a caller never receives half a recording.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/Log.h"

#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

const char* KindName(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::Kind::Down:
        return "down";
    case InputEvent::Kind::Move:
        return "move";
    case InputEvent::Kind::Up:
        return "up";
    }
    return "down";
}

} // namespace

std::string InputRecording::HeaderLine(const nlohmann::json& header) {
    // The ordered type keeps insertion order, so the version comes first; plain nlohmann::json
    // would sort the keys.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["version"] = FORMAT_VERSION;
    // A header that is not an object adds nothing, and its own version is skipped so it cannot
    // replace the format's: {"seed": 7, "version": 9} becomes {"version":1,"seed":7}.
    if (header.is_object())
        for (auto it = header.begin(); it != header.end(); ++it)
            if (it.key() != "version") line[it.key()] = nlohmann::ordered_json(it.value());
    return line.dump();
}

std::string InputRecording::EventLine(const InputEvent& event) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["frame"] = event.frame;
    line["event"] = KindName(event.kind);
    line["finger"] = event.finger;
    line["x"] = event.position.x;
    line["y"] = event.position.y;
    // Written only when false; Read leaves the event's default of true when the member is absent.
    if (!event.pressesUI) line["ui"] = false;
    return line.dump();
}

std::optional<InputRecording> InputRecording::Read(const std::filesystem::path& file) {
    // A pipe or a device would be waited on, or read without end.
    std::error_code statusError;
    const auto status = std::filesystem::status(file, statusError);
    // A missing path or a failed status query falls through, so the open below reports it.
    if (!statusError && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        Log::Error(fmt::format("{}: not a regular file; refused", file.string()));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("{}: cannot be opened", file.string()));
        return std::nullopt;
    }
    // Returns nullopt so that each check can log its problem and leave Read in a single return
    // statement.
    auto fail = [&](int lineNumber, std::string_view field, std::string_view problem) {
        Log::Error(fmt::format("{}:{}: {}: {}", file.string(), lineNumber, field, problem));
        return std::nullopt;
    };
    InputRecording recording;
    std::string text;
    int lineNumber = 0;
    bool haveHeader = false;
    while (std::getline(in, text)) {
        ++lineNumber;
        // Blank lines are skipped but still counted, which keeps the reported numbers equal to
        // those in a text editor. The \r covers files with Windows line ends.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, malformed text comes back as a discarded value and is
        // handled like any other bad line.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object())
            return fail(lineNumber, "line", "expected one JSON object");
        if (!haveHeader) {
            const auto version = line.find("version");
            if (version == line.end() || !version->is_number_integer() ||
                version->get<long long>() != FORMAT_VERSION)
                return fail(lineNumber, "version",
                            fmt::format("expected a header line with version {}", FORMAT_VERSION));
            recording.header = line;
            recording.header.erase("version");
            haveHeader = true;
            continue;
        }
        InputEvent event;
        const auto frame = line.find("frame");
        if (frame == line.end() || !frame->is_number_integer() || frame->get<long long>() < 1)
            return fail(lineNumber, "frame", "expected a frame number of 1 or more");
        event.frame = frame->get<std::int64_t>();
        // Several events may share a frame: 412, 412, 415 passes, while 412, 411 is refused.
        // InputReplay depends on this order, because it stops at the first event beyond the frame
        // it is filling.
        if (!recording.events.empty() && event.frame < recording.events.back().frame)
            return fail(lineNumber, "frame",
                        fmt::format("goes back from {} to {}", recording.events.back().frame, event.frame));
        const auto kind = line.find("event");
        // A missing or non-text kind matches none of the three names and ends in the error below.
        const std::string kindText = kind != line.end() && kind->is_string() ? kind->get<std::string>() : "";
        if (kindText == "down")
            event.kind = InputEvent::Kind::Down;
        else if (kindText == "move")
            event.kind = InputEvent::Kind::Move;
        else if (kindText == "up")
            event.kind = InputEvent::Kind::Up;
        else
            return fail(lineNumber, "event", "expected \"down\", \"move\" or \"up\"");
        const auto finger = line.find("finger");
        // The range is tested on the wide integer, before the value is narrowed to int.
        if (finger == line.end() || !finger->is_number_integer() || finger->get<long long>() < 0 ||
            finger->get<long long>() > 1000000)
            return fail(lineNumber, "finger", "expected a finger id of 0 or more");
        event.finger = finger->get<int>();
        for (int axis = 0; axis < 2; ++axis) {
            const char* key = axis == 0 ? "x" : "y";
            const auto value = line.find(key);
            // The limit holds in both directions, so a position slightly off the screen, such as
            // -20, is accepted.
            if (value == line.end() || !value->is_number() || !std::isfinite(value->get<double>()) ||
                std::abs(value->get<double>()) > 1.0e6)
                return fail(lineNumber, key, "expected a screen position in pixels");
            event.position[axis] = static_cast<float>(value->get<double>());
        }
        const auto ui = line.find("ui");
        if (ui != line.end()) {
            if (!ui->is_boolean()) return fail(lineNumber, "ui", "expected true or false");
            event.pressesUI = ui->get<bool>();
        }
        recording.events.push_back(event);
    }
    // Reached by a file with no lines or only blank ones; a header without events is a valid,
    // empty recording.
    if (!haveHeader) {
        Log::Error(
            fmt::format("{}: empty; expected a header line with version {}", file.string(), FORMAT_VERSION));
        return std::nullopt;
    }
    return recording;
}

} // namespace engine
