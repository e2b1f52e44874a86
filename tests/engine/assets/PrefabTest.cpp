/*
 * Builds object trees from prefab JSON and checks their structure, references, hook order and
 * reported problems. The fixture registers a Probe component that logs its hooks to a shared list,
 * ships a set of good and faulty prefabs, loads the sprites and then starts the engine.
 * Instantiate builds a live tree from a prefab, including nested ones with overrides, while
 * Validate collects the same problems without leaving objects or waking components. Faults in the
 * data are logged with prefab and object path, and the rest of the tree is still built.
 */
#include "AssetsFixture.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PropertyReader.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/world/SpriteRenderer.h"

namespace eng::test {
namespace {

// Global because probes are made by a registered factory and have no link to the fixture. It is
// cleared around each test, so the order compared is that of one test.
std::vector<std::string> g_events;

// Records its hooks and what it could see when it woke.
struct Probe : Component {
    std::string label;
    // Reads as not alive both when it was never set and when the object is gone, so an unresolved
    // reference needs no separate flag.
    WeakRef<GameObject> target;
    bool targetSetAtAwake = false;
    // Stays -1 until Awake runs, which sets it apart from a real count; Awake counts at least the
    // probe itself.
    int probesInTreeAtAwake = -1;

    // Climbs to the topmost parent and counts from there, including inactive objects, so a probe
    // deep in the tree also records how much of the whole existed when it woke.
    void Awake() override {
        g_events.push_back(label + ".Awake");
        targetSetAtAwake = target.IsAlive();
        GameObject* root = GetGameObject();
        while (root->Parent())
            root = root->Parent();
        probesInTreeAtAwake = int(root->GetComponentsInChildren<Probe>(true).size());
    }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
};

class PrefabTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        g_events.clear();
        // Turns one component entry into a live Probe. ReadObject takes a callback instead of
        // returning a value, because the named object may not exist yet while its owner is being
        // read; p is captured by value, since the callback can outlast this call.
        ComponentRegistry::Register("Probe", [](GameObject& go, const Json& props, PrefabContext& ctx) {
            auto* p = go.AddComponent<Probe>();
            PropertyReader r(props, ctx);
            r.Read("label", p->label);
            r.ReadObject("target", [p](GameObject* t) { p->target = t; });
            return p;
        });
        GenerateAtlas("base", {"ICON_GOLD", "ICON_DIA"});
        Generate("atlases/index.json", R"({"base":["base"]})");
        // The building block for the other prefabs: a reference to its own child, a sorting order
        // of 2 and an inactive badge, all of which the overrides below change or rely on.
        Ship("prefabs/Item.json", R"({"name":"Item",
            "components":[{"type":"Probe","label":"item","target":"Icon"}],
            "children":[{"name":"Icon","components":[{"type":"SpriteRenderer","sprite":"ICON_GOLD","sortingOrder":2}]},
                        {"name":"Badge","active":false}]})");
        // Covers a forward reference (Close comes after the root that names it), an empty path for
        // the root, a nested prefab under a new name with overrides, and an inactive branch. It
        // holds four probes: root, item, close and hidden.
        Ship("prefabs/Popup.json", R"({"name":"Popup","tag":"UI",
            "components":[{"type":"Transform","position":[1,2,3],"rotation":[0,0,90],"scale":[2,2]},
                          {"type":"Probe","label":"root","target":"Panel/Close"}],
            "children":[
              {"name":"Panel","children":[
                {"prefab":"Item","name":"Slot","overrides":{
                    "Icon":{"SpriteRenderer":{"sortingOrder":5,"sprite":"ICON_DIA"}},
                    "Badge":{"active":true,"name":"NewBadge"}}},
                {"name":"Close","components":[{"type":"Probe","label":"close","target":""}]}]},
              {"name":"Hidden","active":false,"components":[{"type":"Probe","label":"hidden"}]}]})");
        // Contains seven separate faults: an unknown field, component type and property, a dead
        // reference, a missing nested prefab, and two overrides without a target. The good parts
        // between them show that building goes on.
        Ship("prefabs/Bad.json", R"({"name":"Bad","extra":1,
            "components":[{"type":"NoSuchComponent"},
                          {"type":"Probe","label":"ok","colour":"red","target":"Missing/Path"}],
            "children":[{"name":"Child","components":[{"type":"Transform","position":[1,1]}]},
                        {"prefab":"Nope","name":"Ghost"},
                        {"prefab":"Item","overrides":{"Icon":{"Camera":{"depth":1}},"NoChild":{"active":false}}}]})");
        // Nests itself, so building it without a check for cycles would not end.
        Ship("prefabs/Loop.json", R"({"name":"Loop","children":[{"prefab":"Loop"}]})");
        Ship("prefabs/ItemVariant.json", R"({"prefab":"Item","name":"ItemVariant","overrides":{
            "Icon":{"SpriteRenderer":{"sprite":"ICON_DIA"}},"Badge":{"active":true}}})");
        // Runs before StartEngine, because a label loads at once only while no engine is running;
        // afterwards it would need frames and not yet have succeeded here. There is no
        // catalogue.json: the label comes from the atlas index, and the prefabs are found without
        // one.
        ASSERT_TRUE(Assets::LoadLabel("base")->Succeeded());
        StartEngine();
    }
    void TearDown() override {
        AssetsFixture::TearDown();
        g_events.clear();
    }
};

TEST_F(PrefabTest, InstantiateBuildsTheTreeWithNamesFlagsTransformAndComponents) {
    GameObject* popup = Prefabs::Instantiate("Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetName(), "Popup");
    EXPECT_EQ(popup->GetTag(), "UI");
    EXPECT_EQ(popup->GetScene(), SceneManager::GetActiveScene());
    EXPECT_TRUE(popup->ActiveInHierarchy());
    EXPECT_EQ(popup->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    // The data gives two numbers, [2, 2]; the z scale left out becomes 1, not 0.
    EXPECT_EQ(popup->GetTransform().LocalScale(), Vec3(2, 2, 1));
    EXPECT_NEAR(popup->GetTransform().LocalEulerAngles().z, 90, 1e-3);

    // The nested "Item" goes by the name given where it is used, so paths contain "Slot".
    GameObject* slot = engine->FindByPath("Popup/Panel/Slot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetComponent<Probe>()->label, "item");
    // The nested prefab's reference is relative to its own root.
    EXPECT_EQ(slot->GetComponent<Probe>()->target.Get(), engine->FindByPath("Popup/Panel/Slot/Icon"));

    auto* icon = engine->FindByPath("Popup/Panel/Slot/Icon")->GetComponent<SpriteRenderer>();
    ASSERT_NE(icon, nullptr);
    // The override replaces 2 with 5 and ICON_GOLD with ICON_DIA on the nested icon alone.
    EXPECT_EQ(icon->SortingOrder(), 5);
    EXPECT_EQ(icon->GetSprite()->name, "ICON_DIA");
    // The override is addressed to "Badge" and renames it, so from here on the object is found
    // under the new name.
    GameObject* badge = engine->FindByPath("Popup/Panel/Slot/NewBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->ActiveSelf());

    GameObject* hidden = engine->FindByPath("Popup/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
    // The component exists and can be fetched, but under an inactive object it has not woken.
    EXPECT_FALSE(hidden->GetComponent<Probe>()->HasAwoken());

    // The template is untouched by the instance's overrides.
    GameObject* item = Prefabs::Instantiate("Item");
    // Built after the popup, so it would show 5 and an active badge if the overrides had been
    // written into the shared template.
    EXPECT_EQ(item->FindChild("Icon")->GetComponent<SpriteRenderer>()->SortingOrder(), 2);
    EXPECT_FALSE(item->FindChild("Badge")->ActiveSelf());
}

TEST_F(PrefabTest, AWholeFileMayBeAVariantOfAnotherPrefab) {
    // Takes both ways to build a variant, by key and from the template's root entry, and expects
    // the same result. The name "ItemVariant" also has to win over the base's "Item".
    for (GameObject* variant :
         {Prefabs::Instantiate("ItemVariant"),
          Prefabs::InstantiateEntry(Prefabs::GetTemplate("ItemVariant")->root, nullptr, "ItemVariant")}) {
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(variant->GetName(), "ItemVariant");
        EXPECT_EQ(variant->FindChild("Icon")->GetComponent<SpriteRenderer>()->GetSprite()->name, "ICON_DIA");
        EXPECT_TRUE(variant->FindChild("Badge")->ActiveSelf());
        // The base's own reference still resolves inside the variant.
        EXPECT_EQ(variant->GetComponent<Probe>()->target.Get(), variant->FindChild("Icon"));
    }
    EXPECT_TRUE(Prefabs::Validate("ItemVariant").Ok());
}

TEST_F(PrefabTest, ReferencesResolveForwardAndHooksSeeTheWholeTree) {
    GameObject* popup = Prefabs::Instantiate("Popup");
    ASSERT_NE(popup, nullptr);
    auto* root = popup->GetComponent<Probe>();
    auto* close = engine->FindByPath("Popup/Panel/Close")->GetComponent<Probe>();
    EXPECT_EQ(root->target.Get(), close->GetGameObject()); // declared before Close exists
    EXPECT_EQ(close->target.Get(), popup);                 // "" is the prefab root
    // The reference was already set when the root woke, so references are resolved before the
    // first Awake.
    EXPECT_TRUE(root->targetSetAtAwake);
    // Root, item, close and the inactive hidden probe: the whole tree stood before the first one
    // woke.
    EXPECT_EQ(root->probesInTreeAtAwake, 4);
    // Parents come before children and siblings keep their order in the file, with OnEnable
    // straight after Awake for each object. "hidden" is missing because its object is inactive.
    EXPECT_EQ(g_events, (std::vector<std::string>{"root.Awake", "root.OnEnable", "item.Awake",
                                                  "item.OnEnable", "close.Awake", "close.OnEnable"}));
}

TEST_F(PrefabTest, ProblemsAreLoggedWithPrefabAndPathAndTheRestLoads) {
    LogCapture log;
    GameObject* bad = Prefabs::Instantiate("Bad");
    ASSERT_NE(bad, nullptr);
    for (const char* line : {
             "prefab 'Bad', object 'Bad': unknown field 'extra'",
             "prefab 'Bad', object 'Bad': unknown component type 'NoSuchComponent'",
             "prefab 'Bad', object 'Bad': unknown property 'colour'",
             "prefab 'Bad', object 'Bad': reference 'Missing/Path' not found",
             "prefab 'Bad', object 'Bad/Ghost': nested prefab 'Nope' not found",
             "prefab 'Bad', object 'Bad/Item/Icon': override of component 'Camera', which the object does "
             "not have",
             "prefab 'Bad', object 'Bad/Item/NoChild': override path 'NoChild' not found in nested prefab "
             "'Item'",
         })
        EXPECT_TRUE(log.Contains(line)) << line;
    // Faults in prefab data are reported below error level, since the prefab still loads.
    EXPECT_TRUE(log.Errors().empty());

    auto* probe = bad->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "ok");
    // The path did not resolve, so the reference stays unset while the label read beside it is
    // kept.
    EXPECT_FALSE(probe->target.IsAlive());
    ASSERT_NE(bad->FindChild("Child"), nullptr);
    // A position of two numbers gets 0 for z, where a scale gets 1.
    EXPECT_EQ(bad->FindChild("Child")->GetTransform().LocalPosition(), Vec3(1, 1, 0));
    // A nested prefab that cannot be found leaves no placeholder; the next check shows that bad
    // overrides do not cost the nested object itself.
    EXPECT_EQ(bad->FindChild("Ghost"), nullptr);
    EXPECT_NE(bad->FindChild("Item"), nullptr);
}

TEST_F(PrefabTest, BadValuesAndMissingSpritesAreLoggedOnTheirObject) {
    // Shipped after the label was loaded and still found, as prefabs do not depend on it. Two of
    // the four properties are unusable and two are good.
    Ship("prefabs/Values.json", R"({"name":"Values","children":[{"name":"S","components":[
        {"type":"SpriteRenderer","sprite":"no_such_sprite","sortingOrder":"high","color":"#FF000080","flipX":true}]}]})");
    LogCapture log;
    GameObject* go = Prefabs::Instantiate("Values");
    EXPECT_TRUE(log.Contains("prefab 'Values', object 'Values/S': sprite 'no_such_sprite' not found"));
    EXPECT_TRUE(
        log.Contains("prefab 'Values', object 'Values/S': property 'sortingOrder': expected a whole number"));
    auto* sr = go->FindChild("S")->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->GetSprite(), nullptr);
    // The text "high" is rejected and the order stays at 0, while flipX, which comes later in the
    // entry, is still applied.
    EXPECT_EQ(sr->SortingOrder(), 0);
    EXPECT_TRUE(sr->FlipX());
    // The colour's last two hex digits are alpha: 80 is 128, so 128/255, about 0.5.
    EXPECT_NEAR(sr->GetColor().a, 128 / 255.0f, 1e-6);
}

TEST_F(PrefabTest, ComponentsCanBeDisabledFromData) {
    Ship("prefabs/Off.json",
         R"({"name":"Off","components":[{"type":"Probe","label":"off","enabled":false}]})");
    // The Probe factory reads only label and target, so "enabled" is applied outside it and needs
    // no code in a component's factory.
    GameObject* go = Prefabs::Instantiate("Off");
    auto* probe = go->GetComponent<Probe>();
    EXPECT_FALSE(probe->IsEnabled());
    EXPECT_EQ(g_events,
              std::vector<std::string>{"off.Awake"}); // a disabled component wakes but is not enabled
}

TEST_F(PrefabTest, ValidateReportsEveryProblemWithoutLeavingObjects) {
    // Taken first, so the count after validation can show that no root was left behind.
    int rootsBefore = SceneManager::GetActiveScene()->RootCount();
    PrefabReport bad = Prefabs::Validate("Bad");
    EXPECT_FALSE(bad.Ok());
    // One for each fault in the prefab, the same seven that Instantiate logs.
    EXPECT_EQ(bad.problems.size(), 7u);
    PrefabReport popup = Prefabs::Validate("Popup");
    // The streamed message is evaluated only if the check fails, so front() is not called on the
    // empty list of a good prefab.
    EXPECT_TRUE(popup.Ok()) << popup.problems.front();
    PrefabReport loop = Prefabs::Validate("Loop");
    // Building stops at the first repeated nesting, which gives a single problem whose path shows
    // where the loop closes.
    ASSERT_EQ(loop.problems.size(), 1u);
    EXPECT_EQ(loop.problems[0], "prefab 'Loop', object 'Loop/Loop': nested prefab 'Loop' contains itself");
    PrefabReport missing = Prefabs::Validate("Missing");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.problems[0], "prefab 'Missing' not found");

    // One frame lets work put off to the next step happen, such as waking or removal, before the
    // scene is inspected.
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), rootsBefore);
    EXPECT_EQ(SceneManager::PersistentScene()->RootCount(), 0);
    EXPECT_TRUE(g_events.empty()); // nothing woke
    // The keys are the file names without extension, sorted, and faulty prefabs are listed too.
    // SetUp wrote them in a different order.
    EXPECT_EQ(Prefabs::ShippedKeys(),
              (std::vector<std::string>{"Bad", "Item", "ItemVariant", "Loop", "Popup"}));
}

TEST_F(PrefabTest, InstantiateUnderAParentAndInsideASceneBuilder) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* item = Prefabs::Instantiate("Item", holder);
    EXPECT_EQ(item->Parent(), holder);
    EXPECT_EQ(item->Path(), "Holder/Item");

    LogCapture log;
    // An unknown key gives null and a log line, so callers have to check the result.
    EXPECT_EQ(Prefabs::Instantiate("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("prefab 'Missing' not found"));

    // Objects made inside a builder belong to a scene still being set up, so they are inactive
    // there and their hooks wait.
    SceneManager::Register("WithItem", [](Scene&) {
        GameObject* built = Prefabs::Instantiate("Item");
        EXPECT_FALSE(built->ActiveInHierarchy()); // the scene activates it
    });
    // The item under "Holder" has already recorded its hooks; clearing here leaves just those of
    // the scene load.
    g_events.clear();
    auto op = SceneManager::LoadSceneAsync("WithItem");
    while (!op->IsDone())
        Step();
    ASSERT_EQ(op->GetScene()->RootCount(), 1);
    EXPECT_EQ(op->GetScene()->GetRootGameObjects()[0]->GetName(), "Item");
    // Awake and OnEnable ran once, and only after the builder returned, when the loaded scene was
    // activated.
    EXPECT_EQ(g_events, (std::vector<std::string>{"item.Awake", "item.OnEnable"}));
}

} // namespace
} // namespace eng::test
