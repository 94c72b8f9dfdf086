/*
 * Counts a float of seconds down by the clock's frame time and rewrites the label when the
 * rounded-up second changes. The pattern is handled in two stages: ParseFormat turns placeholders
 * into numbered slots once, in OnFirstFrame, and FormatTime fills those slots at each change.
 * OnFrame does nothing until InitTimer sets `updating`.
 */
#include "game/ui/UITextTimer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string_view>

namespace game {

namespace {

// The search resumes after the inserted text, so a replacement is not scanned again. `from` must
// not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string UITextTimer::ParseFormat(Format format, const std::string& pattern) {
    if (pattern.empty()) {
        switch (format) {
        case Format::SECONDS:
            return "{0}";
        case Format::MINUTES:
            return "{0}:{1}";
        case Format::HOURS:
            return "{0}:{1}:{2}";
        }
        return "{0}";
    }
    // Braces typed in the layout's pattern are text, not slots.
    std::string parsed;
    for (const char c : pattern) {
        parsed += c;
        if (c == '{' || c == '}') parsed += c;
    }
    // Slots go in after the doubling, so their own braces stay single: "{[S]}" in seconds becomes
    // "{{[S]}}", then "{{{0}}}", and 5 prints as {5}. A placeholder the format lacks, such as
    // "[H]" in minutes, stays as plain text.
    switch (format) {
    case Format::SECONDS:
        ReplaceAll(parsed, "[S]", "{0}");
        break;
    case Format::MINUTES:
        ReplaceAll(parsed, "[M]", "{0}");
        ReplaceAll(parsed, "[S]", "{1}");
        break;
    case Format::HOURS:
        ReplaceAll(parsed, "[H]", "{0}");
        ReplaceAll(parsed, "[M]", "{1}");
        ReplaceAll(parsed, "[S]", "{2}");
        break;
    }
    return parsed;
}

// The largest unit does not wrap: with the default patterns 3725 s gives 62:05 in minutes and
// 01:02:05 in hours.
std::string UITextTimer::FormatTime(Format format, const std::string& parsedPattern, int seconds) {
    std::string first;
    std::string second;
    std::string third;
    switch (format) {
    case Format::SECONDS:
        first = fmt::format("{}", seconds);
        break;
    case Format::MINUTES:
        first = fmt::format("{:02}", seconds / 60);
        second = fmt::format("{:02}", seconds % 60);
        break;
    case Format::HOURS:
        first = fmt::format("{:02}", seconds / 3600);
        second = fmt::format("{:02}", seconds % 3600 / 60);
        third = fmt::format("{:02}", seconds % 60);
        break;
    }
    try {
        return fmt::format(fmt::runtime(parsedPattern), first, second, third);
    } catch (const fmt::format_error& error) {
        engine::Log::Warning(
            fmt::format("UITextTimer: pattern \"{}\" cannot be filled ({}).", parsedPattern, error.what()));
        return first + second + third;
    }
}

void UITextTimer::OnFirstFrame() {
    if (!label) label = Object().GetComponent<engine::Text>();
    parsedFormatString = ParseFormat(format, formattingString);
}

void UITextTimer::InitTimer(int seconds) {
    updating = true;
    time = static_cast<float>(seconds);
}

void UITextTimer::UpdateText() {
    if (label) label->text = FormatTime(format, parsedFormatString, timeFlat);
}

void UITextTimer::OnFrame() {
    if (!updating) return;
    time -= GetEngine().GetClock().DeltaTime();
    // The seconds shown are those begun, so a timer started at 125 s reads 02:05 through its first second
    // and 00:00 only at its end; a long last frame that carries the time below zero still reads 00:00.
    const int whole = std::max(0, static_cast<int>(std::ceil(time)));
    if (whole != timeFlat) {
        timeFlat = whole;
        UpdateText();
    }
    if (time <= 0.0f) {
        // Cleared before the event, so a listener that calls InitTimer to start again keeps its
        // new countdown running.
        updating = false;
        OnTimerUp.Raise();
    }
}

} // namespace game
