#pragma once
/// Starts the game inside a running engine: reads the asset catalogue and loads the first scene.
bool BootGame();
