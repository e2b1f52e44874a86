/*
 * Translates SDL events into raw input items. Input state is not changed here: an accepted event
 * is queued, and ProcessQueued applies it later in the input phase. Positions become pixels from
 * the viewport's minimum corner with y pointing up, and event types without a case are dropped.
 */
#include <SDL2/SDL.h>

#include "engine/input/Input.h"

namespace eng {

void Input::HandleSdlEvent(const SDL_Event& event, float scaleToPixels, int windowHeightPixels,
                           int windowWidthPixels, const Rect& viewport) {
    const Vec2 origin = viewport.Min();
    // With scale 2 and a window 1000 pixels high, (100, 50) becomes (200, 900); a viewport
    // starting at (40, 0) makes it (160, 900).
    auto toPixels = [&](float x, float y) {
        return Vec2{x * scaleToPixels, float(windowHeightPixels) - y * scaleToPixels} - origin;
    };
    // A press on the bars beside a viewport reaches nothing; its release finds no contact and is ignored.
    auto outside = [&](Vec2 p) {
        // An empty viewport filters nothing. The far edges count as outside: at width 100, x = 99
        // is in and x = 100 is out.
        return viewport.w > 0 && viewport.h > 0 &&
               (p.x < 0 || p.y < 0 || p.x >= viewport.w || p.y >= viewport.h);
    };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // Touches also arrive as synthetic mouse events; the finger events below cover them.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        Queue({RawKind::MouseMove, Source::Mouse, 0, toPixels(float(event.motion.x), float(event.motion.y))});
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                     : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : -1;
        if (button < 0) return;
        Raw raw{RawKind::MouseButton, Source::Mouse, 0,
                toPixels(float(event.button.x), float(event.button.y))};
        // Only presses are filtered, so a drag that began inside still ends when it is released
        // over the bars.
        if (event.type == SDL_MOUSEBUTTONDOWN && outside(raw.position)) return;
        raw.button = button;
        raw.down = event.type == SDL_MOUSEBUTTONDOWN;
        Queue(std::move(raw));
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        // SDL negates both axes in flipped mode; this turns them back.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Queue({RawKind::Wheel, Source::Mouse, 0,
               Vec2{float(event.wheel.x) * flip, float(event.wheel.y) * flip}});
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The counterpart of the mouse checks above: touches that SDL makes from the mouse are
        // already covered by the mouse events.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        float h = float(windowHeightPixels);
        // Finger coordinates run from 0 to 1, so they are multiplied by the window's pixel size
        // and not by scaleToPixels. Without a known width a 9:16 portrait window is assumed:
        // height 1920 gives 1080.
        float w = windowWidthPixels > 0 ? float(windowWidthPixels) : h * 9.0f / 16.0f;
        Vec2 position = Vec2{event.tfinger.x * w, (1.0f - event.tfinger.y) * h} - origin;
        RawKind kind = event.type == SDL_FINGERDOWN ? RawKind::TouchDown
                       : event.type == SDL_FINGERUP ? RawKind::TouchUp
                                                    : RawKind::TouchMove;
        if (kind == RawKind::TouchDown && outside(position)) return;
        Queue({kind, Source::SdlTouch, int64_t(event.tfinger.fingerId), position});
        return;
    }
    case SDL_TEXTINPUT: {
        Raw raw{RawKind::Text};
        raw.text = event.text.text;
        Queue(std::move(raw));
        return;
    }
    case SDL_TEXTEDITING: {
        Raw raw{RawKind::Composition};
        raw.text = event.edit.text;
        Queue(std::move(raw));
        return;
    }
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        // Printable characters arrive as SDL_TEXTINPUT, so only editing keys pass. Key repeats are
        // not filtered, so holding Backspace keeps deleting.
        if (key != SDLK_BACKSPACE && key != SDLK_RETURN && key != SDLK_KP_ENTER) return;
        Raw raw{RawKind::Key};
        raw.key = key == SDLK_BACKSPACE ? EditKey::Backspace : EditKey::Enter;
        Queue(std::move(raw));
        return;
    }
    default:
        return;
    }
}

} // namespace eng
