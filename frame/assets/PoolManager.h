#pragma once
/// Keeps one object pool per template name, all under the root object "[Pool_Root]".
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/assets/Pool.h"
#include "frame/managers/CoreManager.h"

/// Main thread only. Two templates of the same name share one pool (the first one's).
class PoolManager : public CoreManager {
public:
    static constexpr const char* ROOT_NAME = "[Pool_Root]";

    bool Initialize() override { return CoreManager::Initialize(); }
    /// Destroys every idle instance and forgets every pool; the root objects stay.
    void Clear() override;

    /// "[Pool_Root]" in the active scene, made when missing.
    eng::GameObject* Root();
    /// An instance from the template's pool, made with the pool when there is none; null (and an error) for
    /// no template.
    eng::GameObject* Pop(const std::shared_ptr<const eng::PrefabAsset>& templateAsset);
    void CreatePool(const std::shared_ptr<const eng::PrefabAsset>& templateAsset);
    /// Returns the object to the pool named by its IPoolable key; false when it has no such component or no
    /// pool has that name (the caller then destroys it).
    bool Push(eng::GameObject* object);
    /// The pool of that template name, or null.
    Pool* FindPool(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> _pools;
    eng::WeakRef<eng::GameObject> _root;
};
