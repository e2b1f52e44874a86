#pragma once
/// The cutscene's chat list: scrolls like any list, and tells a short tap (quick, hardly moved) apart from
/// a press or drag that only scrolls.
#include "engine/base/Math.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "ui/UI_ScrollView.h"

class UI_CutsceneScrollView : public UI_ScrollView,
                              public eng::IPointerDownHandler,
                              public eng::IPointerUpHandler {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CutsceneScrollView";
    /// Seconds and pixels within which a press counts as a tap.
    static constexpr float CLICK_TIME_THRESHOLD = 0.3f;
    static constexpr float CLICK_DISTANCE = 10;

    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerUp(eng::PointerEventData& data) override;

    /// Raised on a tap.
    eng::Event<> OnClickDetected;

private:
    double _pointerDownTime = 0;
    eng::Vec2 _pointerDownPos;
};
