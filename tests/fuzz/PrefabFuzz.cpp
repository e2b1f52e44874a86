// libFuzzer target for the prefab loader: arbitrary text read as a prefab file and built, with every
// component type of the game known, under an inactive holder, then destroyed. Unknown types, properties and
// references are logged and skipped; nothing may crash.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/assets/Prefabs.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "frame/boot/GameStartup.h"

namespace {

std::unique_ptr<eng::Engine> g_engine;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetConsole(false);
    g_engine = std::make_unique<eng::Engine>();
    GameStartup::RegisterTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = eng::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json || !json.Value().is_object()) return 0;
    eng::GameObject* holder = eng::GameObject::CreateIn(eng::SceneManager::PersistentScene(), "FuzzHolder");
    holder->SetActive(false);
    eng::Prefabs::InstantiateEntry(json.Value(), holder, "fuzz");
    eng::GameObject::DestroyImmediate(holder);
    return 0;
}
