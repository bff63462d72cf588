// A walk's progress that runs a request once, at the walk's first step: there the progress
// lets events run, as its window does once a walk lasts, and a request can arrive.
#pragma once

#include "platform/folder_walk.h"

#include <functional>
#include <string>
#include <utility>

namespace testsupport {

class RequestDuringWalk final : public platform::WalkProgress {
public:
    explicit RequestDuringWalk(std::function<void()> request) : request_(std::move(request)) {}
    void Begin() override { ++walks_; }
    bool Step(const std::string&) override
    {
        if (request_) std::exchange(request_, nullptr)();
        return true;
    }
    void End() override {}
    // The walks begun while it was installed.
    int Walks() const { return walks_; }

private:
    std::function<void()> request_;
    int walks_ = 0;
};

}  // namespace testsupport
