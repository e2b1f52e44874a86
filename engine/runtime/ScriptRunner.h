#pragma once
/// Runs a parsed input script against the running game; a failing command stops the run naming its line.
#include <string>

namespace eng {

class Runtime;

class ScriptRunner {
public:
    explicit ScriptRunner(Runtime& runtime) : _runtime(runtime) {}
    /// 0 when every command ran, 2 on a parse or command error (logged with the line number).
    int Run(const std::string& scriptText);

private:
    Runtime& _runtime;
};

} // namespace eng
