#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/GameObject.h"

namespace engine {
class PrefabAsset;
}

namespace slingball {

// A pool of spawned copies of templates, keyed by name: the last segment of the template's path
// ("Entities/Prefabs/object/coinGot" -> "coinGot"). Every copy the pool spawns carries that
// name, and the name of a returned object decides the list it joins. Idle copies wait,
// deactivated, under the pool's own object, which survives scene loads.
class PoolManager : public Singleton<PoolManager> {
public:
    // A copy waiting for its delayed return.
    struct AwaitRecycle {
        float AwaitTime = 0;  // seconds of game time to wait
        float StartTime = 0;  // game time of the request
        engine::Ref<engine::GameObject> Pool;
    };

    // An idle copy for the path's name, activated (it stays under the pool until the caller
    // moves it), or a new copy at the scene root. None when the template cannot be loaded.
    engine::GameObject* CreatePool(std::string_view templatePath);
    // The same, then placed under `parentGo`, keeping its world position.
    engine::GameObject* CreatePool(std::string_view templatePath, engine::GameObject* parentGo);
    // Deactivates `obj`, parks it under the pool and adds it to the idle list of its name.
    void RecycleObj(engine::GameObject* obj);
    // Returns `pool` to the pool once more than `dtime` seconds of game time have passed,
    // checked every 0.1 s (so it waits while the game is paused at time scale 0).
    void RecyclePool(float dtime, engine::GameObject* pool);

    // The pool name of a template path: the text after the last "/".
    static std::string PoolName(std::string_view templatePath);

    // Inspection (tests, state dumps).
    size_t IdleCount(std::string_view name) const;
    size_t AwaitingCount() const { return _lis_AwaitRecycle.size(); }
    bool IsTemplateLoaded(std::string_view name) const {
        return _templates.contains(std::string(name));
    }

    // The check routine of the delayed returns (scheduled by RecyclePool).
    void CheckAwaitRecycle();

private:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>> _poolDic;
    std::map<std::string, std::shared_ptr<engine::PrefabAsset>, std::less<>> _templates;
    std::vector<AwaitRecycle> _lis_AwaitRecycle;
    std::vector<int> _lis_cancellation;  // reserved; never filled
    int _cancellation = 0;               // entries still to check in the current pass
};

}  // namespace slingball
