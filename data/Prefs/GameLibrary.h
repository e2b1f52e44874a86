#pragma once
/// The library name under which the save files name the game's own classes.

/// Written into every save file beside the game's class names; changing it makes old saves unreadable.
inline constexpr const char* GAME_LIBRARY =
    "Quillhaven, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
