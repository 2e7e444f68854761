/*
 * Feeds file contents or ready bytes to an Md5Watcher on a new scene object, which does the
 * hashing and answers. Both entries meet in Md5FromBytesAsyn, the refused file included, so the
 * answer takes one path.
 */
#include "platform/moregame/CryptUtils.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/GameObject.h"
#include "platform/moregame/Md5Watcher.h"

namespace slingball {

void CryptUtils::Md5FromFileAsyn(const std::string& path, std::function<void(std::string)> callback,
                                 size_t maxBytes) {
    std::string bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The error_code overload reports a missing file through ec instead of throwing, and testing
    // the size first keeps an oversized file out of memory; a file of exactly maxBytes is still
    // read.
    bool readable = !ec && size <= maxBytes;
    if (readable) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        readable = static_cast<bool>(in) || in.eof();
    }
    if (!readable) {
        // Answered in a later frame all the same, so callers see one behaviour.
        Md5FromBytesAsyn({}, [callback = std::move(callback)](const std::string&) {
            if (callback) callback("");
        });
        return;
    }
    Md5FromBytesAsyn(std::move(bytes), std::move(callback));
}

void CryptUtils::Md5FromBytesAsyn(std::string bytes, std::function<void(std::string)> callback) {
    engine::GameObject* object = engine::GameObject::Create("__MD5Thread__");
    engine::DontDestroyOnLoad(object);
    object->AddComponent<Md5Watcher>()->Begin(std::move(bytes), std::move(callback));
}

}  // namespace slingball
