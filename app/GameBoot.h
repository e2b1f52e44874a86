#pragma once
/// Starts the game inside a running engine: the start-up types, then the boot scene.
namespace eng {
class Runtime;
}

/// Before Init: the boot screen's art is decoded while the window opens.
void PrepareBoot(eng::Runtime& runtime);
bool BootGame(eng::Runtime& runtime);
/// A fresh save plays as one past the tutorials: no tutorial starts and the bag shows (a harness flag).
void SkipTutorials();
