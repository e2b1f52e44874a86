#include "miniboard/screens/MiniBoardScreens.h"

#include "board/scene/GameContentsManager.h"
#include "engine/base/Log.h"
#include "frame/managers/Main.h"
#include "frame/utilities/Enums.h"
#include "miniboard/screens/UI_MiniBoard_Board.h"
#include "ui/UIManager.h"

namespace {

template <class T> void Open(const char* prefix, MiniBoardEventType type) {
    UIManager* ui = Main::UI();
    if (!ui || type == MiniBoardEventType::None) return;
    ui->OpenPopup<T>(MiniBoardScreens::AssetName(prefix, type), [type](T* popup) {
        if (popup) popup->Set(type);
    });
}

} // namespace

std::string MiniBoardScreens::AssetName(const char* prefix, MiniBoardEventType type) {
    return prefix + Enums::ToString(type);
}

void MiniBoardScreens::OpenBoard(MiniBoardEventType type) {
    Open<UI_MiniBoard_Board>(UI_MiniBoard_Board::ASSET_PREFIX, type);
}

void MiniBoardScreens::OpenStart(MiniBoardEventType type) {
    eng::Log::InfoF("[MiniBoardScreens] no start popup for {}", Enums::ToString(type));
}

void MiniBoardScreens::OpenCollectionBook(MiniBoardEventType type) {
    eng::Log::InfoF("[MiniBoardScreens] no collection page for {}", Enums::ToString(type));
}

void MiniBoardScreens::OpenPackage(MiniBoardEventType type) {
    eng::Log::InfoF("[MiniBoardScreens] no package popup for {}", Enums::ToString(type));
}

void MiniBoardScreens::Install(GameContentsManager& contents) {
    contents.SetMiniBoardScreens([](GameContentsManager::MiniBoardScreen screen, MiniBoardEventType type) {
        switch (screen) {
        case GameContentsManager::MiniBoardScreen::Board:
            OpenBoard(type);
            break;
        case GameContentsManager::MiniBoardScreen::Start:
            OpenStart(type);
            break;
        default:
            eng::Log::InfoF("[MiniBoardScreens] no such popup for {}", Enums::ToString(type));
            break;
        }
    });
}
