#pragma once
/// A headless board with a camera (100 pixels per unit, centred on the world origin) and the board input
/// following injected fingers.
#include <memory>

#include "board/input/InputController.h"
#include "board/input/ItemController.h"
#include "board/model/Cell.h"
#include "board/views/CellObject.h"
#include "board/views/ItemObject.h"
#include "data/Prefs/CurrencyPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/world/Camera.h"
#include "tests/game/board/model/BoardFixture.h"

class InputFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        eng::GameObject* go = eng::GameObject::Create("Main Camera");
        go->SetTag(eng::Camera::MAIN_TAG);
        go->GetTransform().SetPosition({0, 0, -10});
        camera = go->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(9.6f);
        eng::Input::SetMultiTouch(true);
        h->Step();
    }

    void TearDown() override {
        input.reset();
        BoardFixture::TearDown();
    }

    /// Builds the board with its views and starts the input on it.
    Board& Start() {
        Board& board = Build();
        input = std::make_unique<InputController>(&board);
        h->Step();
        return board;
    }

    /// Screen pixels of a cell's centre, plus an offset in pixels.
    eng::Vec2 At(int x, int y, eng::Vec2 offset = {}) const {
        Cell* cell = Main::Board()->GetBoard()->At(x, y);
        eng::Vec3 world = cell->Object()->GetTransform().Position();
        eng::Vec3 p = camera->WorldToScreenPoint(world);
        return eng::Vec2{p.x, p.y} + offset;
    }

    void Down(int finger, eng::Vec2 p) {
        eng::Input::InjectTouchDown(finger, p);
        h->Step();
    }
    void MoveTo(int finger, eng::Vec2 p) {
        eng::Input::InjectTouchMove(finger, p);
        h->Step();
    }
    void Up(int finger, eng::Vec2 p) {
        eng::Input::InjectTouchUp(finger, p);
        h->Step();
    }
    void Tap(eng::Vec2 p) {
        Down(1, p);
        Up(1, p);
    }
    /// Down at from, a few moves to to, up at to, then the drop's animations.
    void DragCells(eng::Vec2 from, eng::Vec2 to) {
        Down(1, from);
        for (int i = 1; i <= 4; ++i)
            MoveTo(1, from + (to - from) * (float(i) / 4));
        Up(1, to);
        h->Advance(1.0);
    }

    Item* ItemAt(int x, int y) { return GetBoard().At(x, y)->GetItem().get(); }
    /// "group_value" of the cell's item, "" when empty.
    std::string IdAt(int x, int y) {
        Item* item = ItemAt(x, y);
        return item ? std::to_string(item->Group()) + "_" + std::to_string(item->Value()) : "";
    }
    /// The saved item of the cell in the board record, "" when none.
    std::string SavedAt(int x, int y) {
        auto cell = Prefs::Get<BoardPrefs>()->GetCell(x, y);
        auto data = cell ? cell->itemData : nullptr;
        return data ? std::to_string(data->group) + "_" + std::to_string(data->value) : "";
    }
    static CurrencyPrefs& Currency() { return *Prefs::Get<CurrencyPrefs>(); }

    eng::Camera* camera = nullptr;
    std::unique_ptr<InputController> input;
};
