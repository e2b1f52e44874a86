#pragma once
/// Makes the toggles below it a radio group: exactly one is on; a click on another moves the selection and a
/// click on the selected one is undone. Its own adjustments are silent for the toggles.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/UI.h"
#include "ui/UI_Toggle.h"

class UI_ToggleGroup : public UI {
public:
    static constexpr std::string_view TYPE_NAME = "UI_ToggleGroup";

    /// Registers every toggle below it (inactive ones too) in hierarchy order and selects DefaultIndex
    /// silently.
    bool Initialize() override;
    virtual bool AllowSwitchOff() const { return false; }
    virtual int DefaultIndex() const { return 0; }

    void RegisterToggle(UI_Toggle* toggle);
    void UnregisterToggle(UI_Toggle* toggle);
    void SetActiveToggle(UI_Toggle* toggle, bool notify);
    void SetActiveIndex(int index, bool notify);
    void ClearSelection();

    UI_Toggle* ActiveToggle() const { return _activeToggle.Get(); }
    /// The active toggle's position among the registered ones, or -1.
    int ActiveIndex() const;
    std::vector<UI_Toggle*> Toggles() const;

    eng::Event<UI_Toggle*> OnToggleChanged;
    eng::Event<int> OnIndexChanged;

protected:
    void OnDestroy() override;

private:
    void OnToggleValueChanged(UI_Toggle* sender, bool isOn);
    int IndexOf(const UI_Toggle* toggle) const;

    std::vector<eng::WeakRef<UI_Toggle>> _toggles;
    eng::WeakRef<UI_Toggle> _activeToggle;
    bool _isInitializing = false;
};
