#pragma once
/// Alpha, interactivity and hit blocking for a whole subtree; nested groups multiply and combine.
#include "engine/core/Component.h"

namespace eng {

class GameObject;

class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    /// Off: graphics below take no hits (pointers pass through to what is behind).
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on);

    /// Product of the enabled groups' alpha on the object and its ancestors.
    static float EffectiveAlpha(const GameObject* go);
    /// False when an enabled group on the object or above is not interactable.
    static bool AllowsInteraction(const GameObject* go);
    /// False when an enabled group on the object or above does not block hits.
    static bool AllowsRaycasts(const GameObject* go);

protected:
    bool WantsUpdate() const override { return false; }

private:
    static float Clamp(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace eng
