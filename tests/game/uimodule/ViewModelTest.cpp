// View models: named commands, the relay command, the binders of buttons, toggles and texts, a view that
// binds its view model when the navigator initialises it, and the ad operations.
#include <any>
#include <stdexcept>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/game/uimodule/UiModuleFixture.h"
#include "uimodule/viewmodel/RelayCommand.h"
#include "uimodule/viewmodel/UIViewExtensions.h"
#include "uimodule/viewmodel/ViewModelUI.h"

using namespace uimtest;
using uimodule::RelayCommand;
using uimodule::UIViewExtensions;
using uimodule::ViewModelBase;

namespace {

/// A shop view model: a coin count shown as text, a sound switch, and a buy command allowed while coins
/// last.
class ShopModel : public ViewModelBase {
public:
    int initialised = 0;
    // Three coins let Buy run three times before its test refuses.
    int64_t coins = 3;
    bool sound = true;
    int bought = 0;

    void Initialize() override {
        // The count lets the navigator test see one initialisation for each opening.
        ++initialised;
        // The getter reads the field when it is asked, so a new count reaches a bound control only
        // after a change is raised.
        RegisterProperty("Coins", [this] { return Value(coins); });
        // This is the one property with a setter. std::get throws when the value holds another
        // type, so a writer has to pass a bool.
        RegisterProperty(
            "Sound", [this] { return Value(sound); }, [this](const Value& v) { sound = std::get<bool>(v); });
        // Monostate stands for a property that exists but has no value, which is a different case
        // from an unregistered name.
        RegisterProperty("Title", [] { return Value(std::monostate{}); });
        // The test is asked again for each click, so the command stops being executable as soon as
        // a run takes the last coin. A run changes the field without raising a change of Coins.
        RegisterCommand("Buy", std::make_shared<RelayCommand>([this] { ++bought, --coins; },
                                                              [this] { return coins > 0; }));
    }
    void CleanUp() override {}

    // The field is stored before the change is raised, because a bound text reads the property
    // back during the notification. In the other order it would show the old count.
    void SetCoins(int64_t value) {
        coins = value;
        RaisePropertyChanged("Coins");
    }
    void SetSound(bool on) {
        sound = on;
        RaisePropertyChanged("Sound");
    }
    // Announces a name even when its field has not changed, or when another field has.
    void Notify(const std::string& name) { RaisePropertyChanged(name); }
    // Lets a test register a command after the model was initialised or bound. A name that is
    // already taken gets the new command.
    void Replace(const std::string& name, std::shared_ptr<uimodule::ICommand> command) {
        RegisterCommand(name, std::move(command));
    }
    eng::Task<bool> Interstitial(bool ignoreCondition) { return ShowInterstitialAsync(ignoreCondition); }
    eng::Task<bool> Reward() { return ShowRewardVideoAsync(); }
};

// The view's model comes from the base class. coinsText has to be set before the view is opened,
// since the binding uses it.
class ShopView : public uimodule::ViewModelUI<ShopModel> {
public:
    eng::Text* coinsText = nullptr;
    int binds = 0;

protected:
    // Runs again on every initialisation with the same text and model. That is harmless only
    // because BindText replaces the earlier binding of a text instead of adding a second one.
    void BindViewModel() override {
        ++binds;
        UIViewExtensions::BindText(coinsText, &ViewModel(), "Coins", "{0} coins");
    }
};

class ViewModelTest : public UiModuleFixture {
protected:
    void SetUp() override {
        UiModuleFixture::SetUp();
        // These tests bind the model directly and not through a view, so nothing else would
        // register its names.
        model.Initialize();
    }
    eng::Button* MakeButton() {
        eng::RectTransform* rect = MakeRect("Buy", canvas, {200, 100});
        rect->GetGameObject()->AddComponent<eng::Image>();
        return rect->GetGameObject()->AddComponent<eng::Button>();
    }
    eng::Text* MakeText(const std::string& name = "Label") {
        return MakeRect(name, canvas, {300, 80})->GetGameObject()->AddComponent<eng::Text>();
    }
    eng::Toggle* MakeToggle() {
        eng::RectTransform* rect = MakeRect("Sound", canvas, {100, 100});
        rect->GetGameObject()->AddComponent<eng::Image>();
        return rect->GetGameObject()->AddComponent<eng::Toggle>();
    }
    // Goes through a tap at the button's centre on the screen instead of raising OnClick, so the
    // input path is tested too.
    void Click(eng::Button* b) { h->Tap(b->GetComponent<eng::RectTransform>()->ScreenCenter()); }

    // Held by value, so it outlives TearDown: the test framework destroys the fixture only
    // afterwards.
    ShopModel model;
};

} // namespace

TEST_F(ViewModelTest, CommandsByNameAndTheRelayCommand) {
    // Two separate objects, so that comparing addresses tells which of them the name holds.
    auto first = std::make_shared<RelayCommand>([] {});
    auto second = std::make_shared<RelayCommand>([] {});
    model.Replace("Open", first);
    model.Replace("Open", second);
    EXPECT_EQ(model.GetCommand("Open"), second.get());
    // An unknown name gives null and does not throw.
    EXPECT_EQ(model.GetCommand("Missing"), nullptr);

    // Without a test a command is always executable; Execute does not ask the test.
    EXPECT_TRUE(first->CanExecute({}));
    int runs = 0;
    // The action adds its parameter and the test refuses everything. CanExecute with 1 adds
    // nothing and Execute with 2 adds 2, so the sum shows both that the action ran once and which
    // parameter it got.
    RelayCommand never([&](const std::any& p) { runs += std::any_cast<int>(p); },
                       [](const std::any&) { return false; });
    EXPECT_FALSE(never.CanExecute(std::any(1)));
    never.Execute(std::any(2));
    EXPECT_EQ(runs, 2);
    // Raising with no listener has to be harmless. The second raise below passes the command
    // itself as the sender.
    never.RaiseCanExecuteChanged();
    uimodule::ICommand* sender = nullptr;
    never.CanExecuteChanged().Add(this, [&](uimodule::ICommand* c) { sender = c; });
    never.RaiseCanExecuteChanged();
    EXPECT_EQ(sender, &never);

    // An empty action is refused when the command is built, in both forms of the constructor,
    // instead of failing later when it is executed.
    EXPECT_THROW(RelayCommand(RelayCommand::Action{}), std::invalid_argument);
    EXPECT_THROW(RelayCommand(std::function<void()>{}), std::invalid_argument);
}

TEST_F(ViewModelTest, AButtonRunsItsCommandOnlyWhileItMayRun) {
    eng::Button* button = MakeButton();
    int other = 0;
    // Added before the binding, to prove that binding drops it.
    button->OnClick().Add(this, [&] { ++other; });
    UIViewExtensions::BindCommand(button, &model, "Buy");
    // Clicks one to three take the coins from 3 to 2, 1 and 0. Clicks four and five find the test
    // false and buy nothing.
    for (int i = 0; i < 5; ++i)
        Click(button);
    EXPECT_EQ(model.bought, 3);
    EXPECT_EQ(other, 0) << "binding replaces the button's listeners";

    // The command is looked up at click time: one registered after the binding is found.
    eng::Button* later = MakeButton();
    UIViewExtensions::BindCommand(later, &model, "Later");
    // No command has this name yet, so the click does nothing; laterRuns stays at 1 after the next
    // one.
    Click(later);
    int laterRuns = 0;
    model.Replace("Later", std::make_shared<RelayCommand>([&] { ++laterRuns; }));
    Click(later);
    EXPECT_EQ(laterRuns, 1);
    // A missing button or a missing model is accepted. There is no value to check: the two calls
    // pass by returning normally.
    UIViewExtensions::BindCommand(nullptr, &model, "Buy");
    UIViewExtensions::BindCommand(later, nullptr, "Buy");
}

TEST_F(ViewModelTest, ATextShowsItsPropertyAndFollowsItsChanges) {
    eng::Text* text = MakeText();
    // Binding fills the text at once, without waiting for a first change.
    UIViewExtensions::BindText(text, &model, "Coins", "{0} coins");
    EXPECT_EQ(text->GetText(), "3 coins");
    model.SetCoins(12);
    EXPECT_EQ(text->GetText(), "12 coins");

    eng::Text* plain = MakeText("Plain");
    // Without a format the bare value is shown.
    UIViewExtensions::BindText(plain, &model, "Coins");
    EXPECT_EQ(plain->GetText(), "12");
    eng::Text* title = MakeText("Title");
    // The old text makes a cleared label distinguishable from one that was never written.
    title->SetText("old");
    UIViewExtensions::BindText(title, &model, "Title");
    EXPECT_EQ(title->GetText(), "") << "a none value shows an empty text";
    eng::Text* missing = MakeText("Missing");
    missing->SetText("kept");
    // An unknown property leaves the text alone, unlike a property whose value is none.
    UIViewExtensions::BindText(missing, &model, "Nothing");
    EXPECT_EQ(missing->GetText(), "kept");
}

TEST_F(ViewModelTest, ATextBoundAgainFollowsOnlyItsNewBinding) {
    // A second model with its own three coins, so that the text can move from one source to
    // another.
    ShopModel other;
    other.Initialize();
    eng::Text* text = MakeText();
    UIViewExtensions::BindText(text, &model, "Coins", "{0} coins");
    UIViewExtensions::BindText(text, &model, "Coins", "{0} gold");
    // One listener and not two: the second binding took the place of the first, even on the same
    // model and property.
    EXPECT_EQ(model.PropertyChanged().Count(), 1u);
    UIViewExtensions::BindText(text, &other, "Coins", "{0} stars");
    EXPECT_EQ(model.PropertyChanged().Count(), 0u);
    // Had the old binding survived, the text would now show 40. It still shows the 3 coins of the
    // other model.
    model.SetCoins(40);
    EXPECT_EQ(text->GetText(), "3 stars");
    other.SetCoins(7);
    EXPECT_EQ(text->GetText(), "7 stars");
    // The subscription ends with its control.
    eng::GameObject::Destroy(text->GetGameObject());
    h->Step();
    // The change is raised before the listeners are counted, so the subscription may end at the
    // destruction or at this first notification after it.
    other.SetCoins(8);
    EXPECT_EQ(other.PropertyChanged().Count(), 0u);
}

TEST_F(ViewModelTest, AToggleIsBoundBothWaysToABoolProperty) {
    eng::Toggle* toggle = MakeToggle();
    // Starts off while the model's value is true, so that binding has a change to make. The old
    // listener is added afterwards and does not count this call.
    toggle->SetIsOn(false);
    int oldListener = 0;
    toggle->OnValueChanged().Add(this, [&](bool) { ++oldListener; });
    UIViewExtensions::BindProperty(toggle, &model, "Sound");
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(oldListener, 1) << "the toggle takes the value before its listeners are replaced";

    // From control to model: the toggle's change goes through the property's setter.
    toggle->SetIsOn(false);
    EXPECT_FALSE(model.sound);
    model.SetSound(true);
    EXPECT_TRUE(toggle->IsOn());
    // The field changes silently and only Coins is announced. A binder that read its property
    // again on any notification would switch the toggle off here.
    model.sound = false;
    model.Notify("Coins");
    EXPECT_TRUE(toggle->IsOn()) << "a notification for another property is ignored";
    // Still the one call made during binding, although the toggle has changed twice since.
    EXPECT_EQ(oldListener, 1);

    // A property that is not a bool is neither read nor written.
    eng::Toggle* coins = MakeToggle();
    coins->SetIsOn(true);
    UIViewExtensions::BindProperty(coins, &model, "Coins");
    // The change would carry a bool to a property that holds a number, so the count has to stay at
    // 3.
    coins->SetIsOn(false);
    EXPECT_EQ(model.coins, 3);
}

TEST_F(ViewModelTest, AViewBindsItsViewModelEachTimeTheNavigatorInitialisesIt) {
    ShopView* view = nullptr;
    // The callback builds the view under the navigator's root and keeps the pointer, so the test
    // can compare it with what Open returns.
    auto* nav = MakeNavigator([&](eng::GameObject* root) {
        view = MakeView<ShopView>("Shop", root);
        view->coinsText =
            MakeRect("Coins", view->GetGameObject(), {300, 80})->GetGameObject()->AddComponent<eng::Text>();
        // Without animation one step is enough between closing the view and opening it again.
        view->useAnimation = false;
        view->GetGameObject()->SetActive(false);
    });
    ASSERT_EQ(Open<ShopView>(nav), view);
    EXPECT_EQ(view->ViewModel().initialised, 1);
    EXPECT_EQ(view->binds, 1);
    EXPECT_EQ(view->coinsText->GetText(), "3 coins");
    view->CloseAsync().Forget();
    h->Step();
    Open<ShopView>(nav);
    // The same view object and the same model are used again, so the count goes from 1 to 2
    // instead of starting over.
    EXPECT_EQ(view->ViewModel().initialised, 2);
    EXPECT_EQ(view->binds, 2);
    // Two bindings of one text leave one listener, so reopening a view does not pile up
    // subscriptions.
    EXPECT_EQ(view->ViewModel().PropertyChanged().Count(), 1u);
}

TEST_F(ViewModelTest, AdsThatCannotBeShownAreAFailure) {
    int asked = 0;
    uimodule::UiModuleServices::AdsAvailable = [] { return false; };
    // This answers true if it is ever asked, so a false result can only come from the availability
    // check before it.
    uimodule::UiModuleServices::ShowInterstitial = [&](auto cb, bool) {
        ++asked;
        cb(true);
    };
    auto shown = Track(model.Interstitial(false));
    h->Step(2);
    EXPECT_EQ(shown->value, false);
    EXPECT_EQ(asked, 0);
}

TEST_F(ViewModelTest, ASuccessfulAdRestartsThePacingOnce) {
    int restarts = 0;
    uimodule::UiModuleServices::AdsAvailable = [] { return true; };
    uimodule::UiModuleServices::RestartAdPacing = [&] { ++restarts; };
    // Answers twice with opposite results, so that a later answer overwriting the first would show
    // up as false.
    uimodule::UiModuleServices::ShowInterstitial = [](auto cb, bool) {
        cb(true);
        cb(false);
    };
    uimodule::UiModuleServices::ShowRewardVideo = [](auto cb) { cb(false); };

    // Of these three only the first restarts the pacing: the second passes true for
    // ignoreCondition and the third ends without a reward.
    auto paced = Track(model.Interstitial(false));
    auto unpaced = Track(model.Interstitial(true));
    auto unearned = Track(model.Reward());
    h->Step(2);
    EXPECT_EQ(paced->value, true) << "only the first result counts";
    EXPECT_EQ(unpaced->value, true);
    EXPECT_EQ(unearned->value, false);
    EXPECT_EQ(restarts, 1) << "an ad past the conditions, or an unearned reward, does not restart the pacing";

    // Now the reward is earned, which takes the restarts from 1 to 2.
    uimodule::UiModuleServices::ShowRewardVideo = [](auto cb) { cb(true); };
    auto earned = Track(model.Reward());
    h->Step(2);
    EXPECT_EQ(earned->value, true);
    EXPECT_EQ(restarts, 2);
}
