#pragma once
// Shared by the asset tests: temporary shipped and generated folders, file writers, an engine with an empty
// active scene, and a headless renderer for atlas textures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Renderer.h"

namespace eng::test {

class AssetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qh-assets-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        AssetRoots::SetShipped(_root + "/shipped");
        AssetRoots::SetGenerated(_root + "/generated");
        renderer = Renderer::CreateHeadless(64, 64);
        ASSERT_NE(renderer, nullptr);
        Assets::SetRenderer(renderer.get());
    }
    void TearDown() override {
        Assets::Reset();
        Prefabs::ClearCache();
        Resources::UnloadAll();
        AssetRoots::Reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

    /// Writes a file under the shipped folder (relative path), creating folders.
    void Ship(const std::string& relative, const std::string& text) {
        Write(AssetRoots::ShippedPath(relative), text);
    }
    void Generate(const std::string& relative, const std::string& text) {
        Write(AssetRoots::GeneratedPath(relative), text);
    }
    /// A generated atlas <name>.json/.png holding 8x8 sprites with the given names side by side.
    void GenerateAtlas(const std::string& name, const std::vector<std::string>& sprites) {
        PixelBuffer image(int(8 * sprites.size()), 8);
        std::filesystem::create_directories(AssetRoots::GeneratedPath("atlases"));
        ASSERT_TRUE(image.SavePng(AssetRoots::GeneratedPath("atlases/" + name + ".png")));
        std::string table = "{\"image\":\"" + name + ".png\",\"sprites\":[";
        for (size_t i = 0; i < sprites.size(); ++i)
            table += (i ? "," : "") + std::string("{\"name\":\"") + sprites[i] +
                     "\",\"x\":" + std::to_string(8 * i) + ",\"y\":0,\"w\":8,\"h\":8}";
        Generate("atlases/" + name + ".json", table + "]}");
    }

    /// An engine whose active scene is an empty one, so new roots have a home.
    void StartEngine() {
        engine = std::make_unique<Engine>();
        SceneManager::Register("Empty", [](Scene&) {});
        auto op = SceneManager::LoadSceneAsync("Empty");
        while (!op->IsDone())
            engine->Step(1.0 / 60);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine->Step(1.0 / 60);
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;

private:
    static void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string _root;
};

} // namespace eng::test
