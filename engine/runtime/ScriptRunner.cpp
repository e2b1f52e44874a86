/*
 * Plays a script against the runtime: the whole text is parsed first, then each command becomes a
 * call on one input driver or on the engine. The driver gets a callback into StepFrame, so the
 * frames it asks for are ordinary runtime frames of the fixed delta. Script points are converted
 * to screen pixels before the driver sees them.
 */
#include "engine/runtime/ScriptRunner.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/runtime/InputDriver.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Script.h"

namespace eng {

int ScriptRunner::Run(const std::string& scriptText) {
    ScriptParseResult parsed = ParseScript(scriptText);
    if (!parsed.Ok()) {
        Log::ErrorF("[Script] {}", parsed.error);
        return 2;
    }
    Runtime& rt = _runtime;
    double delta = rt.Options().fixedDelta;
    InputDriver driver(
        rt.GetEngine(), [&rt](double dt) { rt.StepFrame(dt); }, delta);
    for (const ScriptCommand& c : parsed.commands) {
        // A quit requested by the game during an earlier command skips the remaining ones and
        // still counts as success.
        if (rt.GetEngine().QuitRequested()) break;
        using K = ScriptCommand::Kind;
        switch (c.kind) {
        case K::Wait:
            driver.Wait(c.seconds);
            break;
        case K::Tap:
            driver.TapAt(rt.ReferenceToScreen({c.x1, c.y1}));
            break;
        case K::TapObject: {
            Status s = driver.TapObject(c.text);
            if (!s.Ok()) {
                Log::ErrorF("[Script] line {}: tap-object failed: {}", c.line, s.ErrorText());
                return 2;
            }
            break;
        }
        case K::Drag:
            driver.DragAt(rt.ReferenceToScreen({c.x1, c.y1}), rt.ReferenceToScreen({c.x2, c.y2}), c.seconds);
            break;
        case K::Hold:
            driver.HoldAt(rt.ReferenceToScreen({c.x1, c.y1}), c.seconds);
            break;
        case K::Press:
            driver.Press(rt.ReferenceToScreen({c.x1, c.y1}), c.finger);
            break;
        case K::Move:
            driver.Move(rt.ReferenceToScreen({c.x1, c.y1}), c.finger);
            break;
        case K::Release:
            driver.Release(c.finger);
            break;
        case K::Pinch: {
            // The spread is in reference pixels, like the points.
            float scale = rt.ReferenceToScreen({1080, 0}).x / 1080.0f;
            driver.Pinch(rt.ReferenceToScreen({c.x1, c.y1}), c.amount * scale, c.seconds);
            break;
        }
        case K::Wheel:
            driver.Wheel(rt.ReferenceToScreen({c.x1, c.y1}), c.amount);
            break;
        case K::Type:
            driver.Type(c.text);
            break;
        case K::Key:
            // The parser lets only "enter" and "backspace" through, so anything else here is
            // backspace.
            driver.Key(c.text == "enter" ? EditKey::Enter : EditKey::Backspace);
            break;
        case K::Clock:
            // The cast drops a fraction of a tick. No frame runs here; the next command that steps
            // one is the first to run under the moved clock.
            UtcClock::Advance(int64_t(c.seconds * double(UtcClock::TICKS_PER_SECOND)));
            break;
        case K::FocusLost:
            rt.GetEngine().SetFocus(false);
            rt.StepFrame(delta);
            break;
        case K::FocusGained:
            rt.GetEngine().SetFocus(true);
            rt.StepFrame(delta);
            break;
        case K::Screenshot:
            // The request has to come before the step, since it is the next drawn frame that gets
            // saved.
            rt.RequestScreenshot(c.text);
            rt.StepFrame(delta);
            break;
        case K::Quit:
            return 0;
        }
    }
    return 0;
}

} // namespace eng
