// The accessibility settings: what is stored and read back, and how they change registered elements and
// give them back when switched off.
#include "engine/base/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/accessibility/AccessibilityManager.h"

using namespace uimtest;
using eng::KeyValueStore;
using uimodule::AccessibilityManager;

namespace {

// Tests plant values in the key-value store and restart the manager to see them read, or change
// settings on a live manager and look at the elements registered with it.
class AccessibilityTest : public UiModuleFixture {
protected:
    AccessibilityManager* Manager() { return AccessibilityManager::Instance(); }
    /// A fresh manager, reading what is stored now.
    AccessibilityManager* Restart() {
        // The frame after Destroy lets the old manager go before Instance is asked again. Pointers
        // to the earlier manager must not be used after this call.
        if (AccessibilityManager* old = AccessibilityManager::Instance()) {
            eng::GameObject::Destroy(old->GetGameObject());
            h->Step();
        }
        return AccessibilityManager::Instance();
    }
    eng::RectTransform* Label(int size = 30) {
        eng::RectTransform* rect = MakeRect("Label", canvas, {300, 80});
        auto* text = rect->GetGameObject()->AddComponent<eng::Text>();
        text->SetFontSize(size);
        text->SetColor(eng::Color::Hex(0x553322));
        return rect;
    }
    // Has both an Image, which takes the colour and the hit test, and a Button, which makes it
    // count for touch enlargement.
    eng::RectTransform* ButtonElement() {
        eng::RectTransform* rect = MakeRect("Button", canvas, {200, 80});
        rect->GetGameObject()->AddComponent<eng::Image>()->SetColor(eng::Color::Hex(0x44AA66));
        rect->GetGameObject()->AddComponent<eng::Button>();
        return rect;
    }
    static eng::Text* TextOf(eng::RectTransform* r) { return r->GetGameObject()->GetComponent<eng::Text>(); }
    // Null for an element without an image, such as a Label.
    static eng::Image* ImageOf(eng::RectTransform* r) {
        return r->GetGameObject()->GetComponent<eng::Image>();
    }
};

} // namespace

TEST_F(AccessibilityTest, WithNothingStoredTheDefaultsHold) {
    AccessibilityManager* m = Manager();
    EXPECT_FLOAT_EQ(m->TextScaleFactor(), 1);
    EXPECT_FALSE(m->HighContrastMode());
    EXPECT_FALSE(m->TouchAreaEnlargement());
    // The scale has its own default even while enlargement is switched off.
    EXPECT_FLOAT_EQ(m->TouchAreaScale(), 1.2f);
    EXPECT_TRUE(m->UseHapticFeedback());
    EXPECT_EQ(m, Manager());
}

TEST_F(AccessibilityTest, StoredValuesAreReadAndKeptInRange) {
    struct Case {
        float storedScale;
        int storedContrast;
        float storedTouchScale;
        float scale;
        bool contrast;
        float touchScale;
    };
    // Text scale is held to 0.8 to 1.5 and touch scale to 1 to 1.5, so a stored 3 and 9 both read
    // as 1.5, while 0.1 and 0.5 read as 0.8 and 1. A stored contrast of 2 counts as off; of these
    // values just 1 means on.
    const Case cases[] = {
        {1.2f, 1, 1.3f, 1.2f, true, 1.3f},
        {3, 2, 9, 1.5f, false, 1.5f},
        {0.1f, 0, 0.5f, 0.8f, false, 1},
    };
    for (const Case& c : cases) {
        KeyValueStore::SetFloat(AccessibilityManager::TEXT_SCALE_KEY, c.storedScale);
        KeyValueStore::SetInt(AccessibilityManager::HIGH_CONTRAST_KEY, c.storedContrast);
        KeyValueStore::SetFloat(AccessibilityManager::TOUCH_AREA_SCALE_KEY, c.storedTouchScale);
        // Stored values are read when a manager starts, so each case needs a new one after writing
        // the keys.
        AccessibilityManager* m = Restart();
        EXPECT_FLOAT_EQ(m->TextScaleFactor(), c.scale) << c.storedScale;
        EXPECT_EQ(m->HighContrastMode(), c.contrast) << c.storedContrast;
        EXPECT_FLOAT_EQ(m->TouchAreaScale(), c.touchScale) << c.storedTouchScale;
    }
}

TEST_F(AccessibilityTest, EverySettingChangeIsStoredAndAnnounced) {
    AccessibilityManager* m = Manager();
    int changes = 0;
    m->OnAccessibilityChanged.Add(this, [&] { ++changes; });
    m->SetTextScale(2);
    EXPECT_FLOAT_EQ(m->TextScaleFactor(), 1.5f);
    m->SetTextScale(0.5f);
    // What is stored is the clamped 0.8, not the 0.5 that was asked for.
    EXPECT_FLOAT_EQ(KeyValueStore::GetFloat(AccessibilityManager::TEXT_SCALE_KEY), 0.8f);
    m->SetHighContrast(true);
    EXPECT_EQ(KeyValueStore::GetInt(AccessibilityManager::HIGH_CONTRAST_KEY), 1);
    m->SetHapticFeedback(false);
    EXPECT_EQ(KeyValueStore::GetInt(AccessibilityManager::HAPTIC_KEY), 0);
    // Two scale changes, one contrast change and one haptic change, each announced once.
    EXPECT_EQ(changes, 4);
    // No touch setting was changed here, yet its keys hold the current values: storing one change
    // writes the other settings along with it.
    EXPECT_FLOAT_EQ(KeyValueStore::GetFloat(AccessibilityManager::TOUCH_AREA_SCALE_KEY), 1.2f);
    EXPECT_EQ(KeyValueStore::GetInt(AccessibilityManager::TOUCH_AREA_KEY), 0);
    AccessibilityManager* again = Restart();
    EXPECT_FLOAT_EQ(again->TextScaleFactor(), 0.8f);
    EXPECT_TRUE(again->HighContrastMode());
    EXPECT_FALSE(again->UseHapticFeedback());
}

// Scaling always starts from the size a text had when registered, so repeated changes don't build
// up.
TEST_F(AccessibilityTest, TextScaleWorksFromEachTextsOwnSize) {
    AccessibilityManager* m = Manager();
    eng::RectTransform* small = Label(20);
    eng::RectTransform* large = Label(40);
    m->ApplyAccessibility(small);
    m->ApplyAccessibility(large);
    // Registering the same element again must not add a second entry, so the count stays at 2.
    m->ApplyAccessibility(small);
    EXPECT_EQ(m->RegisteredCount(), 2);
    m->SetTextScale(1.5f);
    EXPECT_EQ(TextOf(small)->FontSize(), 30);
    EXPECT_EQ(TextOf(large)->FontSize(), 60);
    // 1.2 x 20 = 24; working from the current 30 would give 36.
    m->SetTextScale(1.2f);
    EXPECT_EQ(TextOf(small)->FontSize(), 24) << "not 1.2 x 30";
    m->SetTextScale(1);
    EXPECT_EQ(TextOf(small)->FontSize(), 20);
    EXPECT_EQ(TextOf(large)->FontSize(), 40);

    // After the frame that completes the destruction, applying to all elements drops the dead
    // entry and the count falls from 2 to 1.
    eng::GameObject::Destroy(large->GetGameObject());
    h->Step();
    m->ApplyAllRegisteredElements();
    EXPECT_EQ(m->RegisteredCount(), 1);
}

TEST_F(AccessibilityTest, HighContrastRecoloursAndSwitchingItOffGivesTheColoursBack) {
    AccessibilityManager* m = Manager();
    eng::RectTransform* label = Label();
    eng::RectTransform* button = ButtonElement();
    // Carries an image and a text on one object, so the tag's different effect on each can be seen
    // side by side.
    eng::RectTransform* tagged = ButtonElement();
    tagged->GetGameObject()->AddComponent<eng::Text>()->SetColor(eng::Color::Hex(0x112233));
    // Tagged before it is registered with the manager.
    tagged->GetGameObject()->SetTag(AccessibilityManager::IGNORE_TAG);
    for (eng::RectTransform* e : {label, button, tagged})
        m->ApplyAccessibility(e);

    m->SetHighContrast(true);
    EXPECT_EQ(TextOf(label)->GetColor(), m->highContrastTextColor);
    EXPECT_EQ(ImageOf(button)->GetColor(), m->highContrastBackgroundColor);
    EXPECT_EQ(ImageOf(tagged)->GetColor(), eng::Color::Hex(0x44AA66)) << "the tag exempts images";
    EXPECT_EQ(TextOf(tagged)->GetColor(), m->highContrastTextColor) << "but not texts";

    // The colours that come back are those each element had when it was registered.
    m->SetHighContrast(false);
    EXPECT_EQ(TextOf(label)->GetColor(), eng::Color::Hex(0x553322));
    EXPECT_EQ(ImageOf(button)->GetColor(), eng::Color::Hex(0x44AA66));
    EXPECT_EQ(TextOf(tagged)->GetColor(), eng::Color::Hex(0x112233));
}

TEST_F(AccessibilityTest, TheHapticSwitchTouchesNoElement) {
    AccessibilityManager* m = Manager();
    eng::RectTransform* label = Label();
    m->ApplyAccessibility(label);
    // Changed behind the manager's back: had the haptic switch reapplied the settings, the label
    // would return to its registered 0x553322.
    TextOf(label)->SetColor(eng::Color::Hex(0xFF0000));
    m->SetHapticFeedback(false);
    EXPECT_EQ(TextOf(label)->GetColor(), eng::Color::Hex(0xFF0000));
}

TEST_F(AccessibilityTest, EnlargedTouchAreasGrowButtons) {
    // The switch is written straight to the store, so the manager must be restarted to see it. The
    // scale stays at its default of 1.2.
    KeyValueStore::SetInt(AccessibilityManager::TOUCH_AREA_KEY, 1);
    AccessibilityManager* m = Restart();
    eng::RectTransform* button = ButtonElement();
    eng::RectTransform* label = Label();
    m->ApplyAccessibility(button);
    m->ApplyAccessibility(label);
    // 200 x 80 takes touches over 240 x 96.
    const eng::Vec2 centre = button->ScreenCenter();
    // Turns canvas units into screen units, because hit tests take screen positions and the canvas
    // may be scaled.
    const float perUnit = button->ScreenRect().w / 200;
    // The points lie between the old and new edges: 115 is beyond the half width of 100 but inside
    // 120, and 46 is beyond 40 but inside 48. At 125 the touch misses even the enlarged area.
    EXPECT_TRUE(ImageOf(button)->HitTest(centre + eng::Vec2{115 * perUnit, 0}, nullptr));
    EXPECT_TRUE(ImageOf(button)->HitTest(centre + eng::Vec2{0, 46 * perUnit}, nullptr));
    EXPECT_FALSE(ImageOf(button)->HitTest(centre + eng::Vec2{125 * perUnit, 0}, nullptr));
    // Applying the settings must not add an image to the label just to widen its touch area.
    EXPECT_EQ(ImageOf(label), nullptr) << "an element without a button is left alone";
}
