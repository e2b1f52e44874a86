// Every screen template of the UI base loads without problems and carries the parts its class looks up by
// name.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_Button.h"
#include "ui/UI_Image.h"
#include "ui/UI_InfoButton.h"
#include "ui/UI_MessagePopup.h"
#include "ui/UI_PopupDim.h"
#include "ui/UI_SkipButton.h"
#include "ui/UI_Text.h"
#include "ui/UI_ToastMessage.h"
#include "ui/UITweenComponent.h"

using namespace uitest;

namespace {

// Instantiates each listed template and checks that named children exist and carry the component
// their class expects. The expectations are a table of template keys and parts, and a part pairs a
// child name with a predicate, so one loop serves every template. A template has to be shipped,
// validate and load without logged errors before its parts are examined. A second test looks at
// how the message popup's background and buttons are drawn.
class PrefabChildNamesTest : public UiFixture {
public:
    PrefabChildNamesTest() : UiFixture(false) {}
};

using Check = std::function<bool(eng::GameObject*)>;
// Builds a predicate that looks at the given object itself, not at its children, so a component
// sitting on the wrong level fails the check.
template <class T> Check Has() {
    return [](eng::GameObject* go) { return go->GetComponent<T>() != nullptr; };
}

struct Part {
    // A view, not a copy: the text must outlive the table, as literals and the classes' name
    // constants do.
    std::string_view name; // empty: the root
    Check check;
};

} // namespace

TEST_F(PrefabChildNamesTest, EveryTemplateHasThePartsItsClassFinds) {
    // Most names come from the constants of the classes, so changing a constant without changing
    // the template fails here. The root may appear several times, once for each demand on it. The
    // toast uses its own predicate to demand an absence: no tween component anywhere below its
    // root.
    const std::vector<std::pair<std::string, std::vector<Part>>> templates = {
        {"UI_MessagePopup",
         {{"", Has<UI_MessagePopup>()},
          {UI_Popup::BODY, Has<UITweenComponent>()},
          {UI_MessagePopup::TITLE, Has<UI_Text>()},
          {UI_MessagePopup::DESC, Has<UI_Text>()},
          {UI_MessagePopup::CONFIRM_BUTTON, Has<UI_Button>()},
          {UI_MessagePopup::CANCEL_BUTTON, Has<UI_Button>()},
          {UI_MessagePopup::CONFIRM_TEXT, Has<UI_Text>()},
          {UI_MessagePopup::CANCEL_TEXT, Has<UI_Text>()},
          {"Dim", Has<UI_PopupDim>()}}},
        {"UI_ToastMessage",
         {{"", Has<UI_ToastMessage>()},
          {"", Has<eng::CanvasGroup>()},
          {"",
           [](eng::GameObject* go) { return go->GetComponentsInChildren<UITweenComponent>(true).empty(); }},
          {UI_Popup::BODY, Has<eng::RectTransform>()},
          {UI_ToastMessage::BG, Has<UI_Image>()},
          {UI_ToastMessage::MESSAGE, Has<UI_Text>()}}},
        {"RewardItemCell",
         {{"", Has<RewardItemCell>()},
          {RewardItemCell::ICON, Has<UI_Image>()},
          {RewardItemCell::QTY, Has<UI_Text>()},
          {RewardItemCell::INFO_BUTTON, Has<UI_InfoButton>()}}},
        {"UI_InfoButton", {{"", Has<UI_InfoButton>()}}},
        {"UI_SkipButton", {{"", Has<UI_SkipButton>()}}},
    };
    std::vector<std::string> shipped = eng::Prefabs::ShippedKeys();
    for (const auto& [key, parts] : templates) {
        SCOPED_TRACE(key);
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), key), shipped.end());
        eng::PrefabReport report = eng::Prefabs::Validate(key);
        EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(report.problems);
        // Has to exist before the instantiation to catch the errors logged during it.
        eng::LogCapture log;
        eng::GameObject* root = eng::Prefabs::Instantiate(key);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(log.Errors().empty());
        for (const Part& part : parts) {
            eng::GameObject* go = part.name.empty() ? root : root->FindChild(part.name);
            // Fatal, because the predicate on the next line dereferences the object. The part name
            // in the message tells which row of the table failed.
            ASSERT_NE(go, nullptr) << part.name;
            EXPECT_TRUE(part.check(go)) << part.name;
        }
        eng::GameObject::Destroy(root);
    }
}

TEST_F(PrefabChildNamesTest, PanelsAndButtonsAreSliced) {
    eng::GameObject* root = eng::Prefabs::Instantiate("UI_MessagePopup");
    for (const char* name : {"BG", "button_Confirm", "button_Cancel"}) {
        auto* image = root->FindChild(name)->GetComponent<eng::Image>();
        ASSERT_NE(image, nullptr) << name;
        // Sliced images keep their corners undistorted when stretched, so one small sprite can
        // serve panels and buttons of different sizes. Without a sprite there would be nothing to
        // slice, hence the check that follows.
        EXPECT_EQ(image->GetType(), eng::Image::Type::Sliced) << name;
        EXPECT_NE(image->GetSprite(), nullptr) << name;
    }
}
