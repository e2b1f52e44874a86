#pragma once
/// One page of the collection book: a scroll list of sections, one per item group or character list, that
/// scrolls by itself to the first section with an unclaimed discovery.
#include <string_view>
#include <vector>

#include "data/ItemDataSO.h"
#include "engine/async/Task.h"
#include "engine/base/Cancellation.h"
#include "ui/UI_ScrollView.h"

namespace eng {
class ContentSizeFitter;
}
class CharacterProperty;
class UI_CollectionBook_Section;

class UI_CollectionBook_Page : public UI_ScrollView {
public:
    static constexpr std::string_view TYPE_NAME = "UI_CollectionBook_Page";
    static constexpr double SETTLE_DELAY = 0.1;
    static constexpr float SCROLL_DURATION = 0.3f;

    bool Initialize() override;
    void Set(const ItemDataSO::GroupMap& properties);
    void SetCharacter(const std::vector<std::vector<const CharacterProperty*>>& properties);
    bool IsAnyRewardable() const;
    /// Scrolls to the first section with an unclaimed discovery, else to the top, once the layout settled.
    void AutoScroll();

    const std::vector<UI_CollectionBook_Section*>& Sections() const { return _sections; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Task<> AutoScrollRoutine();

    eng::ContentSizeFitter* _contentSizeFitter = nullptr;
    std::vector<UI_CollectionBook_Section*> _sections;
    ItemDataSO::GroupMap _properties;
    std::vector<std::vector<const CharacterProperty*>> _characterProperties;
    eng::CancellationSource _scrollCts;
};
