#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"

namespace slingball {

// Hashes bytes on a worker thread and hands the digest to a callback on the main thread: every
// frame it looks whether the worker has ended, then answers and destroys its own object.
class Md5Watcher : public engine::Component {
public:
    void Begin(std::string bytes, std::function<void(std::string)> callback);
    void Update() override;
    void OnDestroy() override;

private:
    struct Work {
        std::thread worker;
        std::atomic<bool> done{false};
        std::string digest;
        std::function<void(std::string)> callback;
        ~Work();
    };
    engine::NotCopied<std::shared_ptr<Work>> mWork;
};

}  // namespace slingball
