#pragma once
/// A tutorial spotlight request: where the circular mask goes, its message and what a tap or a skip runs.
#include <functional>
#include <optional>
#include <string>

#include "data/CharacterAnimState.h"
#include "engine/base/Math.h"

/// The hand pointer's animations.
enum class PointerAnimation : int { Guide = 0, Idle = 1, Touch1 = 2, Touch2 = 3 };

/// The message shown beside a spotlight by the message character.
struct FocusMsg {
    std::string Desc;
    CharacterAnimState AnimType = CharacterAnimState::A_Idle01;
    /// Screen point of the message.
    eng::Vec2 Position;
};

/// A tap on the spotlight's hit area runs OnFocus then OnComplete; a tap on the dim, once closing is
/// allowed, runs OnComplete then OnSkip.
struct FocusTarget {
    /// Screen point of the target.
    eng::Vec2 Target;
    eng::Vec2 Offset;
    float Radius = 0;
    std::function<void()> OnFocus;
    std::function<void()> OnComplete;
    std::function<void()> OnSkip;
    std::optional<FocusMsg> Msg;
};
