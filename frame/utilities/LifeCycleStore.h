#pragma once
/// Where the ends of the named periods are saved. The save library's period record stands behind it once the
/// records are loaded, so the periods need no save-file headers.
#include <cstdint>
#include <functional>
#include <string>

class LifeCycleStore {
public:
    virtual ~LifeCycleStore() = default;

    /// 0 when the id has no end.
    virtual int64_t GetEndDateTicks(const std::string& id) const = 0;
    virtual void SetEndDateTicks(const std::string& id, int64_t ticks) = 0;
    virtual bool HasLifeCycle(const std::string& id) const = 0;

    /// The store in use: what the save library handed in, null before that.
    static LifeCycleStore* Current() { return _current ? _current() : nullptr; }
    /// Set by the save library when it loads its records; empty again when it is reset.
    static void SetCurrent(std::function<LifeCycleStore*()> current) { _current = std::move(current); }

private:
    static inline std::function<LifeCycleStore*()> _current;
};
