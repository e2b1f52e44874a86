#pragma once
/// A choice among text options: its caption shows the chosen option, and a tap opens a list of all options
/// over every other UI; a tap on an option chooses it and closes the list, a tap anywhere else closes it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Text;
struct Sprite;

class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    /// The open list's canvas order: above the game's screens and popups, below the stand-ins' modal
    /// screens.
    static constexpr int LIST_SORTING_ORDER = 30000;
    /// The object holding the open list, under the root canvas (its "Dropdown List" child holds "Item 0"...).
    static constexpr const char* BLOCKER_NAME = "Dropdown Blocker";

    const std::vector<std::string>& Options() const { return _options; }
    /// Keeps the value when it is still an option, else the nearest one (without notifying).
    void SetOptions(std::vector<std::string> options);
    /// The chosen option's index (0 when there are none).
    int Value() const { return _value; }
    /// Clamped to the options; raises OnValueChanged when it changes.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    Event<int>& OnValueChanged() { return _onValueChanged; }
    void RemoveAllListeners() { _onValueChanged.Clear(); }

    /// The text showing the chosen option.
    Text* CaptionText() const { return _caption.Get(); }
    void SetCaptionText(Text* text);

    /// The list's look. Item height is in UI units (0: the dropdown's own height).
    float ItemHeight() const { return _itemHeight; }
    void SetItemHeight(float height) { _itemHeight = height; }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    void SetListSprite(std::shared_ptr<const Sprite> sprite) { _listSprite = std::move(sprite); }
    void SetItemSprite(std::shared_ptr<const Sprite> sprite) { _itemSprite = std::move(sprite); }
    void SetListColor(Color color) { _listColor = color; }
    void SetItemColor(Color color) { _itemColor = color; }
    void SetSelectedColor(Color color) { _selectedColor = color; }
    void SetTextColor(Color color) { _textColor = color; }

    /// Opens the list (nothing without a root canvas or options, or when open already).
    void Show();
    void Hide();
    bool IsExpanded() const { return _blocker.IsAlive(); }
    /// The open list's panel, or null.
    GameObject* List() const { return _list.Get(); }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int value, bool notify);
    void RefreshCaption();
    void Choose(int index);

    std::vector<std::string> _options;
    int _value = 0;
    Event<int> _onValueChanged;
    WeakRef<Text> _caption;
    float _itemHeight = 0;
    int _fontSize = 40;
    std::shared_ptr<const Sprite> _listSprite;
    std::shared_ptr<const Sprite> _itemSprite;
    Color _listColor{1, 1, 1, 1};
    Color _itemColor{1, 1, 1, 0};
    Color _selectedColor{0.85f, 0.92f, 1, 1};
    Color _textColor{0.2f, 0.2f, 0.25f, 1};
    WeakRef<GameObject> _blocker;
    WeakRef<GameObject> _list;
};

} // namespace eng
