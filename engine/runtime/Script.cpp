/*
 * Turns script text into a list of commands, one line at a time. A line is split into words, the
 * first word picks a branch, and the branch checks the argument count and converts the rest into
 * the fields of one command. The small lambdas inside the loop work on the current line's words
 * and command, so they are built anew for each line. The first bad line ends the parse with an
 * error and an empty list, so a caller gets either the whole script or none of it.
 */
#include "engine/runtime/Script.h"

#include <sstream>

#include "engine/base/Parse.h"

namespace eng {
namespace {

/// The words of a line up to a word that starts with '#', which begins a comment.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    // A '#' inside a word does not count: "tap 10 20 # door" gives three words, while "shot#1.png"
    // stays whole. Extraction yields no empty words, so w[0] is there to test.
    while (in >> w && w[0] != '#')
        out.push_back(w);
    return out;
}

} // namespace

ScriptParseResult ParseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Captures by reference, so the message picks up the number and text of the line being read.
    // Commands gathered so far are dropped before the result is copied out.
    auto fail = [&](const std::string& msg) {
        result.error = "line " + std::to_string(lineNo) + ": " + msg + " (\"" + raw + "\")";
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A CRLF ending leaves a carriage return that would otherwise end up in the text of `type`
        // and in quoted errors.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        auto w = Words(raw);
        if (w.empty()) continue;
        // kind has no default value; a command reaches push_back only through a branch that has
        // set it.
        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = w[0];
        // Leaves out untouched when the word is missing or is not a number.
        auto num = [&](size_t i, double& out) {
            if (i >= w.size()) return false;
            auto v = ParseDouble(w[i]);
            if (!v) return false;
            out = *v;
            return true;
        };
        auto point = [&](size_t i, float& x, float& y) {
            double a, b;
            if (!num(i, a) || !num(i + 1, b)) return false;
            x = float(a);
            y = float(b);
            return true;
        };
        // Counts arguments without the command word: argc(2) wants three words.
        auto argc = [&](size_t n) { return w.size() == n + 1; };
        // An optional last FINGER: 0 (the mouse) to 9.
        auto finger = [&](size_t i) {
            // With the word left out, c.finger keeps its default 0: "press 540 960" has three
            // words and passes finger(3) here.
            if (w.size() == i) return true;
            double f;
            if (w.size() != i + 1 || !num(i, f) || f != double(int(f)) || f < 0 || f > 9) return false;
            c.finger = int(f);
            return true;
        };
        if (cmd == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (!argc(1) || !num(1, c.seconds) || c.seconds < 0) return fail("wait needs SECONDS >= 0");
        } else if (cmd == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (!argc(2) || !point(1, c.x1, c.y1)) return fail("tap needs X Y");
        } else if (cmd == "tap-object") {
            c.kind = ScriptCommand::Kind::TapObject;
            if (!argc(1)) return fail("tap-object needs one object PATH");
            c.text = w[1];
        } else if (cmd == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            if (!argc(5) || !point(1, c.x1, c.y1) || !point(3, c.x2, c.y2) || !num(5, c.seconds) ||
                c.seconds < 0)
                return fail("drag needs X1 Y1 X2 Y2 SECONDS");
        } else if (cmd == "hold") {
            c.kind = ScriptCommand::Kind::Hold;
            if (!argc(3) || !point(1, c.x1, c.y1) || !num(3, c.seconds) || c.seconds < 0)
                return fail("hold needs X Y SECONDS");
        } else if (cmd == "press" || cmd == "move") {
            c.kind = cmd == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Move;
            if (w.size() < 3 || !point(1, c.x1, c.y1) || !finger(3))
                return fail(cmd + " needs X Y and an optional FINGER 0-9");
        } else if (cmd == "release") {
            c.kind = ScriptCommand::Kind::Release;
            if (!finger(1)) return fail("release takes an optional FINGER 0-9");
        } else if (cmd == "pinch") {
            c.kind = ScriptCommand::Kind::Pinch;
            double delta;
            if (!argc(4) || !point(1, c.x1, c.y1) || !num(3, delta) || !num(4, c.seconds) || c.seconds < 0)
                return fail("pinch needs X Y DELTA SECONDS");
            c.amount = float(delta);
        } else if (cmd == "wheel") {
            c.kind = ScriptCommand::Kind::Wheel;
            double notches;
            if (!argc(3) || !point(1, c.x1, c.y1) || !num(3, notches)) return fail("wheel needs X Y NOTCHES");
            c.amount = float(notches);
        } else if (cmd == "type") {
            c.kind = ScriptCommand::Kind::Type;
            // The rest of the line after one space, as typed.
            size_t at = raw.find("type");
            // Five characters are skipped, the command word and one separator, so "type  hi" with
            // two spaces gives " hi". Reading raw instead of the words also keeps a '#' in the
            // text.
            c.text = raw.size() > at + 5 ? raw.substr(at + 5) : std::string();
            if (c.text.empty()) return fail("type needs TEXT");
        } else if (cmd == "key") {
            c.kind = ScriptCommand::Kind::Key;
            if (!argc(1) || (w[1] != "backspace" && w[1] != "enter"))
                return fail("key needs backspace or enter");
            c.text = w[1];
        } else if (cmd == "clock") {
            c.kind = ScriptCommand::Kind::Clock;
            // The sign is required because the value is an offset added to the clock, not a time
            // to set; a bare 60 is refused. The size test also turns away a lone sign.
            if (!argc(1) || w[1].size() < 2 || (w[1][0] != '+' && w[1][0] != '-'))
                return fail("clock needs +SECONDS or -SECONDS");
            if (!num(1, c.seconds)) return fail("clock needs a number of seconds");
        } else if (cmd == "focus-lost") {
            c.kind = ScriptCommand::Kind::FocusLost;
            if (!argc(0)) return fail("focus-lost takes no arguments");
        } else if (cmd == "focus-gained") {
            c.kind = ScriptCommand::Kind::FocusGained;
            if (!argc(0)) return fail("focus-gained takes no arguments");
        } else if (cmd == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            if (!argc(1)) return fail("screenshot needs FILE");
            c.text = w[1];
        } else if (cmd == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            if (!argc(0)) return fail("quit takes no arguments");
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

} // namespace eng
