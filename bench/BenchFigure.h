#pragma once
// A skeleton as big as the game's figures, shared by the benchmarks that animate figures.
#include <memory>
#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/base/Json.h"

namespace bench {

inline constexpr int FIGURES = 10;
inline constexpr int BONES = 12;

// A figure as big as the game's: twelve bones in a chain of limbs, a slot each, and a 2.4 s animation with
// a rotation wave of nine keys on every bone, a scale and a translation, and an attachment swap.
inline std::shared_ptr<const eng::SkeletonData> FigureData() {
    eng::Json bones = eng::Json::array({{{"name", "b0"}}});
    eng::Json slots = eng::Json::array();
    eng::Json skin = eng::Json::object();
    eng::Json channels = eng::Json::object();
    for (int i = 0; i < BONES; ++i) {
        std::string name = "b" + std::to_string(i);
        if (i > 0)
            bones.push_back(
                {{"name", name}, {"parent", "b" + std::to_string((i - 1) / 3)}, {"x", 10}, {"y", 20}});
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", "a"}});
        skin[name] = {{"a", {{"sprite", "part"}}}, {"b", {{"sprite", "part"}}}};
        eng::Json rotate = eng::Json::array();
        for (int k = 0; k <= 8; ++k)
            rotate.push_back({0.3 * k, 10.0 * ((k % 4) - 2)});
        channels[name] = {{"rotate", rotate}};
    }
    channels["b0"]["scale"] = {{0, 1, 1, "smooth"}, {1.2, 1.05, 0.95, "smooth"}, {2.4, 1, 1}};
    channels["b1"]["translate"] = {{0, 0, 0, "smooth"}, {1.2, 0, 20, "smooth"}, {2.4, 0, 0}};
    eng::Json doc = {
        {"bones", bones},
        {"slots", slots},
        {"skins", {{"default", skin}}},
        {"animations",
         {{"idle", {{"duration", 2.4}, {"bones", channels}, {"slots", {{"b5", {{0, "a"}, {1.2, "b"}}}}}}}}}};
    std::string error;
    return eng::SkeletonData::Parse(doc, "Figure", error);
}

} // namespace bench
