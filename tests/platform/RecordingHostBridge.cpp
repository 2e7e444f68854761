/*
 * Stands in for the host in platform tests: calls are written down in order, and questions are
 * answered from tables the test filled. The three call methods all go through Record, which also
 * notes the positions of calls that expect an answer. Described later uses those positions to
 * leave queries out on request.
 */
#include "tests/platform/RecordingHostBridge.h"

#include <algorithm>

namespace slingball::test {

std::string RecordingHostBridge::Call::Describe() const {
    // For "com.qxgame.UBridge" this gives "UBridge". Without a dot, rfind returns npos, and npos +
    // 1 wraps to 0, so the whole name is kept.
    std::string shortClass = className.substr(className.rfind('.') + 1);
    std::string text = shortClass + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        text += args[i].Describe();
    }
    return text + ")";
}

bool RecordingHostBridge::OpenClass(std::string_view className) {
    mOpened.emplace_back(className);
    return true;
}

void RecordingHostBridge::Record(std::string_view className, std::string_view method,
                                 const HostArgs& args, bool query) {
    // The size before the push is the index the new call will have, so this line must come first.
    if (query) mQueryIndices.push_back(mCalls.size());
    mCalls.push_back({std::string(className), std::string(method), args});
}

void RecordingHostBridge::CallStatic(std::string_view className, std::string_view method,
                                     const HostArgs& args) {
    Record(className, method, args, false);
}

bool RecordingHostBridge::CallStaticBool(std::string_view className, std::string_view method,
                                         const HostArgs& args) {
    Record(className, method, args, true);
    auto it = mBools.find(method);
    // A method without a scripted answer reads as false.
    return it != mBools.end() && it->second;
}

std::optional<std::string> RecordingHostBridge::CallStaticText(std::string_view className,
                                                               std::string_view method,
                                                               const HostArgs& args) {
    Record(className, method, args, true);
    auto it = mTexts.find(method);
    return it == mTexts.end() ? std::nullopt : it->second;
}

std::vector<std::string> RecordingHostBridge::Described(bool withQueries) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < mCalls.size(); ++i) {
        // Queries are found by position, not by method name, so the same method may appear both as
        // a plain call and as a query.
        bool query =
            std::find(mQueryIndices.begin(), mQueryIndices.end(), i) != mQueryIndices.end();
        if (query && !withQueries) continue;
        out.push_back(mCalls[i].Describe());
    }
    return out;
}

}  // namespace slingball::test
