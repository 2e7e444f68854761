/*
 * Runs each hash on a thread owned by a Work: Begin starts it, Update collects the digest once
 * done is set, and Work's destructor joins, so the thread never outlives the data it writes.
 */
#include "platform/moregame/Md5Watcher.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/services/Md5.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<Md5Watcher> kMd5Watcher("Md5Watcher", [](auto&) {});

}  // namespace

Md5Watcher::Work::~Work() {
    if (worker.joinable()) worker.join();
}

void Md5Watcher::Begin(std::string bytes, std::function<void(std::string)> callback) {
    auto work = std::make_shared<Work>();
    work->callback = std::move(callback);
    Work* raw = work.get();
    work->worker = std::thread([raw, bytes = std::move(bytes)] {
        // The digest is written before the atomic flag, so Update sees it complete once done reads
        // true.
        raw->digest = engine::Md5::Hex(bytes, engine::HexCase::Upper);
        raw->done = true;
    });
    *mWork = std::move(work);
}

void Md5Watcher::Update() {
    // The local copy keeps the callback alive after mWork is reset.
    std::shared_ptr<Work> work = *mWork;
    if (!work || !work->done) return;
    work->worker.join();
    mWork->reset();
    engine::Destroy(gameObject());
    if (work->callback) work->callback(work->digest);
}

void Md5Watcher::OnDestroy() {
    mWork->reset();  // joins a worker still running; its answer is dropped
}

}  // namespace slingball
