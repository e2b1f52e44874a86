#pragma once
// Shared by the asset, pool and audio tests: the headless harness with temporary shipped and generated
// folders, file writers (text, WAV, atlas), an empty active scene, and a helper that awaits a label load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRoots.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefabs.h"
#include "engine/async/Task.h"
#include "engine/core/Scene.h"
#include "engine/render/PixelBuffer.h"
#include "engine/testing/Harness.h"
#include "frame/assets/ResourceManager.h"
#include "frame/managers/GameEvents.h"
#include "sdk/Sdk.h"
#include "tests/game/TestWorld.h"

class FrameAssetsFixture : public TestWorld {
protected:
    void SetUp() override {
        h = std::make_unique<eng::Harness>();
        _root = h->DataDir() + "/assets";
        eng::AssetRoots::SetShipped(_root + "/shipped");
        eng::AssetRoots::SetGenerated(_root + "/generated");
        eng::SceneManager::Register("FrameTest", [](eng::Scene&) {});
        ASSERT_TRUE(h->LoadScene("FrameTest"));
    }
    void TearDown() override {
        resources.reset();
        EndWorld();
    }

    void Ship(const std::string& relative, const std::string& text) {
        Write(eng::AssetRoots::ShippedPath(relative), text);
    }
    void Generate(const std::string& relative, const std::string& text) {
        Write(eng::AssetRoots::GeneratedPath(relative), text);
    }
    /// A generated atlas page atlases/<name>.json/.png with 8x8 sprites of the given names.
    void GenerateAtlas(const std::string& name, const std::vector<std::string>& sprites) {
        eng::PixelBuffer image(int(8 * sprites.size()), 8);
        std::filesystem::create_directories(eng::AssetRoots::GeneratedPath("atlases"));
        ASSERT_TRUE(image.SavePng(eng::AssetRoots::GeneratedPath("atlases/" + name + ".png")));
        std::string table = "{\"image\":\"" + name + ".png\",\"sprites\":[";
        for (size_t i = 0; i < sprites.size(); ++i)
            table += (i ? "," : "") + std::string("{\"name\":\"") + sprites[i] +
                     "\",\"x\":" + std::to_string(8 * i) + ",\"y\":0,\"w\":8,\"h\":8}";
        Generate("atlases/" + name + ".json", table + "]}");
    }
    /// A generated clip audio/<key>.wav of silence.
    void GenerateWav(const std::string& key, double seconds) {
        const int rate = 8000;
        uint32_t samples = uint32_t(seconds * rate);
        uint32_t dataBytes = samples * 2;
        std::string wav = "RIFF";
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                wav.push_back(char((v >> (8 * i)) & 0xff));
        };
        auto u16 = [&](uint16_t v) {
            wav.push_back(char(v & 0xff));
            wav.push_back(char(v >> 8));
        };
        u32(36 + dataBytes);
        wav += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        wav += "data";
        u32(dataBytes);
        wav.append(dataBytes, '\0');
        Generate("audio/" + key + ".wav", wav);
    }

    /// A resource manager whose core label has loaded (the shipped catalogue must be written first).
    ResourceManager& StartResources() {
        resources = std::make_unique<ResourceManager>();
        resources->Initialize();
        EXPECT_TRUE(h->StepUntil([&] { return resources->IsInitialized(); }, 60));
        return *resources;
    }

    /// Loads the label and steps until the load has answered.
    std::optional<bool> LoadAndWait(const std::string& label, int maxFrames = 60) {
        auto result = Load(label);
        h->StepUntil([&] { return result->has_value(); }, maxFrames);
        return *result;
    }
    /// Starts a load; the answer lands in the returned slot.
    std::shared_ptr<std::optional<bool>> Load(const std::string& label) {
        auto result = std::make_shared<std::optional<bool>>();
        Await(resources->LoadLabel(label), result).Forget("label load in a test");
        return result;
    }
    static eng::Task<> Await(eng::Task<bool> load, std::shared_ptr<std::optional<bool>> result) {
        *result = co_await std::move(load);
    }

    std::unique_ptr<ResourceManager> resources;

private:
    static void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string _root;
};
