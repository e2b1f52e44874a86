#pragma once
/// Sets the outside services up for the desktop game: presenters, offline check, SDK keys and products.

/// Called once by the app at start, before the start-up modules run. Windowed, rewarded ads show in a
/// full-screen overlay (with focus lost, not paused, so it keeps drawing) and purchases ask in a dialog;
/// headless, both stay scripted. Ad loads fail as offline while the device has no network. The SDK keys come
/// from the uncommitted "sdk_settings.json" of the data folder, and the store's products from the
/// monetization settings' product list.
void ConfigureDesktopPlatform(bool headless);
