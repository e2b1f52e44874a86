// Reward cells, the info button, the skip button and filling containers with cells from data.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "data/BoardItemProperty.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/GenerateCellsFromData.h"
#include "ui/RewardItemCell.h"
#include "ui/UI_InfoButton.h"
#include "ui/UI_SkipButton.h"
#include "ui/UI_Text.h"

using namespace uitest;

namespace {

// The helpers build small hierarchies and read a cell back through its child names (qty, icon,
// button_Info), so renaming a child in the RewardItemCell template breaks these tests.
class WidgetsTest : public UiFixture {
protected:
    // Each call makes a new canvas, so the cases of one test don't see each other's children.
    // Order 50 puts it above the scene canvas at 6, and the raycaster lets taps reach what is
    // inside.
    eng::GameObject* Container() {
        eng::GameObject* canvas = eng::GameObject::Create("TestCanvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>()->SetSortingOrder(50);
        canvas->AddComponent<eng::CanvasScaler>()->SetScaleMode(
            eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        canvas->AddComponent<eng::GraphicRaycaster>();
        eng::GameObject* list = eng::GameObject::Create("List", canvas);
        list->AddComponent<eng::RectTransform>()->SetSizeDelta({1000, 300});
        return list;
    }
    // Null when the template can't be instantiated or carries no RewardItemCell.
    RewardItemCell* Cell(eng::GameObject* parent) {
        eng::GameObject* go = eng::Prefabs::Instantiate("RewardItemCell", parent);
        return go ? go->GetComponent<RewardItemCell>() : nullptr;
    }
    // A child without a RewardItemCell, used as header, footer or misfit. Inside this fixture the
    // name hides the popup class uitest::Plain.
    eng::GameObject* Plain(eng::GameObject* parent, const char* name) {
        eng::GameObject* go = eng::GameObject::Create(name, parent);
        go->AddComponent<eng::RectTransform>();
        return go;
    }
    std::string Qty(RewardItemCell* cell) {
        return cell->GetGameObject()->FindChild("qty")->GetComponent<eng::Text>()->GetText();
    }
    bool InfoShown(RewardItemCell* cell) {
        return cell->GetGameObject()->FindChild("button_Info")->ActiveSelf();
    }
    const eng::Sprite* Icon(RewardItemCell* cell) {
        return cell->GetGameObject()->FindChild("icon")->GetComponent<eng::Image>()->GetSprite();
    }
};

} // namespace

// The lookup finds no row for anything, yet the board item still shows its info button, so the
// button's visibility follows the reward type and not the table.
TEST_F(WidgetsTest, RewardCellsShowQuantitiesIconsAndTheInfoButton) {
    UiServices::findItemProperty = [](int, int) -> const BoardItemProperty* { return nullptr; };
    RewardItemCell* cell = Cell(Container());
    ASSERT_NE(cell, nullptr);
    struct Case {
        const char* name;
        RewardItem reward;
        bool plus;
        std::string qty;
        const char* icon; // sprite name, null: none
        bool info;
    };
    // Quantities of 0 and -3 give an empty text even with the plus switched on. Of the two item
    // rewards only BoardItem brings up the info button; MiniBoard shows the same kind of icon
    // without it.
    const std::vector<Case> cases = {
        {"gold", RewardItem(RewardType::Gold, "0", 25), true, "+25", "ICON_GOLD", false},
        {"without plus", RewardItem(RewardType::Dia, "0", 25), false, "25", "ICON_DIA", false},
        {"nothing to count", RewardItem(RewardType::Energy, "0", 0), true, "", "ICON_ENERGY", false},
        {"negative", RewardItem(RewardType::Exp, "0", -3), true, "", "ICON_EXP", false},
        {"board item", RewardItem(RewardType::BoardItem, "101_3", 2), true, "+2", "item_101_3", true},
        {"mini-board item", RewardItem(RewardType::MiniBoard, "101_2", 10), true, "+10", "item_101_2", false},
    };
    // One cell serves all cases, so Set must also undo what the case before left: "+25" has to
    // become empty, and the info button shown for the board item has to vanish for the mini-board
    // item.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes before Set, which writes the quantity text.
        cell->isPlusExist = c.plus;
        cell->Set(c.reward);
        EXPECT_EQ(Qty(cell), c.qty);
        EXPECT_EQ(Icon(cell), eng::Assets::FindSprite(c.icon));
        EXPECT_EQ(InfoShown(cell), c.info);
        EXPECT_EQ(cell->Reward(), c.reward);
    }
    // The last case left the plus on, and still the text appears exactly as given.
    cell->SetQtyText("3 / 5");
    EXPECT_EQ(Qty(cell), "3 / 5");
}

// Replaces both service hooks with lambdas that refer to locals of this test, then taps the button
// for a known row and for an unknown one.
TEST_F(WidgetsTest, InfoButtonOpensTheItemInformationWithItsRow) {
    BoardItemProperty row;
    row.group = 101;
    row.value = 3;
    UiServices::findItemProperty = [&](int group, int value) {
        return group == 101 && value == 3 ? &row : nullptr;
    };
    // Keeps the pointers themselves, so the check below proves that the very row from the lookup
    // is passed on, not a copy.
    std::vector<const BoardItemProperty*> shown;
    UiServices::openItemInformation = [&](const BoardItemProperty* p) { shown.push_back(p); };
    RewardItemCell* cell = Cell(Container());
    cell->Set(RewardItem(RewardType::BoardItem, "101_3", 1));
    // Gives the new cell a frame before it is tapped by its path.
    h->Step();
    eng::GameObject* info = cell->GetGameObject()->FindChild("button_Info");
    ASSERT_TRUE(h->TapObject(info->Path()).Ok());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], &row);
    // A level the table lacks hands over no row.
    info->GetComponent<UI_InfoButton>()->Set(999, 1);
    ASSERT_TRUE(h->TapObject(info->Path()).Ok());
    // The opener is called even when the lookup fails, so whoever handles it must accept null.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], nullptr);
}

// The overlay has to exist under the OVERLAY name before Set is called, since Set moves the button
// there.
TEST_F(WidgetsTest, SkipButtonMovesOntoTheOverlay) {
    eng::GameObject* overlay = eng::GameObject::Create(UI_SkipButton::OVERLAY);
    overlay->AddComponent<eng::RectTransform>();
    overlay->AddComponent<eng::Canvas>()->SetSortingOrder(500);
    eng::GameObject* go = eng::Prefabs::Instantiate("UI_SkipButton", Container());
    ASSERT_NE(go, nullptr);
    // Starts from half size on purpose: only then does the scale of 1 checked below show that Set
    // resets it after the move.
    go->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    auto* skip = go->GetComponent<UI_SkipButton>();
    skip->Set();
    EXPECT_EQ(go->Parent(), overlay);
    EXPECT_EQ(go->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(go->GetComponent<eng::RectTransform>()->AnchoredPosition(), (eng::Vec2{-30, -100}));
    EXPECT_EQ(skip->LayoutRect(), go->GetComponent<eng::RectTransform>());
}

// Runs the typed generator over lists with too many, too few and no matching slots, checking
// order, names, visibility and the fixed children at both ends.
TEST_F(WidgetsTest, CellsFromDataReuseCopyAndHide) {
    struct Case {
        const char* name;
        int items, slots, header, footer;
    };
    // With 3 items in 5 slots the last two slots are hidden; with 7 items in 2 slots five copies
    // are made; with no items all three slots are hidden. The last case needs two copies, which
    // must land between header and footer.
    for (const Case& c : {Case{"fewer items", 3, 5, 0, 0}, Case{"more items", 7, 2, 0, 0},
                          Case{"no items", 0, 3, 0, 0}, Case{"header and footer", 4, 2, 1, 1}}) {
        SCOPED_TRACE(c.name);
        eng::GameObject* list = Container();
        if (c.header) Plain(list, "Header");
        for (int i = 0; i < c.slots; ++i)
            Cell(list);
        if (c.footer) Plain(list, "Footer");
        std::vector<RewardItem> rewards;
        // Amounts start at 1 because a quantity of 0 shows no text; they also make each cell
        // recognisable by its number.
        for (int i = 0; i < c.items; ++i)
            rewards.push_back(RewardItem(RewardType::Gold, "0", i + 1));
        int initialised = 0;
        auto cells = GenerateCellsFromData(c.header, c.footer)
                         .GenerateUI<RewardItem, RewardItemCell>(
                             rewards, &list->GetTransform(), [&](const RewardItem& r, RewardItemCell* cell) {
                                 ++initialised;
                                 cell->Set(r);
                             });
        // Fatal on a mismatch, because the loop below indexes cells by item.
        ASSERT_EQ(int(cells.size()), c.items);
        EXPECT_EQ(initialised, c.items);
        eng::Transform& t = list->GetTransform();
        // Names count from the first cell, not from the first child: with one header, child 1 is
        // cell_0.
        for (int i = 0; i < c.items; ++i) {
            eng::GameObject* slot = t.GetChild(c.header + i)->GetGameObject();
            EXPECT_EQ(slot->GetName(), "cell_" + std::to_string(i));
            EXPECT_TRUE(slot->ActiveSelf());
            EXPECT_EQ(slot->GetComponent<RewardItemCell>(), cells[size_t(i)]);
            EXPECT_EQ(Qty(cells[size_t(i)]), "+" + std::to_string(i + 1));
            // Only slots beyond the original ones are copies, and these must come out at scale 1.
            if (i >= c.slots) {
                EXPECT_EQ(slot->GetTransform().LocalScale(), (eng::Vec3{1, 1, 1}));
            }
        }
        // Surplus slots still count as children, hence the larger of items and slots. The header
        // and footer case gives 1 + 4 + 1 = 6.
        const int total = c.header + std::max(c.items, c.slots) + c.footer;
        ASSERT_EQ(t.ChildCount(), total);
        for (int k = c.items; k < c.slots; ++k)
            EXPECT_FALSE(t.GetChild(c.header + k)->GetGameObject()->ActiveSelf());
        if (c.header) {
            EXPECT_EQ(t.GetChild(0)->GetGameObject()->GetName(), "Header");
        }
        // Copies added at the end of the list would push the footer out of last place.
        if (c.footer) {
            EXPECT_EQ(t.GetChild(total - 1)->GetGameObject()->GetName(), "Footer");
        }
    }
}

TEST_F(WidgetsTest, UntypedCellsCopyTheFirstSlotAndHideTheRest) {
    eng::GameObject* list = Container();
    Plain(list, "Header");
    Cell(list);
    Cell(list);
    // One header child is skipped, so children 1 and 2 are reused and two copies follow as
    // children 3 and 4.
    const GenerateCellsFromData generator(1, 0);
    auto cells = generator.Generate(&list->GetTransform(), 4);
    ASSERT_EQ(cells.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cells[size_t(i)], list->GetTransform().GetChild(1 + i));
        EXPECT_EQ(cells[size_t(i)]->GetGameObject()->GetName(), "cell_" + std::to_string(i));
        EXPECT_NE(cells[size_t(i)]->GetGameObject()->GetComponent<RewardItemCell>(), nullptr);
    }
    // The header is passed over here as well, so the first template is the first cell.
    EXPECT_EQ(generator.FindFirstValidTemplate<RewardItemCell>(&list->GetTransform()),
              cells[0]->GetGameObject()->GetComponent<RewardItemCell>());
    // A second run on the same list reuses one cell and hides the other three, two of them copies
    // from the first run. They are hidden and not destroyed, which keeps the pointers in cells
    // usable.
    ASSERT_EQ(generator.Generate(&list->GetTransform(), 1).size(), 1u);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(cells[size_t(k)]->GetGameObject()->ActiveSelf());

    // Created only now, so the message can't stem from the runs above.
    eng::LogCapture log;
    EXPECT_TRUE(GenerateCellsFromData().Generate(&Container()->GetTransform(), 1).empty());
    EXPECT_TRUE(log.Contains("no cell to copy"));
}

// A screen's sample cell nested from a variant template: copies are built from that variant, not from the
// template named after the cell class.
TEST_F(WidgetsTest, CellsFromDataCopyTheTemplateTheSampleCellWasBuiltFrom) {
    // Reads the game's own cell template through its link in the temporary folder and turns it
    // into a variant that differs in size.
    std::ifstream in(eng::AssetRoots::ShippedPath("prefabs/RewardItemCell.json"));
    std::string variant((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Matched as exact text, spacing included, so reformatting the template trips the assertion
    // below. Without that assertion, replace would throw on npos.
    const std::string size = R"("sizeDelta": [170, 190])";
    ASSERT_NE(variant.find(size), std::string::npos);
    variant.replace(variant.find(size), size.size(), R"("sizeDelta": [300, 100])");
    Ship("WideRewardCell", variant);
    // The nested instance is renamed to "sample", so its object name gives no hint of the template
    // it came from.
    Ship("TestCellList", R"({"name":"TestCellList","components":[{"type":"RectTransform"}],)"
                         R"("children":[{"prefab":"WideRewardCell","name":"sample"}]})");
    eng::GameObject* list = eng::Prefabs::Instantiate("TestCellList", Container());
    ASSERT_NE(list, nullptr);

    // No initialiser is passed here. The sample serves as the first cell and the other two are
    // copies; built from the plain RewardItemCell template they would measure 170 x 190.
    auto cells = GenerateCellsFromData().GenerateUI<int, RewardItemCell>({1, 2, 3}, &list->GetTransform());
    ASSERT_EQ(cells.size(), 3u);
    for (RewardItemCell* cell : cells)
        EXPECT_EQ(cell->GetGameObject()->GetComponent<eng::RectTransform>()->SizeDelta(),
                  eng::Vec2(300, 100));
}

TEST_F(WidgetsTest, CellsFromDataReportMissingCells) {
    eng::LogCapture log;
    eng::GameObject* empty = Container();
    // Two items but no child to copy: the result is empty and the cause is logged.
    auto none = GenerateCellsFromData().GenerateUI<int, RewardItemCell>({1, 2}, &empty->GetTransform());
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(log.Contains("No valid template found with component RewardItemCell"));

    eng::GameObject* mixed = Container();
    Plain(mixed, "NotACell");
    Cell(mixed);
    // The misfit at index 0 uses up the first item and keeps its name. The real cell becomes
    // cell_1 and one copy becomes cell_2, so three items give two cells, and cells[0] belongs to
    // the second item: positions in the result need not match positions in the data.
    auto cells = GenerateCellsFromData().GenerateUI<int, RewardItemCell>({1, 2, 3}, &mixed->GetTransform());
    EXPECT_TRUE(log.Contains("Child at index 0 does not have component RewardItemCell"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(mixed->GetTransform().GetChild(0)->GetGameObject()->GetName(), "NotACell");
    EXPECT_EQ(cells[0]->GetGameObject()->GetName(), "cell_1");
    EXPECT_EQ(cells[1]->GetGameObject()->GetName(), "cell_2");
}
