#pragma once
/// Base of every save record: its key, the dirty mark and the step that runs after a record was read back.
#include <string>

#include "data/Prefs/IPrefData.h"

/// A record derives from this, names its class in a static `KEY`, lists its saved fields in a static
/// `NrbfDescribe()`, and is reached through `Prefs::Get<T>()`. Its default constructor gives a new record
/// holding the defaults; a record read from its file has only its saved fields set (the rest start empty).
class PrefData : public IPrefData {
public:
    ~PrefData() override = default;
    PrefData(const PrefData&) = delete;
    PrefData& operator=(const PrefData&) = delete;

    const std::string& Key() const override { return _key; }
    void SetKey(std::string key) override { _key = std::move(key); }
    void Flush() override {}
    void Clear() override {}
    /// PrefSystem::OnChanged(Key()).
    void OnChanged() override;

protected:
    explicit PrefData(std::string key) : _key(std::move(key)) {}
    PrefData(PrefData&&) = default;
    PrefData& operator=(PrefData&&) = default;

    /// Points every saved value (PrefValue member) at this record and shows its stored value; records with
    /// saved values override it.
    virtual void RebindPrefValues() {}
    /// Runs after a stored record was read back into its final place; the base rebinds the saved values.
    virtual void OnDeserialized() { RebindPrefValues(); }

private:
    friend class PrefIO;
    std::string _key;
};
