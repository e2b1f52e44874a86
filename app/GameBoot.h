#pragma once
/// Starts the game inside a running engine: the start-up types, then the boot scene.
namespace eng {
class Runtime;
}

bool BootGame(eng::Runtime& runtime);
