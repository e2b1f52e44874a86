#pragma once
/// The registrations of a start-up scope: services by type, each one shared instance, that the scope's
/// modules add when it builds and that its child scopes resolve.
#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace eng {

/// Main thread only. Registering a type again replaces its instance.
class ContainerBuilder {
public:
    static constexpr const char* NAME = "ContainerBuilder";

    template <class T> void RegisterInstance(std::shared_ptr<T> instance) {
        _instances[std::type_index(typeid(T))] = std::move(instance);
    }
    /// The instance registered as T; null when none is.
    template <class T> std::shared_ptr<T> Resolve() const {
        auto it = _instances.find(std::type_index(typeid(T)));
        return it == _instances.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second);
    }

private:
    std::unordered_map<std::type_index, std::any> _instances;
};

} // namespace eng
