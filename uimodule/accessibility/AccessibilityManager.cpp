/*
 * Keeps the accessibility settings and applies them to the UI elements handed to it. Awake claims
 * the single instance and loads the stored values; a setter changes a value, saves it, which also
 * raises OnAccessibilityChanged, and then, if the setting affects looks, restyles the registered
 * elements. An element is registered on its first ApplyAccessibility, when its original look is
 * recorded. That record is what lets a setting be switched off again.
 */
#include "uimodule/accessibility/AccessibilityManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/KeyValueStore.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "uimodule/utility/PersistentSingleton.h"

namespace uimodule {
namespace {

using Singleton = PersistentSingleton<AccessibilityManager>;

/// A stored number that is not a number, or out of range, is brought into the range.
float Limit(float value, float low, float high, float fallback) {
    // Needed before the clamp, because comparisons with NaN are false and clamp would let it
    // through. Infinity also gives the fallback, not the nearest bound.
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, low, high);
}

} // namespace

AccessibilityManager* AccessibilityManager::Instance() {
    return Singleton::Get("AccessibilityManager");
}

void AccessibilityManager::Awake() {
    // An instance that does not get the claim stops here and loads nothing.
    if (!Singleton::Claim(this)) return;
    LoadAccessibilitySettings();
}

void AccessibilityManager::OnDestroy() {
    Singleton::Release(this);
}

// A player with nothing stored gets text scale 1, touch scale 1.2, haptics on and the other
// switches off. For the switches just the value 1 means on. Loading neither raises the change
// event nor restyles elements.
void AccessibilityManager::LoadAccessibilitySettings() {
    using eng::KeyValueStore;
    _textScaleFactor = Limit(KeyValueStore::GetFloat(TEXT_SCALE_KEY, 1), MIN_TEXT_SCALE, MAX_TEXT_SCALE, 1);
    _highContrastMode = KeyValueStore::GetInt(HIGH_CONTRAST_KEY, 0) == 1;
    _touchAreaEnlargement = KeyValueStore::GetInt(TOUCH_AREA_KEY, 0) == 1;
    _touchAreaScale = Limit(KeyValueStore::GetFloat(TOUCH_AREA_SCALE_KEY, 1.2f), MIN_TOUCH_AREA_SCALE,
                            MAX_TOUCH_AREA_SCALE, 1.2f);
    _useHapticFeedback = KeyValueStore::GetInt(HAPTIC_KEY, 1) == 1;
}

// The event comes after the write, so listeners see the new values in the store. In SetTextScale
// and SetHighContrast it also comes before the registered elements are restyled, so a listener
// must not rely on their new look yet.
void AccessibilityManager::SaveAccessibilitySettings() {
    using eng::KeyValueStore;
    KeyValueStore::SetFloat(TEXT_SCALE_KEY, _textScaleFactor);
    KeyValueStore::SetInt(HIGH_CONTRAST_KEY, _highContrastMode ? 1 : 0);
    KeyValueStore::SetInt(TOUCH_AREA_KEY, _touchAreaEnlargement ? 1 : 0);
    KeyValueStore::SetFloat(TOUCH_AREA_SCALE_KEY, _touchAreaScale);
    KeyValueStore::SetInt(HAPTIC_KEY, _useHapticFeedback ? 1 : 0);
    KeyValueStore::Save();
    OnAccessibilityChanged.Raise();
}

void AccessibilityManager::SetTextScale(float scaleFactor) {
    // The fallback is the current factor, so NaN or infinity leaves the scale as it was.
    _textScaleFactor = Limit(scaleFactor, MIN_TEXT_SCALE, MAX_TEXT_SCALE, _textScaleFactor);
    SaveAccessibilitySettings();
    ApplyAllRegisteredElements();
}

void AccessibilityManager::SetHighContrast(bool enable) {
    _highContrastMode = enable;
    SaveAccessibilitySettings();
    ApplyAllRegisteredElements();
}

// No element's look depends on this setting, so nothing is reapplied.
void AccessibilityManager::SetHapticFeedback(bool enable) {
    _useHapticFeedback = enable;
    SaveAccessibilitySettings();
}

void AccessibilityManager::ApplyAllRegisteredElements() {
    // Elements do not announce their destruction here, so the entries of dead ones are dropped
    // before each pass.
    std::erase_if(_registeredElements, [](const Element& e) { return !e.rect.IsUsable(); });
    for (Element& element : _registeredElements)
        Apply(element);
}

// May be called repeatedly for the same element: later calls reuse its entry, so the recorded base
// values are not overwritten by already scaled ones.
void AccessibilityManager::ApplyAccessibility(eng::RectTransform* element) {
    if (!element || element->IsBeingDestroyed()) return;
    Apply(Register(*element));
}

// Returns the existing entry or records a new one from the element's present look, which is why it
// must run before Apply changes anything. The reference points into the vector and may dangle
// after the next registration, so use it at once and do not store it.
AccessibilityManager::Element& AccessibilityManager::Register(eng::RectTransform& rect) {
    for (Element& e : _registeredElements)
        if (e.rect.Get() == &rect) return e;
    Element e;
    e.rect = &rect;
    eng::GameObject* go = rect.GetGameObject();
    if (const auto* text = go->GetComponent<eng::Text>()) {
        e.baseFontSize = text->FontSize();
        e.textColor = text->GetColor();
    }
    if (const auto* image = go->GetComponent<eng::Image>()) {
        e.imageColor = image->GetColor();
        e.hitAreaScale = image->HitAreaScale();
    }
    _registeredElements.push_back(e);
    return _registeredElements.back();
}

void AccessibilityManager::Apply(Element& e) {
    eng::RectTransform* rect = e.rect.Get();
    if (!rect) return;
    eng::GameObject* go = rect->GetGameObject();
    eng::Text* text = go->GetComponent<eng::Text>();
    eng::Image* image = go->GetComponent<eng::Image>();

    // Each setting touches an element only while it is on or to undo what it did, so screens may still
    // change what the settings leave alone.
    if (text && (_textScaleFactor != 1 || e.scaled)) {
        // Computed from the base size, not the current one, so repeated passes do not add up: a
        // base of 20 at factor 1.25 gives 25 each time. Back at factor 1, the scaled flag lets
        // this run once more to restore 20 and is then cleared. Very small results are held at 1.
        text->SetFontSize(std::max(1, int(std::lround(float(e.baseFontSize) * _textScaleFactor))));
        e.scaled = _textScaleFactor != 1;
    }
    // Acts just when the setting differs from what this element already has. The colours are
    // recorded again at the moment of switching on, so a colour the screen set after registration
    // is the one that comes back.
    if (_highContrastMode != e.contrasted) {
        if (_highContrastMode) {
            if (text) e.textColor = text->GetColor();
            if (image) e.imageColor = image->GetColor();
        }
        if (text) text->SetColor(_highContrastMode ? highContrastTextColor : e.textColor);
        // The tag spares the image alone; a text on the same object still changes colour.
        if (image && !go->CompareTag(IGNORE_TAG))
            image->SetColor(_highContrastMode ? highContrastBackgroundColor : e.imageColor);
        e.contrasted = _highContrastMode;
    }
    if (go->GetComponent<eng::Button>() && _touchAreaEnlargement != e.enlarged) {
        // The touch area is the image's hit area; a button without an image gets an invisible one.
        if (!image) {
            // Alpha 0 keeps the added image out of sight while it provides the hit area.
            image = go->AddComponent<eng::Image>();
            image->SetColor({1, 1, 1, 0});
            e.hitAreaScale = image->HitAreaScale();
        }
        // Recorded just before enlarging, so switching off restores the scale the image had then,
        // not the one from registration.
        if (_touchAreaEnlargement) e.hitAreaScale = image->HitAreaScale();
        image->SetHitAreaScale(_touchAreaEnlargement ? eng::Vec2{_touchAreaScale, _touchAreaScale}
                                                     : e.hitAreaScale);
        e.enlarged = _touchAreaEnlargement;
    }
}

} // namespace uimodule
