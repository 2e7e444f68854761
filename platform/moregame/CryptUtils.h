#pragma once

#include <functional>
#include <string>

namespace slingball {

class CryptUtils {
public:
    // The MD5 of a file as 32 upper-case hexadecimal digits, without holding up the frame: the
    // file is read here, hashed on a worker thread, and `callback` runs on the main thread in a
    // later frame (from a watcher on a scene object "__MD5Thread__" that survives scene changes
    // and removes itself once it has answered). A file that cannot be read, or is larger than
    // `maxBytes`, answers "" (never a valid digest).
    static void Md5FromFileAsyn(const std::string& path, std::function<void(std::string)> callback,
                                size_t maxBytes = 16 * 1024 * 1024);
    // The same for bytes already in memory.
    static void Md5FromBytesAsyn(std::string bytes, std::function<void(std::string)> callback);
};

}  // namespace slingball
