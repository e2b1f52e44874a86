#pragma once
/// A skeleton-animated figure in the world: drawn at its object's transform as one item of the world pass,
/// sorted by its sorting layer and order (and any sorting group above it), slots back to front.
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/world/SortingPlace.h"
#include "engine/world/WorldDrawItem.h"

namespace eng {

class SkeletonAnimation final : public Component,
                                public WorldDrawable,
                                public SkeletonAnimator,
                                public SortingPlace {
public:
    static constexpr const char* TYPE_NAME = "SkeletonAnimation";

    Color GetColor() const { return _color; }
    void SetColor(Color color) {
        _color = color;
        Redraw::Mark();
    }

    /// What the figure plays once it wakes with data (prefab placement); empty plays nothing.
    void SetStartingAnimation(std::string name, bool loop) {
        _startAnimation = std::move(name);
        _startLoop = loop;
        Redraw::Mark();
    }

    /// A draw item for every active and enabled figure, unsorted (the world pass calls it).
    static void CollectDraws(const OrthoCamera& camera, std::vector<WorldDrawItem>& out);
    void DrawWorld(Renderer& renderer, const OrthoCamera& camera) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { AdvanceFrame(); }
    std::string Describe() const override;

private:
    Color _color = Color::White();
    std::string _startAnimation;
    bool _startLoop = true;
};

} // namespace eng
