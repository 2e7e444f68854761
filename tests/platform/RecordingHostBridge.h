#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HostBridge.h"

namespace slingball::test {

// A host bridge that records every call and answers as the test says. A call reads as
//   "UBridge.ShowBanner(bool false, text \"Banner\")"
// with the class's last name part, the method and the arguments (HostArg::Describe).
class RecordingHostBridge : public HostBridge {
public:
    struct Call {
        std::string className;
        std::string method;
        HostArgs args;
        std::string Describe() const;
    };

    bool OpenClass(std::string_view className) override;
    void CallStatic(std::string_view className, std::string_view method,
                    const HostArgs& args) override;
    bool CallStaticBool(std::string_view className, std::string_view method,
                        const HostArgs& args) override;
    std::optional<std::string> CallStaticText(std::string_view className, std::string_view method,
                                              const HostArgs& args) override;

    // Answers of the bool and text calls by method name (false and null when unset).
    void AnswerBool(std::string method, bool answer) { mBools[std::move(method)] = answer; }
    void AnswerText(std::string method, std::optional<std::string> answer) {
        mTexts[std::move(method)] = std::move(answer);
    }

    const std::vector<Call>& Calls() const { return mCalls; }
    // Every call described, oldest first; without the answers' queries when `withQueries` is
    // false (calls answering bool or text are left out).
    std::vector<std::string> Described(bool withQueries = true) const;
    const std::vector<std::string>& OpenedClasses() const { return mOpened; }
    void Clear() {
        mCalls.clear();
        mQueryIndices.clear();
    }

private:
    void Record(std::string_view className, std::string_view method, const HostArgs& args,
                bool query);

    std::vector<Call> mCalls;
    std::vector<size_t> mQueryIndices;
    std::vector<std::string> mOpened;
    std::map<std::string, bool, std::less<>> mBools;
    std::map<std::string, std::optional<std::string>, std::less<>> mTexts;
};

}  // namespace slingball::test
