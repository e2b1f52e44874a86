// The start-up framework: the module registry, the order registry of the steps, the sorted workflow run and
// the entry point.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/SettingsTypes.h"
#include "engine/async/FrameWaits.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "frame/boot/BaseSingletonSO.h"
#include "frame/boot/GlobalLifetimeScope.h"
#include "frame/boot/MDeviceSO.h"
#include "frame/boot/MGlobalInjectableSO.h"
#include "frame/boot/MGlobalSingletonSO.h"
#include "frame/boot/MInitializerSO.h"
#include "frame/boot/MPlatformServiceSO.h"
#include "frame/boot/MProjectWorkflowSO.h"
#include "frame/boot/ProjectEntryPoint.h"
#include "frame/boot/ProjectModules.h"
#include "services/platform/PlatformAttributionSO.h"
#include "services/platform/PlatformMediationSO.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

/// What a recorded step does when it runs.
enum class Outcome { Succeed, Fail, Throw };

/// A step class with a chosen order (or none) that records the frames it started and finished in.
class RecordedStep : public ProjectWorkflowSO {
public:
    // The run list is held by reference, so all steps of a test write into one shared list and can
    // be compared with each other. The list has to outlive the steps.
    RecordedStep(std::string name, std::optional<uint8_t> order,
                 std::vector<std::pair<std::string, int64_t>>& runs, Outcome outcome = Outcome::Succeed)
        : _name(std::move(name)), _order(order), _runs(runs), _outcome(outcome) {}

    std::string_view ClassName() const override { return _name; }
    std::optional<WorkflowAttribute> Workflow() const override {
        // Having no attribute is different from order 0, which is a valid order and the first to
        // run.
        if (!_order) return std::nullopt;
        return WorkflowAttribute{*_order};
    }
    eng::Task<bool> FlowAsync() override {
        // Every run leaves two entries, the name at the start and the name with " done" a frame
        // later. The outcome is applied only after the second entry, so a failing or throwing step
        // is recorded in full as well.
        _runs.emplace_back(_name, eng::Time::FrameCount());
        co_await eng::NextFrame();
        _runs.emplace_back(_name + " done", eng::Time::FrameCount());
        if (_outcome == Outcome::Throw) throw std::runtime_error("step broke");
        co_return _outcome == Outcome::Succeed;
    }

private:
    std::string _name;
    std::optional<uint8_t> _order;
    std::vector<std::pair<std::string, int64_t>>& _runs;
    Outcome _outcome;
};

/// A singleton asset class of the tests.
class TestSingletonSO : public BaseSingletonSO<TestSingletonSO> {};

/// A service the test injectables register.
struct Greeting {
    std::string text;
};

/// Registers a greeting with its own text.
class GreetingInjectable : public BaseInjectableSO {
public:
    explicit GreetingInjectable(std::string text) : _text(std::move(text)) {}
    // Each call adds a new instance under the same type, so two of these in one list compete for
    // the Greeting slot.
    void ConfigureRegister(eng::ContainerBuilder& builder) override {
        builder.RegisterInstance(std::make_shared<Greeting>(Greeting{_text}));
    }

private:
    std::string _text;
};

class WorkflowTest : public BootFixture {
protected:
    WorkflowTest() {
        eng::SceneManager::Register("WorkflowTest", [](eng::Scene&) {});
        EXPECT_TRUE(h->LoadScene("WorkflowTest"));
    }

    // The step is built by hand and not loaded from settings, so OnEnable is called here. That
    // call claims the order under the class name and logs a clash or a missing attribute.
    std::shared_ptr<RecordedStep> Step(std::string name, std::optional<uint8_t> order,
                                       Outcome outcome = Outcome::Succeed) {
        auto step = std::make_shared<RecordedStep>(std::move(name), order, runs, outcome);
        step->OnEnable();
        return step;
    }
    // The steps are set before ConfigureInitialize, so the module prepares its run from the full
    // list.
    std::shared_ptr<MProjectWorkflowSO> Workflow(std::vector<std::shared_ptr<ProjectWorkflowSO>> steps) {
        auto module = std::make_shared<MProjectWorkflowSO>();
        module->SetProjectWorkflows(std::move(steps));
        module->ConfigureInitialize();
        return module;
    }
    /// Runs the workflow to its end; its result.
    std::optional<bool> Run(MProjectWorkflowSO& module) {
        // Empty until the run ends, which is different from false: a run that hangs for 2 s fails
        // a comparison with either true or false. The coroutine writes here by reference, so the
        // run has to finish within that limit.
        std::optional<bool> result;
        auto run = [&]() -> eng::Task<> { result = co_await module.ExecuteAsync(); };
        run().Forget("workflow");
        StepUntil([&] { return result.has_value(); }, 2);
        return result;
    }
    // Names in the order the steps started, with the " done" entries left out.
    std::vector<std::string> RunNames() const {
        std::vector<std::string> names;
        for (const auto& [name, frame] : runs)
            if (name.find(" done") == std::string::npos) names.push_back(name);
        return names;
    }

    // Start and finish entries of all steps in the order they happened, each with its frame
    // number.
    std::vector<std::pair<std::string, int64_t>> runs;
};

TEST_F(WorkflowTest, StepsRunByOrderEachOneFrameAfterThePreviousFinished) {
    // The steps are listed out of order on purpose, so the expected sequence can only come from
    // sorting.
    auto module = Workflow({Step("Five", 5), Step("Zero", 0), Step("Three", 3)});
    EXPECT_EQ(Run(*module), true);
    ASSERT_EQ(RunNames(), (std::vector<std::string>{"Zero", "Three", "Five"}));
    // Each step starts one frame after the previous one finished.
    ASSERT_EQ(runs.size(), 6u);
    // The list reads Zero, Zero done, Three, Three done, Five, Five done. Index 2 minus index 1 is
    // therefore the gap between the end of Zero and the start of Three.
    EXPECT_EQ(runs[2].second - runs[1].second, 1);
    EXPECT_EQ(runs[4].second - runs[3].second, 1);
    // Registration follows the OnEnable calls, not the order values. The braced list evaluates its
    // elements from left to right, which fixes this sequence.
    EXPECT_TRUE(Logs().InOrder(
        {"[Five] Order 5 등록 완료", "[Zero] Order 0 등록 완료", "[Three] Order 3 등록 완료"}));
}

TEST_F(WorkflowTest, ADuplicateOrderIsLoggedAndBothStepsStillRunInListOrder) {
    // First claims order 2 here, so enabling Second finds it taken and logs the clash.
    auto first = Step("First", 2);
    auto again = Step("Second", 2);
    first->OnEnable();
    // Second stands before First in the list although First registered earlier. With equal orders
    // the list position decides, so the sort has to be stable.
    auto module = Workflow({again, Step("Early", 1), first});
    EXPECT_TRUE(Logs().ContainsExact(
        "[Second] Order 2는 이미 First에서 사용 중입니다. 중복된 Order 값은 허용되지 않습니다."));
    // The first claim stays. The later step loses the registry entry but not its place in the run.
    EXPECT_EQ(ProjectWorkflowSO::RegisteredOrders().at(2), "First");
    // Enabling the same class again is not a duplicate.
    EXPECT_EQ(Logs().Count("이미"), 1);
    EXPECT_EQ(Run(*module), true);
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"Early", "Second", "First"}));
}

TEST_F(WorkflowTest, AStepWithoutOrderIsLoggedAndRunsLast) {
    // Listed first and still run last: a missing order sorts behind even 254.
    auto module = Workflow({Step("Unordered", std::nullopt), Step("Last", 254)});
    EXPECT_TRUE(Logs().ContainsExact("[Unordered] WorkflowAttribute가 클래스에 정의되어 있지 않습니다."));
    EXPECT_EQ(Logs().Errors().size(), 2u);
    EXPECT_EQ(Run(*module), true);
    EXPECT_EQ(RunNames(), (std::vector<std::string>{"Last", "Unordered"}));
}

TEST_F(WorkflowTest, AFailingOrThrowingStepStopsTheChain) {
    struct Case {
        Outcome outcome;
        std::string log;
    };
    const std::vector<Case> cases = {
        {Outcome::Fail, "[Workflow] 워크플로우 실행 실패: Broken"},
        {Outcome::Throw, "[Workflow] 워크플로우 실행 중 예외 발생: Broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // The order registry is static and outlives each module, so it is cleared together with
        // the run list and the logs before every case.
        runs.clear();
        Logs().Clear();
        ProjectWorkflowSO::ResetForTests();
        auto module = Workflow({Step("Before", 0), Step("Broken", 1, c.outcome), Step("After", 2)});
        // A throw reaches the caller as false, just like a plain failure. Only the log lines tell
        // the two apart.
        EXPECT_EQ(Run(*module), false);
        EXPECT_EQ(RunNames(), (std::vector<std::string>{"Before", "Broken"}));
        EXPECT_TRUE(Logs().ContainsExact(c.log));
        if (c.outcome == Outcome::Throw) {
            EXPECT_TRUE(Logs().ContainsExact("Broken: step broke"));
        }
        // Gives a chain that wrongly went on the time to start After. The list must still hold two
        // names afterwards.
        StepFor(0.5);
        EXPECT_EQ(RunNames().size(), 2u);
    }
}

TEST_F(WorkflowTest, AnEmptyWorkflowWarnsAndCountsAsSuccess) {
    // This module is given no steps and is never initialized, while the second one is initialized
    // with an empty list. Each logs the warning once, hence the count of 2.
    auto unsorted = std::make_shared<MProjectWorkflowSO>();
    EXPECT_EQ(Run(*unsorted), true);
    EXPECT_EQ(Run(*Workflow({})), true);
    EXPECT_EQ(Logs().Count("[Workflow] Workflow이 정의되어 있지 않습니다."), 2);
}

TEST_F(WorkflowTest, TheEntryPointReportsAMissingModuleAndAFailedRun) {
    struct Case {
        bool withWorkflow;
        std::string log;
    };
    for (const Case& c : std::vector<Case>{{false, "Project Workflow Module is Null"},
                                           {true, "Project Workflow Execute Fail"}}) {
        SCOPED_TRACE(c.log);
        ProjectWorkflowSO::ResetForTests();
        auto registry = std::make_shared<ProjectModules>();
        // The null entry and the module of another type must both be passed over while the
        // workflow module is looked up.
        std::vector<std::shared_ptr<BaseProjectModuleSO>> modules{nullptr,
                                                                  std::make_shared<MInitializerSO>()};
        if (c.withWorkflow) modules.push_back(Workflow({Step("Broken", 0, Outcome::Fail)}));
        registry->SetModules(modules);
        ProjectEntryPoint entry(registry);
        // The start task has to finish in both cases: the entry point logs the problem and does
        // not leave the start-up hanging.
        auto start = entry.StartAsync({});
        StepUntil([&] { return start.IsDone(); }, 1);
        EXPECT_TRUE(start.IsDone());
        EXPECT_TRUE(Logs().ContainsExact(c.log));
    }
}

TEST_F(WorkflowTest, TheRegistryReadsModulesInPlaceByPathOrEmpty) {
    // The four slots cover the forms an entry can take: an inline module, null, a path to a
    // settings file and an inline module with nested steps. The nested steps are listed in reverse
    // of their orders.
    const eng::Json json = eng::Json::parse(R"({
        "type": "ProjectModules",
        "projectModules": [
            {"type": "MDeviceSO", "vSyncCount": 1, "targetFrameRate": "Rate30", "multiTouchEnabled": true},
            null,
            "Preference/PreferenceSettings",
            {"type": "MProjectWorkflowSO", "projectWorkflows": [{"type": "LocalizationInitializer"},
                                                                {"type": "SDKInitializer"}]}
        ]})");
    auto registry = std::dynamic_pointer_cast<ProjectModules>(eng::SettingsTypes::Read(json, "test"));
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->Description(), BaseDescriptionSO::DEFAULT_DESCRIPTION);
    // An entry that is null or rejected keeps its slot, so the later modules keep their index and
    // the size stays 4.
    ASSERT_EQ(registry->Modules().size(), 4u);
    EXPECT_EQ(registry->Modules()[1], nullptr);
    // A settings file of another kind is no module: logged and left empty.
    EXPECT_EQ(registry->Modules()[2], nullptr);
    EXPECT_TRUE(Logs().Contains("does not belong in 'projectModules'"));

    auto device = registry->GetModule<MDeviceSO>();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Name(), "Device");
    // The JSON does not mention this key, so the value is the module's default.
    EXPECT_TRUE(device->ScreenNeverSleep());
    EXPECT_EQ(device->VSyncCount(), 1);
    registry->ConfigureInitialize();
    // The name "Rate30" in the JSON ends up as the number 30 in the engine.
    EXPECT_EQ(eng::Time::TargetFrameRate(), 30);
    EXPECT_TRUE(eng::Input::MultiTouch());
    // These two settings are engine-wide and would leak into later tests.
    eng::Input::SetMultiTouch(false);
    eng::Time::SetTargetFrameRate(60);

    auto workflow = registry->GetModule<MProjectWorkflowSO>();
    ASSERT_NE(workflow, nullptr);
    ASSERT_TRUE(workflow->SortedWorkflow().has_value());
    ASSERT_EQ(workflow->SortedWorkflow()->size(), 2u);
    // Sorting moves SDKInitializer with order 0 ahead of LocalizationInitializer with order 5,
    // although the JSON lists it second.
    EXPECT_EQ(workflow->SortedWorkflow()->at(0)->ClassName(), "SDKInitializer");
    // Asking for a module type that is not listed gives null, so callers have to check.
    EXPECT_EQ(registry->GetModule<MInitializerSO>(), nullptr);
}

TEST_F(WorkflowTest, TheInitializerModuleCopiesItsTemplateOnlyWhenItCan) {
    struct Case {
        const char* name;
        std::string json;
        bool copied;
        bool error;
    };
    // Switching the feature off is not an error, but a missing or unknown template is. The last
    // case leaves out autoInitialize and still gets its copy, which shows that the flag is on by
    // default.
    const std::vector<Case> cases = {
        {"auto initialise off", R"({"initializeScope": "Initializer", "autoInitialize": false})", false,
         false},
        {"no template", R"({})", false, true},
        {"unknown template", R"({"initializeScope": "NoSuchTemplate"})", false, true},
        {"template", R"({"initializeScope": "EventSystem"})", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logs().Clear();
        auto module = MInitializerSO::FromJson(eng::Json::parse(c.json), "test");
        module->ConfigureInitialize();
        // The copy is found under the fixed name "Initializer", even when the template is called
        // EventSystem.
        eng::GameObject* copy = eng::GameObject::Find("Initializer");
        EXPECT_EQ(copy != nullptr, c.copied);
        EXPECT_EQ(!Logs().Errors().empty(), c.error);
        // Destroyed at once, because a copy left behind would be found by the next lookup of that
        // name.
        if (copy) eng::GameObject::DestroyImmediate(copy);
    }
}

TEST_F(WorkflowTest, LoadingTheRegistryEnablesTheSingletonAndPlatformAssetsItLists) {
    eng::SettingsTypes::Register<TestSingletonSO>("TestSingletonSO",
                                                  [](TestSingletonSO&, const eng::Json&) {});
    // Registering the type creates no instance. The reference is set only when an asset of that
    // type is loaded.
    EXPECT_EQ(TestSingletonSO::Ref(), nullptr);
    auto singletons = MGlobalSingletonSO::FromJson(
        eng::Json::parse(R"({"singletons": [null, {"type": "TestSingletonSO"}]})"), "test");
    ASSERT_EQ(singletons->Singletons().size(), 2u);
    // Ref must return the very object in the list, not a second copy. The null in slot 0 is kept
    // and does no harm.
    EXPECT_EQ(TestSingletonSO::Ref(), singletons->Singletons()[1]);
    // The type table is shared by the whole process, so the test type is taken out again.
    eng::SettingsTypes::Unregister("TestSingletonSO");

    // The platform module enables exactly the SDK assets it lists.
    auto platform = MPlatformServiceSO::FromJson(
        eng::Json::parse(R"({"platformServices": ["Platform/PlatformMediation"]})"), "test");
    ASSERT_EQ(platform->PlatformServices().size(), 1u);
    EXPECT_EQ(PlatformMediationSO::Find(), platform->PlatformServices()[0]);
    // The attribution asset is not in the list, so nothing has enabled it and the lookup finds
    // none.
    EXPECT_EQ(PlatformAttributionSO::Find(), nullptr);
}

TEST_F(WorkflowTest, InjectablesRegisterInListOrderAndTheRootScopeSharesTheRegistry) {
    auto module = std::make_shared<MGlobalInjectableSO>();
    // Both injectables register the same type with a null between them. The null is skipped and
    // the later registration wins, so resolving gives "second".
    module->SetInjectables({std::make_shared<GreetingInjectable>("first"), nullptr,
                            std::make_shared<GreetingInjectable>("second")});
    eng::ContainerBuilder builder;
    module->ConfigureRegister(builder);
    ASSERT_NE(builder.Resolve<Greeting>(), nullptr);
    EXPECT_EQ(builder.Resolve<Greeting>()->text, "second");

    // The boot scene's root scope registers the shipped registry, which the initializer's scope resolves.
    eng::GameObject* root = eng::GameObject::Create("root");
    // Adding the component is enough to set up the root scope: no frame has to run before Root is
    // read.
    root->AddComponent<GlobalLifetimeScope>();
    ASSERT_NE(GlobalLifetimeScope::Root(), nullptr);
    auto registry = GlobalLifetimeScope::Root()->Registrations().Resolve<ProjectModules>();
    ASSERT_NE(registry, nullptr);
    // Compares pointers: the container hands out the same registry object that the scope holds.
    EXPECT_EQ(registry, GlobalLifetimeScope::Root()->Modules());
    EXPECT_NE(registry->GetModule<MGlobalInjectableSO>(), nullptr);
    // The object was created as "root", so the scope component gives it this name.
    EXPECT_EQ(root->GetName(), GlobalLifetimeScope::OBJECT_NAME);
    eng::GameObject::DestroyImmediate(root);
}

} // namespace
