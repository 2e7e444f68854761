/*
 * Hands out copies of prefab templates and takes them back for reuse. CreatePool wakes an idle
 * copy or instantiates the template, which it loads once and keeps; RecycleObj files a returned
 * copy under its object name. RecyclePool queues a delayed return, and CheckAwaitRecycle passes
 * expired entries on to RecycleObj. That check stops itself when the queue runs empty, and the
 * next RecyclePool starts it again.
 */
#include "core/PoolManager.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace slingball {

namespace {
constexpr const char* kCheckMethod = "CheckAwaitRecycle";
constexpr float kCheckInterval = 0.1f;
}  // namespace

// Paths ending in the same segment share one name, and so one template and one idle list. A path
// without a slash is its own name.
std::string PoolManager::PoolName(std::string_view templatePath) {
    size_t slash = templatePath.rfind('/');
    return std::string(slash == std::string_view::npos ? templatePath
                                                       : templatePath.substr(slash + 1));
}

engine::GameObject* PoolManager::CreatePool(std::string_view templatePath) {
    std::string name = PoolName(templatePath);
    if (auto it = _poolDic.find(name); it != _poolDic.end()) {
        auto& idle = it->second;
        // Copies parked here die only with the process, but a caller may still have destroyed
        // one after returning it; those are dropped.
        while (!idle.empty()) {
            engine::GameObject* go = idle.front().Get();
            idle.erase(idle.begin());
            if (go && !go->IsDestroyed()) {
                go->SetActive(true);
                return go;
            }
        }
    }

    auto found = _templates.find(name);
    if (found == _templates.end()) {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(templatePath);
        if (!prefab) {
            engine::Log::Error("PoolManager: no template at '" + std::string(templatePath) + "'");
            return nullptr;
        }
        found = _templates.emplace(name, std::move(prefab)).first;
    }
    engine::GameObject* copy = engine::Instantiate(found->second->Root());
    // RecycleObj files by this name, so a copy renamed by its user would join another list.
    copy->SetName(name);
    return copy;
}

engine::GameObject* PoolManager::CreatePool(std::string_view templatePath,
                                            engine::GameObject* parentGo) {
    engine::GameObject* go = CreatePool(templatePath);
    if (go && parentGo) go->transform()->SetParent(parentGo->transform(), true);
    return go;
}

void PoolManager::RecycleObj(engine::GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    obj->SetActive(false);
    obj->transform()->SetParent(transform(), true);
    auto& idle = _poolDic[obj->name()];
    for (auto& ref : idle)
        if (ref.Get() == obj)
            return;  // already idle: returning it twice must not hand it out twice
    idle.emplace_back(obj);
}

void PoolManager::RecyclePool(float dtime, engine::GameObject* pool) {
    _lis_AwaitRecycle.push_back(
        {dtime, engine::Time::time(), engine::Ref<engine::GameObject>(pool)});
    if (!IsInvoking(kCheckMethod)) InvokeRepeating(kCheckMethod, 0, kCheckInterval);
}

void PoolManager::CheckAwaitRecycle() {
    _cancellation = static_cast<int>(_lis_AwaitRecycle.size());
    if (_cancellation == 0) return;
    float now = engine::Time::time();
    size_t i = 0;
    while (static_cast<int>(i) < _cancellation && i < _lis_AwaitRecycle.size()) {
        AwaitRecycle& entry = _lis_AwaitRecycle[i];
        engine::GameObject* go = entry.Pool.Get();
        // An object destroyed while it waited (its scene closed) has nothing left to return.
        bool gone = !go || go->IsDestroyed();
        // The wait must be exceeded, not just reached: 0.5 s requested at time 10.0 ends at the
        // first check after 10.5.
        if (!gone && !(now - entry.StartTime > entry.AwaitTime)) {
            ++i;
            continue;
        }
        // The next entry slides into index i, so i stays put. _cancellation drops along with the
        // list's size and reaches 0 when no entry is left waiting.
        _lis_AwaitRecycle.erase(_lis_AwaitRecycle.begin() + static_cast<long>(i));
        if (!gone) RecycleObj(go);
        if (--_cancellation == 0) CancelInvoke(kCheckMethod);
    }
}

// Dead references stay listed until CreatePool pops them, so the list's size could be too high.
size_t PoolManager::IdleCount(std::string_view name) const {
    auto it = _poolDic.find(name);
    if (it == _poolDic.end()) return 0;
    size_t n = 0;
    for (auto& ref : it->second)
        if (ref) ++n;
    return n;
}

// The text must equal kCheckMethod, by which the repeating check is scheduled.
static const engine::ComponentRegistration<PoolManager> kPoolManager("PoolManager", [](auto& t) {
    t.Method("CheckAwaitRecycle", &PoolManager::CheckAwaitRecycle);
});

}  // namespace slingball
