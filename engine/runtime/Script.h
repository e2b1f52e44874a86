#pragma once
/// Plain-text input scripts: one command a line, parsed up front so an error names its line before anything
/// runs.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        TapObject,
        Drag,
        Hold,
        Press,
        Move,
        Release,
        Pinch,
        Wheel,
        Type,
        Key,
        Clock,
        FocusLost,
        FocusGained,
        Screenshot,
        Quit
    };
    Kind kind;
    int line = 0;
    double seconds = 0;                   // wait, drag, hold, pinch, clock
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // reference-space points (1080x1920, origin top-left)
    float amount = 0;                     // pinch: spread in reference pixels; wheel: notches
    int finger = 0;                       // press, move, release: 0 the mouse, 1-9 touches
    std::string text;                     // object path, file name, typed text or key name
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error; // "line N: ..." when parsing failed
    bool Ok() const { return error.empty(); }
};

/// Parses script text. A word starting with '#' begins a comment that runs to the end of the line (except in
/// `type`, whose text is the rest of the line as written); blank and comment-only lines are skipped.
ScriptParseResult ParseScript(const std::string& text);

} // namespace eng
