/*
 * Drives scripted finger input through an engine frame by frame and checks what is recorded, what
 * a replay delivers and how bad recordings are reported. A listener turns every delivered finger
 * into a text line, so a recorded run and a replayed one can be compared as plain lists. The round
 * trip runs a script with a recorder attached, reads the file back, then runs a fresh engine with
 * an empty script and only the replay as a source of fingers. Both runs count frames from a new
 * engine, because the frame numbers are part of what is compared.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/Engine.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/TouchInput.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

using engine::Engine;
using engine::Finger;
using engine::InputEvent;
using engine::InputRecording;
using engine::TouchInput;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Every finger the touch input delivers, as "frame kind id x y".
struct Delivered {
    // The callbacks capture `this`, so a Delivered must stay at the address where it was built. It
    // must also be declared after its engine, so that it is destroyed first.
    explicit Delivered(Engine& engine) : engine(engine), touch(TouchInput::Install(engine)) {
        down = touch.OnFingerDown.Subscribe([this](const Finger& f) { Add("down", f); });
        move = touch.OnFingerMove.Subscribe([this](const Finger& f) { Add("move", f); });
        up = touch.OnFingerUp.Subscribe([this](const Finger& f) { Add("up", f); });
    }
    void Add(const char* kind, const Finger& f) {
        // The last field is empty for a finger that presses the UI and " held" for one that does
        // not, so a replay that lost that flag would give different lines.
        lines.push_back(fmt::format("{} {} {} {} {}{}", engine.GetClock().FrameCount(), kind, f.id,
                                    f.position.x, f.position.y, f.pressesUI ? "" : " held"));
    }
    Engine& engine;
    TouchInput& touch;
    std::vector<std::string> lines;
    // Declared after `lines`, so the subscriptions are destroyed before the list their callbacks
    // append to.
    engine::Subscription down, move, up;
};

// Fingers pressed from outside at chosen frames: frame -> what to do before that frame runs.
using Script = std::map<int, std::function<void(TouchInput&)>>;

// Frames count from 1 and the action runs before its frame, so key 5 acts just before the fifth
// call to Frame(). Keys match the engine's own frame numbers only on an engine that has run no
// frame yet, and entries beyond `frames` are not run.
void RunScript(Engine& engine, const Script& script, int frames) {
    // Delivered has already installed the touch input on this engine; the script reaches its
    // subscriptions only because this call hands back the same instance.
    TouchInput& touch = TouchInput::Install(engine);
    for (int frame = 1; frame <= frames; ++frame) {
        if (auto it = script.find(frame); it != script.end()) it->second(touch);
        engine.Frame();
    }
}

// Three fingers with overlapping lifetimes: 0 from frame 1 to 9, 3 from 9 to 30 and 7 from 12 to
// 20. The fractions .5 and .25 are exact in binary, so they can be compared as text.
const Script SCRIPT = {
    {1,
     [](TouchInput& t) {
         t.Press(0, {360.0f, 900.5f});
     }},
    {5,
     [](TouchInput& t) {
         t.Move(0, {361.25f, 880.0f});
     }},
    {9,
     [](TouchInput& t) {
         // Two events in one frame: the press of 3 must stay ahead of the release of 0 in the
         // recording and in the replay.
         t.Press(3, {10.0f, 20.0f});
         t.Release(0, {361.25f, 880.0f});
     }},
    {12,
     [](TouchInput& t) {
         // Hold starts a finger that does not press the UI. The later Release carries no such
         // flag, yet is recorded with "ui":false too, so the finger keeps it from down to up.
         t.Hold(7, {540.0f, 1100.0f});
     }},
    {20,
     [](TouchInput& t) {
         t.Release(7, {540.0f, 1100.0f});
     }},
    {30,
     [](TouchInput& t) {
         t.Release(3, {12.0f, 22.0f});
     }},
};

} // namespace

TEST(InputRecording, TheRecorderWritesEveryDeliveredFingerWithItsFrame) {
    TempDir dir;
    Engine engine(true);
    Delivered delivered(engine);
    ASSERT_NE(engine::InputRecorder::Install(engine, dir / "run.jsonl", {{"seed", 12}}), nullptr);
    RunScript(engine, SCRIPT, 40);
    // The file is read only after shutdown, so the check does not depend on when the recorder
    // flushes its output.
    engine.Shutdown();

    // The extra field passed to Install follows the version in the header. "ui" is written only
    // when it is false, which is why just the two lines of finger 7 have it.
    EXPECT_EQ(TempDir::ReadFile(dir / "run.jsonl"),
              "{\"version\":1,\"seed\":12}\n"
              "{\"frame\":1,\"event\":\"down\",\"finger\":0,\"x\":360.0,\"y\":900.5}\n"
              "{\"frame\":5,\"event\":\"move\",\"finger\":0,\"x\":361.25,\"y\":880.0}\n"
              "{\"frame\":9,\"event\":\"down\",\"finger\":3,\"x\":10.0,\"y\":20.0}\n"
              "{\"frame\":9,\"event\":\"up\",\"finger\":0,\"x\":361.25,\"y\":880.0}\n"
              "{\"frame\":12,\"event\":\"down\",\"finger\":7,\"x\":540.0,\"y\":1100.0,\"ui\":false}\n"
              "{\"frame\":20,\"event\":\"up\",\"finger\":7,\"x\":540.0,\"y\":1100.0,\"ui\":false}\n"
              "{\"frame\":30,\"event\":\"up\",\"finger\":3,\"x\":12.0,\"y\":22.0}\n");
}

TEST(InputRecording, AReplayDeliversTheSameFingersInTheSameFrames) {
    TempDir dir;
    std::vector<std::string> recorded;
    {
        // The block destroys the first engine and its recorder before the file is read, so
        // `recorded` has to be copied out to outlive them.
        Engine engine(true);
        Delivered delivered(engine);
        engine::InputRecorder::Install(engine, dir / "run.jsonl");
        RunScript(engine, SCRIPT, 40);
        recorded = delivered.lines;
    }
    const std::optional<InputRecording> recording = InputRecording::Read(dir / "run.jsonl");
    ASSERT_TRUE(recording);
    // One event for each call in the script: frame 9 makes two and the other five frames one each.
    EXPECT_EQ(recording->events.size(), 7u);

    Engine engine(true);
    Delivered delivered(engine);
    engine::InputReplay& replay = engine::InputReplay::Install(engine, *recording);
    // With an empty script, every finger heard here comes from the replay. Its last event is in
    // frame 30, so 40 frames are enough for it to finish.
    RunScript(engine, {}, 40);
    EXPECT_EQ(delivered.lines, recorded);
    EXPECT_TRUE(replay.Finished());
}

TEST(InputRecording, AMalformedRecordingLogsOneErrorNamingTheLineAndField) {
    struct Case {
        const char* what;
        const char* text;
        // Line numbers count from 1 and include the header, so a fault in the first event is
        // reported as "2:". The empty file has no line to name.
        const char* error; // after "<file>:"
    };
    const std::vector<Case> cases = {
        {"empty", "", " empty"},
        {"no header", "{\"frame\":1,\"event\":\"down\",\"finger\":0,\"x\":1,\"y\":1}\n", "1: version:"},
        {"a later version", "{\"version\":2}\n", "1: version:"},
        {"not JSON", "{\"version\":1}\n{frame\n", "2: line:"},
        {"no frame", "{\"version\":1}\n{\"event\":\"down\",\"finger\":0,\"x\":1,\"y\":1}\n", "2: frame:"},
        {"frame zero", "{\"version\":1}\n{\"frame\":0,\"event\":\"down\",\"finger\":0,\"x\":1,\"y\":1}\n",
         "2: frame:"},
        {"frames going back",
         "{\"version\":1}\n{\"frame\":5,\"event\":\"down\",\"finger\":0,\"x\":1,\"y\":1}\n"
         "{\"frame\":4,\"event\":\"up\",\"finger\":0,\"x\":1,\"y\":1}\n",
         "3: frame: goes back from 5 to 4"},
        {"an unknown event",
         "{\"version\":1}\n{\"frame\":1,\"event\":\"tap\",\"finger\":0,\"x\":1,\"y\":1}\n", "2: event:"},
        {"a negative finger",
         "{\"version\":1}\n{\"frame\":1,\"event\":\"up\",\"finger\":-1,\"x\":1,\"y\":1}\n", "2: finger:"},
        {"a ui that is not true or false",
         "{\"version\":1}\n{\"frame\":1,\"event\":\"up\",\"finger\":0,\"x\":1,\"y\":1,\"ui\":0}\n", "2: ui:"},
        {"no y", "{\"version\":1}\n{\"frame\":1,\"event\":\"up\",\"finger\":0,\"x\":1}\n", "2: y:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TempDir::WriteFile(dir / "run.jsonl", c.text);
        // Created anew for each case and after the file is written, so the counts cover only the
        // read below.
        LogCapture log;
        EXPECT_FALSE(InputRecording::Read(dir / "run.jsonl"));
        // The two counts work together: one error in total, and one that starts with this file,
        // line and field. A correct message followed by a second error would fail here.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, (dir / "run.jsonl").string() + ":" + c.error), 1)
            << log.Dump();
    }
}

TEST(InputRecording, ARecorderThatCannotWriteItsFileIsNotInstalled) {
    TempDir dir;
    Engine engine(true);
    LogCapture log;
    // The parent folders do not exist, so the file cannot be opened. Install then returns null,
    // leaves no system in the engine and logs one error.
    EXPECT_EQ(engine::InputRecorder::Install(engine, dir / "no" / "such" / "folder" / "run.jsonl"), nullptr);
    EXPECT_EQ(engine.GetSystem<engine::InputRecorder>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot be written"), 1);
}
