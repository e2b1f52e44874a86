#pragma once
/// The story popup after a finished decoration group: a chat list to which every tap adds the next line
/// (a character's speech or thought with portrait, or a full illustration) until the close control shows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CutsceneDataSO.h"
#include "ui/UI_Popup.h"

namespace eng {
class GameObject;
}
class UI_CutsceneScrollView;
class UI_NoPressButton;
class UI_Text;

class UI_Cutscene : public UI_Popup {
public:
    static constexpr std::string_view TYPE_NAME = "UI_Cutscene";
    static constexpr const char* CELL_LEFT = "Cell_Cutscene_Left";
    static constexpr const char* CELL_RIGHT = "Cell_Cutscene_Right";
    static constexpr const char* CELL_ILLUST = "Cell_Cutscene_Illust";
    /// Real seconds a tap must follow the last one to count.
    static constexpr double TAP_GUARD = 0.1;
    static constexpr float SCROLL_DURATION = 0.5f;

    bool Initialize() override;
    /// Loads the lines of the key "{chapter:02}_{scene:02}_{group:02}"; the first tap shows the first line.
    /// A key without lines closes the popup at once.
    void Set(uint32_t chapter, uint32_t scene, uint32_t group);
    /// The next line, or the close control after the last.
    void OnClick();
    /// Closes, then raises GameEvents::OnCutsceneClose.
    void Close() override;
    /// Back to line 1 with an empty list (the content's first child stays).
    void OnRelease() override;

    const std::string& Key() const { return _key; }
    /// The number of the next line, from 1.
    int NextLine() const { return _idx; }
    bool IsCloseShown() const;

private:
    UI_NoPressButton* _cutsceneButton = nullptr;
    UI_Text* _titleText = nullptr;
    UI_CutsceneScrollView* _scrollView = nullptr;
    eng::GameObject* _closeButton = nullptr;
    std::vector<std::shared_ptr<CutsceneProperty>> _properties;
    int _idx = 1;
    double _lastClickTime = -1e9;
    std::string _key;
};
