#pragma once
/// Marks a story character placed in a scene: each time it shows, the character counts as met in the
/// collection.
#include "engine/core/Component.h"

class CharacterAnimationObject : public eng::Component {
public:
    static constexpr const char* TYPE_NAME = "CharacterAnimationObject";

    /// The character table id of the figure, set on the placed object.
    int id = 0;

protected:
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }
};
