#pragma once
/// Marks how long an owner lives, for callbacks that may run after it is gone: the owner holds the token,
/// each callback keeps a Watch and tests it before it touches the owner.
#include <memory>

namespace eng {

/// The owner's side. A copy of an owner gets a token of its own: callbacks made for the original never see
/// the copy as their owner. Watches may be tested on any thread; the token itself belongs to its owner's.
class LifetimeToken {
public:
    /// The callback's side: alive while the token lives and has not been ended.
    class Watch {
    public:
        Watch() = default;
        bool IsAlive() const { return !_flag.expired(); }
        explicit operator bool() const { return IsAlive(); }

    private:
        friend class LifetimeToken;
        explicit Watch(std::weak_ptr<const bool> flag) : _flag(std::move(flag)) {}
        std::weak_ptr<const bool> _flag;
    };

    LifetimeToken() : _flag(std::make_shared<const bool>(true)) {}
    LifetimeToken(const LifetimeToken&) : LifetimeToken() {}
    LifetimeToken& operator=(const LifetimeToken&) { return *this; }
    ~LifetimeToken() = default;

    Watch GetWatch() const { return Watch(_flag); }
    /// Ends the lifetime before the token goes: every watch reads dead from now on, new ones too.
    void End() { _flag.reset(); }
    bool IsAlive() const { return _flag != nullptr; }
    /// A stable address for this lifetime, to key subscriptions by.
    const void* Key() const { return this; }

private:
    std::shared_ptr<const bool> _flag;
};

} // namespace eng
