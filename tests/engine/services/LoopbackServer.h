/*
 * Answers HTTP requests from a background thread while the test thread sets up replies and reads
 * the log of requests. The thread polls the listening socket, and Handle reads a whole request,
 * logs it and answers from the registered replies first, then from the built-in paths. mMutex
 * guards the replies and the log, which both threads touch. mStop ends each waiting loop, so the
 * destructor can join the thread without a client's help.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

// A tiny HTTP/1.1 server on 127.0.0.1 (a free port), serving one connection at a time:
//   /hello            200 "hello world"
//   /echo             200 "<method> <content type>|<body>"
//   /missing          404
//   /slow             accepts and never answers
//   /to-file          302 to file:///etc/hostname
//   any path given to Serve   that answer (matched without the query), after its delay
// Every request line it received is kept.
class LoopbackServer {
public:
    // Content-Length and "Connection: close" are added when the answer is sent, so `headers`
    // should not repeat them.
    struct Reply {
        std::string status = "200 OK";
        std::string body;
        std::string headers;  // extra header lines, each ending in "\r\n"
        int delayMs = 0;      // before the answer is sent
    };

    LoopbackServer() {
        mListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, so tests running side by side do not collide.
        // getsockname then reads back which port it was.
        address.sin_port = 0;
        bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // From here on the system queues connections, so a client may connect before the thread
        // has started polling.
        listen(mListen, 16);
        socklen_t size = sizeof address;
        getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
        // Started last, when the socket and port are set, because the thread uses mListen at once.
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The order matters: the thread is told to stop and joined before the sockets are closed,
        // so it never polls a closed one. After the join mHeld can be read without a lock.
        mStop = true;
        mThread.join();
        for (int fd : mHeld) close(fd);
        close(mListen);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    // Replaces an earlier reply for the same path and hides a built-in one. `path` must have no
    // query, since the lookup strips it from the request.
    void Serve(const std::string& path, Reply reply) {
        std::lock_guard lock(mMutex);
        mRoutes[path] = std::move(reply);
    }
    // The path then falls back to its built-in answer, or to 404 if it has none.
    void Forget(const std::string& path) {
        std::lock_guard lock(mMutex);
        mRoutes.erase(path);
    }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mMutex);
        return mRequests;
    }

private:
    void Serve() {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            // The 20 ms timeout is how the loop gets to look at mStop when no one connects.
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(mListen, nullptr, nullptr);
            if (fd >= 0) Handle(fd);
        }
    }

    void Handle(int fd) {
        std::string request;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t length = 0;
        // A request can arrive in pieces, so this reads on until the headers and the announced
        // body are complete, the client closes or the server stops.
        while (!mStop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, n);
            if (headerEnd == std::string::npos &&
                (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
                size_t at = Find(request, "content-length:");
                // "content-length:" has 15 characters, and strtoul skips the space after it.
                // Without the header, length stays 0 and the request ends at the blank line.
                if (at != std::string::npos)
                    length = std::strtoul(request.c_str() + at + 15, nullptr, 10);
            }
            // The 4 is the blank line itself. For the body "a=1&b=two", 9 bytes, reading stops at
            // headerEnd + 13.
            if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + length) break;
        }
        std::string line = request.substr(0, request.find("\r\n"));
        {
            // Logged before any answer is sent, so a client that has its response can rely on
            // finding the line in Requests.
            std::lock_guard lock(mMutex);
            mRequests.push_back(line);
        }
        std::string method = line.substr(0, line.find(' '));
        // In "GET /hello HTTP/1.1" the method has 3 characters and the second space is at 10, so
        // the path starts at 4 and is 10 - 3 - 1 = 6 long.
        std::string path =
            line.substr(method.size() + 1, line.find(' ', method.size() + 1) - method.size() - 1);
        std::string body = headerEnd == std::string::npos ? "" : request.substr(headerEnd + 4);

        // A copy, so the lock is not held through the delay and the test may change the reply
        // meanwhile.
        std::optional<Reply> route;
        {
            std::lock_guard lock(mMutex);
            auto it = mRoutes.find(path.substr(0, path.find('?')));
            if (it != mRoutes.end()) route = it->second;
        }
        if (route) {
            // Sleeps in slices of 10 ms so that a stop cuts a long delay short. A delay of 25
            // takes three slices.
            for (int waited = 0; waited < route->delayMs && !mStop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::string response = "HTTP/1.1 " + route->status +
                                   "\r\nContent-Length: " + std::to_string(route->body.size()) +
                                   "\r\nConnection: close\r\n" + route->headers + "\r\n" +
                                   route->body;
            (void)!write(fd, response.data(), response.size());
            close(fd);
            return;
        }
        if (path == "/slow") {
            // Closing the socket would end the client's wait, so it stays open until the
            // destructor. Returning frees the thread for the next connection.
            mHeld.push_back(fd);  // kept open, never answered
            return;
        }
        std::string status = "200 OK", content, extra;
        // The built-in paths are compared with the query included, so "/hello?x=1" ends in the 404
        // branch.
        if (path == "/hello") {
            content = "hello world";
        } else if (path == "/echo") {
            std::string type;
            size_t at = Find(request, "content-type:");
            if (at != std::string::npos) {
                // "content-type:" has 13 characters; the value runs from the first character that
                // is not a space to the end of the line.
                size_t start = request.find_first_not_of(' ', at + 13);
                type = request.substr(start, request.find("\r\n", start) - start);
            }
            content = method + " " + type + "|" + body;
        } else if (path == "/to-file") {
            status = "302 Found";
            extra = "Location: file:///etc/hostname\r\n";
        } else {
            status = "404 Not Found";
            content = "no such page";
        }
        std::string response = "HTTP/1.1 " + status +
                               "\r\nContent-Length: " + std::to_string(content.size()) +
                               "\r\nConnection: close\r\n" + extra + "\r\n" + content;
        (void)!write(fd, response.data(), response.size());
        close(fd);
    }

    // Header names may come in any case, so the text is lowered before the search and `lowerName`
    // must already be in lower case. Lowering keeps the length, so the position found also holds
    // in the original text.
    static size_t Find(const std::string& text, const std::string& lowerName) {
        std::string lower = text;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find(lowerName);
    }

    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::vector<int> mHeld;
    std::map<std::string, Reply> mRoutes;
};

}  // namespace engine::test
