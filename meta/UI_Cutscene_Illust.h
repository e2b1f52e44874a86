#pragma once
/// One illustration of the cutscene, bouncing in.
#include "engine/tween/TweenHandle.h"
#include "ui/UI.h"

class CutsceneProperty;
class UI_Image;

class UI_Cutscene_Illust : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Cutscene_Illust";
    static constexpr float SCALE_DURATION = 0.6f;

    bool Initialize() override;
    /// The picture the row names.
    void Set(const CutsceneProperty& prop);
    void OnRelease() override;

private:
    UI_Image* _illustImage = nullptr;
    eng::TweenHandle _scaleTween;
};
