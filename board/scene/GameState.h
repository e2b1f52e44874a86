#pragma once
/// The board scene's play state, which gates item selection, and the event raised when it turns InTutorial.
#include "engine/core/Event.h"

enum class GameState : int { None = -1, Playing = 0, InTutorial = 1, Cutscene = 2 };

/// Static state of the board scene. The board scene sets it; items read it. Setting the same value raises
/// nothing.
class BoardSceneState {
public:
    static GameState Get() { return _state; }
    static void Set(GameState state) {
        if (_state == state) return;
        _state = state;
        if (state == GameState::InTutorial) OnGameTutorial.Raise();
    }
    static inline eng::Event<> OnGameTutorial;

    /// Back to None with no handlers (tests).
    static void ResetForTests() {
        _state = GameState::None;
        OnGameTutorial.Clear();
    }

private:
    static inline GameState _state = GameState::None;
};
