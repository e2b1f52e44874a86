#pragma once
/// The module's accessibility settings (text scale, high contrast, enlarged touch areas, haptic feedback):
/// kept in the engine's key-value store and applied to the UI elements screens register with it. Every
/// element keeps its own sizes and colours, so a setting switched off or scaled back restores them. One
/// persistent instance, which loads the stored settings when it wakes.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {
class RectTransform;
}

namespace uimodule {

class AccessibilityManager final : public eng::Component {
public:
    static constexpr std::string_view TYPE_NAME = "AccessibilityManager";
    static constexpr const char* TEXT_SCALE_KEY = "Accessibility_TextScale";
    static constexpr const char* HIGH_CONTRAST_KEY = "Accessibility_HighContrast";
    static constexpr const char* TOUCH_AREA_KEY = "Accessibility_TouchArea";
    static constexpr const char* TOUCH_AREA_SCALE_KEY = "Accessibility_TouchAreaScale";
    static constexpr const char* HAPTIC_KEY = "Accessibility_Haptic";
    /// Images on objects with this tag keep their colour in high contrast (their texts do not).
    static constexpr const char* IGNORE_TAG = "IgnoreAccessibility";
    static constexpr float MIN_TEXT_SCALE = 0.8f;
    static constexpr float MAX_TEXT_SCALE = 1.5f;
    static constexpr float MIN_TOUCH_AREA_SCALE = 1;
    static constexpr float MAX_TOUCH_AREA_SCALE = 1.5f;

    // The two colours come from where the manager is placed; the other settings from the store.
    eng::Color highContrastTextColor = eng::Color::White();
    eng::Color highContrastBackgroundColor{0, 0, 0, 1};

    /// Raised after every save.
    eng::Event<> OnAccessibilityChanged;

    /// The registered manager, created on demand.
    static AccessibilityManager* Instance();

    /// Registers the element (once) and applies the settings to it.
    void ApplyAccessibility(eng::RectTransform* element);
    /// Drops destroyed elements, then applies the settings to the others in registration order.
    void ApplyAllRegisteredElements();
    /// Limited to 0.8 .. 1.5; stores the settings and applies them again.
    void SetTextScale(float scaleFactor);
    void SetHighContrast(bool enable);
    /// Stores the settings; nothing is applied again.
    void SetHapticFeedback(bool enable);
    /// Writes the five settings, saves the store and raises OnAccessibilityChanged.
    void SaveAccessibilitySettings();

    float TextScaleFactor() const { return _textScaleFactor; }
    bool HighContrastMode() const { return _highContrastMode; }
    bool TouchAreaEnlargement() const { return _touchAreaEnlargement; }
    float TouchAreaScale() const { return _touchAreaScale; }
    bool UseHapticFeedback() const { return _useHapticFeedback; }
    int RegisteredCount() const { return int(_registeredElements.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    /// An element with what it had before the settings touched it.
    struct Element {
        eng::WeakRef<eng::RectTransform> rect;
        int baseFontSize = 0;
        bool scaled = false;
        eng::Color textColor;
        eng::Color imageColor;
        bool contrasted = false;
        eng::Vec2 hitAreaScale{1, 1};
        bool enlarged = false;
    };

    void LoadAccessibilitySettings();
    Element& Register(eng::RectTransform& element);
    void Apply(Element& element);

    float _textScaleFactor = 1;
    bool _highContrastMode = false;
    bool _touchAreaEnlargement = false;
    float _touchAreaScale = 1.2f;
    bool _useHapticFeedback = true;
    std::vector<Element> _registeredElements;
};

} // namespace uimodule
