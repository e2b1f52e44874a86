#pragma once
/// What the registry needs of a save record: its key, the hook before each write, defaults and the dirty
/// mark.
#include <string>

class IPrefData {
public:
    virtual ~IPrefData() = default;

    /// The record's class name: registry key and file name stem.
    virtual const std::string& Key() const = 0;
    virtual void SetKey(std::string key) = 0;
    /// Runs just before each write.
    virtual void Flush() = 0;
    /// Sets every saved field to its default.
    virtual void Clear() = 0;
    /// Marks the record for the next save.
    virtual void OnChanged() = 0;
};
