/*
 * Holds the event board as a map that owns the cells plus a flat list of raw pointers that fixes
 * the walking order. The constructor fills both from the saved record; attaching a board view and
 * then generating the cells gives them something to show. A spawn picks a free cell, has the cell
 * make the item, makes its view and stores it through the cell, which saves it. The flight that
 * may follow moves only the view, so the model is already final when it starts.
 */
#include "miniboard/model/MiniBoard_Board.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "board/model/Board.h"
#include "board/views/BoardToast.h"
#include "data/Prefs/ActionLogPrefs.h"
#include "data/Prefs/MiniBoardEventPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"
#include "miniboard/model/MiniBoard_Item.h"
#include "miniboard/views/MiniBoard_BoardObject.h"
#include "miniboard/views/MiniBoard_CellObject.h"
#include "miniboard/views/MiniBoard_ItemObject.h"

MiniBoard_Board::MiniBoard_Board(int width, int height, MiniBoardEventType type)
    : Width(width), Height(height), Type(type) {
    MiniBoardEventPrefs* prefs = Prefs::Get<MiniBoardEventPrefs>();
    if (prefs) _startDate = prefs->GetStartDate(type);
    for (int x = 0; x < Width; ++x)
        for (int y = 0; y < Height; ++y) {
            // Without a prefs store or a saved cell this is null and the cell starts empty.
            std::shared_ptr<CellData> saved = prefs ? prefs->GetCell(type, x, y) : nullptr;
            auto cell = std::make_shared<MiniBoard_Cell>(this, IntPair{x, y}, saved);
            // The raw pointer is taken before the shared pointer moves into the map; the cell
            // itself stays put, so the pointer holds as long as the map keeps its entry.
            _order.push_back(cell.get());
            _cells.emplace(IntPair{x, y}, std::move(cell));
        }
}

MiniBoard_Cell* MiniBoard_Board::At(int x, int y) const {
    auto it = _cells.find(IntPair{x, y});
    return it == _cells.end() ? nullptr : it->second.get();
}

MiniBoard_BoardObject* MiniBoard_Board::Object() const {
    return _object.Get();
}

void MiniBoard_Board::SetObject(MiniBoard_BoardObject* view) {
    // The reference is stored first, so a null view detaches the old one and stops here.
    _object = view;
    if (!view) return;
    view->Initialize();
    view->Set(this);
}

// Needs the board view attached first: a cell takes its centre from that view and keeps its old
// position without one.
void MiniBoard_Board::GenerateCells() {
    for (MiniBoard_Cell* cell : _order)
        cell->GenerateObject();
}

void MiniBoard_Board::ReleaseObjects() {
    for (MiniBoard_Cell* cell : _order)
        cell->ReleaseObject();
}

MiniBoard_Cell* MiniBoard_Board::FindFirstEmptyCell() const {
    MiniBoard_Cell* best = nullptr;
    for (MiniBoard_Cell* cell : _order) {
        if (!cell->IsEmpty()) continue;
        // The walk goes column by column, so the first empty cell met need not win: with (0, 2)
        // and (3, 1) free, (0, 2) comes up first but (3, 1) replaces it for its smaller y.
        if (!best || cell->Y() < best->Y() || (cell->Y() == best->Y() && cell->X() < best->X())) best = cell;
    }
    return best;
}

MiniBoard_Cell* MiniBoard_Board::FindNearestEmptyCell(IntPair centre) const {
    MiniBoard_Cell* best = nullptr;
    int bestDistance = 0;
    for (MiniBoard_Cell* cell : _order) {
        if (!cell->IsEmpty()) continue;
        // A diagonal step counts as one: from centre (2, 2), cell (3, 3) is at distance 1 and (4,
        // 3) at 2. Between (1, 3) and (3, 2), both at 1, (3, 2) wins by its smaller y.
        const int distance = std::max(std::abs(cell->X() - centre.x), std::abs(cell->Y() - centre.y));
        const bool nearer = !best || distance < bestDistance ||
                            (distance == bestDistance &&
                             (cell->Y() < best->Y() || (cell->Y() == best->Y() && cell->X() < best->X())));
        if (nearer) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

bool MiniBoard_Board::TrySpawnItem(IntPair index, std::shared_ptr<ItemData> data,
                                   std::shared_ptr<MiniBoard_Item>& item, MiniBoard_Cell*& cell) {
    item.reset();
    cell = nullptr;
    // The two searches can differ even from the corner: with (3, 0) and (1, 1) free, the
    // first-empty search gives (3, 0), while the nearest to (0, 0) would be (1, 1).
    MiniBoard_Cell* chosen = index == IntPair{0, 0} ? FindFirstEmptyCell() : FindNearestEmptyCell(index);
    if (!chosen) {
        BoardToast::ShowMessage("game_msg_full", TOAST_ORDER);
        if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::FullBoard);
        return false;
    }
    cell = chosen;
    // Read before the data is moved into the cell; afterwards the local pointer is empty.
    const int value = data ? data->value : 0;
    std::shared_ptr<MiniBoard_Item> made = chosen->GenerateItem(std::move(data));
    if (!made) {
        eng::Log::Error("[MiniBoard_Board] Failed to spawn item");
        return false;
    }
    item = made;
    // The view has to exist before SetItem, because placing an item reparents and rebinds only a
    // view it already has.
    made->GenerateObject();
    chosen->SetItem(made);
    // Value 1 counts as 1 and value 3 as 4; the check keeps a value below 1 from giving a negative
    // shift and logs 0.
    if (ActionLogPrefs* log = Prefs::Get<ActionLogPrefs>())
        log->Action(GameActionType::MINIBOARD_ITEM_SPAWN, "", value >= 1 ? int32_t(1) << (value - 1) : 0);
    return true;
}

eng::Task<> MiniBoard_Board::PlaySpawnAnimationAsync(std::shared_ptr<MiniBoard_Item> item,
                                                     MiniBoard_Cell* targetCell, eng::Vec3 start) {
    MiniBoard_ItemObject* view = item ? item->ItemObject() : nullptr;
    MiniBoard_CellObject* cellView = targetCell ? targetCell->Object() : nullptr;
    if (!view || !cellView) {
        eng::Log::Error("[MiniBoard_Board] ItemObject is null");
        co_return;
    }
    eng::Transform& t = view->GetTransform();
    start.z = 0;
    eng::Vec3 end = cellView->GetTransform().Position();
    // The view's depth is read before it jumps to the start, so it flies at z 0 and lands at the
    // depth it had.
    end.z = t.Position().z;
    view->SetOrder(FLIGHT_ORDER);
    t.SetPosition(start);
    t.SetLocalScale({Board::SpawnScaleStart, Board::SpawnScaleStart, Board::SpawnScaleStart});
    const eng::Vec2 delta{end.x - start.x, end.y - start.y};
    // The arc grows with the distance: a flight of 3 across and 4 up is 5 long and gets 5 times
    // the curve height.
    const float arc = delta.Length() * Board::SpawnCurveHeight;

    // The callbacks hold the view weakly, since it can go away while the tween still runs.
    eng::WeakRef<MiniBoard_ItemObject> weakView(view);
    // Shared by the getter and the step, so the tween reads back the value it last wrote.
    auto progress = std::make_shared<float>(0.0f);
    auto step = [weakView, start, delta, arc, progress](float p) {
        *progress = p;
        MiniBoard_ItemObject* v = weakView.Get();
        if (!v) return;
        // Only the sideways share is clamped; height and scale are computed from the raw progress.
        const float along = std::clamp(p, 0.0f, 1.0f);
        const Board::FlightPoint point = Board::SpawnFlightAt(start.y, delta.y, arc, p);
        v->GetTransform().SetPosition({start.x + delta.x * along, point.y, 0});
        v->GetTransform().SetLocalScale({point.scale, point.scale, point.scale});
    };
    auto flight = eng::Tweens::Sequence()
                      .Append(eng::Tweens::To([progress] { return *progress; }, step, 1.0f, SPAWN_DURATION)
                                  .SetEase(eng::Ease::Linear))
                      .OnStart([] {
                          Haptic::Weak();
                          if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::Spawn);
                      })
                      .OnComplete([weakView, end] {
                          if (MiniBoard_ItemObject* v = weakView.Get()) {
                              v->GetTransform().SetPosition(end);
                              v->GetTransform().SetLocalScale({1, 1, 1});
                              v->SetOrder(REST_ORDER);
                          }
                      })
                      .SetLink(view->GetGameObject());
    view->SetFlight(flight);
    // No code follows the await, so the raw view pointers taken above are not used after the
    // suspension.
    co_await Extensions::ToAwaitable(flight);
}

std::vector<std::string> MiniBoard_Board::GetItemsInBoard() const {
    std::vector<std::string> items;
    // Equal items each add their own entry, and an item lifted out of its cell by a drag is
    // missing.
    for (const MiniBoard_Cell* cell : _order)
        if (const auto& item = cell->Item())
            items.push_back(fmt::format("{}_{}", item->Group(), item->Value()));
    return items;
}
