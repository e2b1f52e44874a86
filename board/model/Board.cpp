/*
 * Holds the grid of cells and places new items on it. The constructor builds the cells from saved
 * records, and GenerateObject adds the views later, which a spawn flight needs. TrySpawnItem
 * searches rings around a centre for a free cell, makes the item there and hands back both, for
 * the caller to pass to PlaySpawnAnimationAsync. _cells owns the cells while _order keeps raw
 * pointers to them in build order, so no cell may leave the map while the board lives.
 */
#include "board/model/Board.h"

#include <algorithm>
#include <cmath>

#include "board/model/Item.h"
#include "board/views/BoardObject.h"
#include "board/views/BoardToast.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "data/Prefs/BoardPrefs.h"
#include "data/Prefs/PlayPrefs.h"
#include "data/Prefs/Prefs.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "frame/assets/ObjectManager.h"
#include "frame/managers/AudioManager.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Haptic.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Extensions.h"

namespace {
constexpr int REST_ORDER = 1;
constexpr int FLIGHT_ORDER = 9;
/// Deep enough for an item record: the item, its generator part, the lock and charges.
constexpr int MAX_LOG_DEPTH = 3;
} // namespace

Board::Board() : _boardPrefs(Prefs::Get<BoardPrefs>()) {
    for (int x = 0; x < WIDTH; ++x)
        for (int y = 0; y < HEIGHT; ++y) {
            // Without board preferences the cell gets null data, which is why UnlockCells tests
            // the data before reading it.
            std::shared_ptr<CellData> data = _boardPrefs ? _boardPrefs->GetCell(x, y) : nullptr;
            auto cell = std::make_shared<Cell>(this, IntPair{x, y}, std::move(data));
            // The raw pointer is taken before the move below empties the local shared pointer.
            _order.push_back(cell.get());
            _cells.emplace(IntPair{x, y}, std::move(cell));
        }
}

Board::~Board() = default;

Cell* Board::At(int x, int y) const {
    auto it = _cells.find(IntPair{x, y});
    return it == _cells.end() ? nullptr : it->second.get();
}

void Board::GenerateObject() {
    ObjectManager* objects = Main::Object();
    _object = objects ? objects->Instantiate<BoardObject>() : nullptr;
    if (_object) _object->Set(this);
    for (Cell* cell : _order)
        cell->GenerateObject();
}

void Board::UnlockCells() {
    PlayPrefs* play = Prefs::Get<PlayPrefs>();
    const int64_t level = play ? int64_t(play->Level().Value()) : 0;
    for (Cell* cell : _order) {
        const auto& data = cell->Data();
        if (data && data->unlockData && data->unlockData->CanUnlock(level)) cell->UnlockCell();
    }
}

bool Board::IsCellEmptyAndValid(IntPair index) const {
    Cell* cell = At(index);
    return cell && cell->IsEmpty();
}

Cell* Board::FindEmptyCellAtRadius(IntPair centre, int radius) const {
    if (radius < 0) return nullptr;
    if (radius == 0) return IsCellEmptyAndValid(centre) ? At(centre) : nullptr;
    const int cx = centre.x, cy = centre.y, r = radius;
    // Points off the grid count as not free because At returns null for them, so a ring may
    // overhang the board's edge.
    auto test = [this](int x, int y) { return IsCellEmptyAndValid({x, y}) ? At(x, y) : nullptr; };
    // Around (3, 4) at radius 1 the walk is (3, 5), (4, 5), (4, 4), (4, 3), (3, 3), (2, 3), (2,
    // 4), (2, 5). The order matters, since the first free cell wins.
    for (int x = cx; x <= cx + r; ++x)
        if (Cell* c = test(x, cy + r)) return c;
    // Each further side starts one step past the corner where the last one ended, so no cell is
    // tested twice.
    for (int y = cy + r - 1; y >= cy - r; --y)
        if (Cell* c = test(cx + r, y)) return c;
    for (int x = cx + r - 1; x >= cx - r; --x)
        if (Cell* c = test(x, cy - r)) return c;
    for (int y = cy - r + 1; y <= cy + r; ++y)
        if (Cell* c = test(cx - r, y)) return c;
    // Closes the ring with the top row left of the centre. At radius 1 the fourth side has already
    // covered it and this loop is empty; at radius 2 it tests one cell.
    for (int x = cx - r + 1; x <= cx - 1; ++x)
        if (Cell* c = test(x, cy + r)) return c;
    return nullptr;
}

Cell* Board::FindNearestEmptyCellInRadius(IntPair centre, int maxRadius) const {
    // Starts at ring 1, so the centre itself is not considered; a caller that wants it must test
    // it first.
    for (int r = 1; r <= maxRadius; ++r)
        if (Cell* c = FindEmptyCellAtRadius(centre, r)) return c;
    return nullptr;
}

Cell* Board::FindAnyEmptyCellInBoard(IntPair centre) const {
    if (IsCellEmptyAndValid(centre)) return At(centre);
    // From the corner (0, 0) the farthest cell, (6, 8), lies on ring 8, so a null result for a
    // centre on the board means that no cell is free.
    return FindNearestEmptyCellInRadius(centre, MAX_RADIUS);
}

int Board::GetEmptyCellCount() const {
    return int(std::count_if(_order.begin(), _order.end(), [](const Cell* c) { return c->IsEmpty(); }));
}

bool Board::TrySpawnItem(IntPair centre, std::shared_ptr<ItemData> itemData) {
    std::shared_ptr<Item> item;
    Cell* cell = nullptr;
    return TrySpawnItem(centre, std::move(itemData), item, cell);
}

bool Board::TrySpawnItem(IntPair centre, std::shared_ptr<ItemData> itemData, std::shared_ptr<Item>& item,
                         Cell*& cell) {
    // Cleared first, so item is null after every failure. cell can still name the free cell when
    // generation fails, so callers must go by the return value.
    item.reset();
    cell = FindAnyEmptyCellInBoard(centre);
    if (!cell) {
        BoardToast::ShowMessage("game_msg_full");
        if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::FullBoard);
        return false;
    }
    std::shared_ptr<Item> made = cell->GenerateItem(itemData);
    if (!made) {
        eng::Log::Error("[ItemOriginController] Failed to generate item");
        // The whole record, so a bad save or table row can be told from the log.
        eng::Log::Info(Extensions::ObjectToString(itemData.get(), MAX_LOG_DEPTH));
        return false;
    }
    item = made;
    // The view exists before SetItem runs, and the event comes last, so listeners find the item
    // already on its cell.
    made->GenerateObject();
    cell->SetItem(made);
    GameEvents::OnItemSpawn.Raise();
    return true;
}

Board::FlightPoint Board::SpawnFlightAt(float startY, float deltaY, float arc, float p) {
    // The bump is 0 at both ends and 1 halfway. With startY 2, deltaY 4 and arc 1, p = 0.5 gives
    // height 2 + 2 + 1 = 5 and scale 1.8; p = 0.25 gives 3.75 and 1.6.
    const float bump = 4 * p * (1 - p);
    FlightPoint point;
    point.y = startY + deltaY * p + arc * bump;
    point.scale = p >= 0.99f ? 1.0f : 1 + (SpawnScalePeak - 1) * std::clamp(bump, 0.0f, 1.0f);
    // No arc means that start and end coincide, so the item does not swell in place.
    if (arc == 0) point.scale = 1;
    return point;
}

eng::Task<> Board::PlaySpawnAnimationAsync(std::shared_ptr<Item> item, Cell* targetCell, eng::Vec3 start) {
    ItemObject* view = item ? item->GetItemObject() : nullptr;
    if (!view || !targetCell || !targetCell->Object()) {
        eng::Log::Error("[ItemOriginController] ItemObject is null");
        co_return;
    }
    eng::Transform& t = view->GetTransform();
    const float z = t.Position().z;
    // Both ends take the view's own depth, so the flight stays in one plane and its length ignores
    // any difference in z.
    start.z = z;
    eng::Vec3 end = targetCell->Object()->GetTransform().Position();
    end.z = z;
    view->SetOrder(FLIGHT_ORDER);
    t.SetPosition(start);
    t.SetLocalScale({SpawnScaleStart, SpawnScaleStart, SpawnScaleStart});
    const float deltaY = end.y - start.y;
    // The arc grows with the distance: a flight of 5 units rises 1.5 above the straight line at
    // its middle.
    const float arc = (start - end).Length() * SpawnCurveHeight;

    // The view may be destroyed during the flight, so the callbacks hold it weakly and do nothing
    // once it is gone.
    eng::WeakRef<ItemObject> weakView(view);
    auto apply = [weakView, start, deltaY, arc](float p) {
        ItemObject* v = weakView.Get();
        if (!v) return;
        eng::Transform& tr = v->GetTransform();
        FlightPoint point = SpawnFlightAt(start.y, deltaY, arc, p);
        eng::Vec3 pos = tr.Position();
        // Keeps the x that the Move tween supplies and replaces only the height with the curved
        // one.
        tr.SetPosition({pos.x, point.y, pos.z});
        tr.SetLocalScale({point.scale, point.scale, point.scale});
    };
    // The getter and setter each hold a share of this value, so it lives as long as the tween
    // keeps them.
    auto progress = std::make_shared<float>(0.0f);
    auto sequence = eng::Tweens::Sequence()
                        .Append(eng::Tweens::Move(t, end, SPAWN_DURATION).SetEase(eng::Ease::Linear))
                        .Join(eng::Tweens::To([progress] { return *progress; },
                                              [progress, apply](float p) {
                                                  *progress = p;
                                                  apply(p);
                                              },
                                              1.0f, SPAWN_DURATION)
                                  .SetEase(eng::Ease::Linear))
                        .OnStart([] {
                            Haptic::Weak();
                            if (AudioManager* audio = Main::Audio()) audio->PlaySFX(SFXType::Spawn);
                        })
                        .OnComplete([weakView, end] {
                            // Puts the item exactly on its cell at full size, whatever the last
                            // progress step left, and returns it from the flight order to the
                            // resting one.
                            if (ItemObject* v = weakView.Get()) {
                                v->GetTransform().SetPosition(end);
                                v->GetTransform().SetLocalScale({1, 1, 1});
                                v->SetOrder(REST_ORDER);
                            }
                        })
                        .SetLink(view->GetGameObject());
    co_await Extensions::ToAwaitable(sequence);
}
