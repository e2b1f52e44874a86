#pragma once
/// The game services a save record reports to, while the game runs: records never start Main themselves,
/// so they stay usable on their own (tools, tests) and then simply report nothing.
#include "engine/core/GameObject.h"
#include "frame/managers/Main.h"

class RunningServices {
public:
    /// Main's object exists: the game has started its services.
    static bool IsRunning() { return eng::GameObject::Find(Main::OBJECT_NAME) != nullptr; }
    static EventManager* Events() { return IsRunning() ? Main::Event() : nullptr; }
    static LocalizationManager* Locale() { return IsRunning() ? Main::Locale() : nullptr; }
};
