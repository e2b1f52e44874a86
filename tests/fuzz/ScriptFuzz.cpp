// libFuzzer target for the input-script parser: arbitrary text either parses into commands whose points and
// times are finite, or fails naming a line; nothing may crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/runtime/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::ScriptParseResult parsed =
        eng::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed.Ok()) {
        if (parsed.error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (const eng::ScriptCommand& command : parsed.commands)
        for (double value : {command.seconds, double(command.x1), double(command.y1), double(command.x2),
                             double(command.y2)})
            if (!std::isfinite(value)) std::abort();
    return 0;
}
