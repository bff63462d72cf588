// Seams a lower layer calls and a higher one fills: a hook slot (one callable) and a host
// watch (one installed interface). Both carry their name and are listed while they live,
// so the wiring test can find every seam the real start-up leaves empty, and calling a
// slot that nothing filled is loud: it stops a debug run, or the test of the real
// start-up, with the slot's name, and writes one line to the log otherwise.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Whether an unjoined call is logged and passed over (release builds) or stops the
// program (debug builds, benchmarks, fuzz replays and tests).
void SetUnjoinedCallsLogged(bool logged);
bool UnjoinedCallsLogged();
// Where calls are not logged, the test programs stop by failing the test that made the
// call, named after the seam, instead of ending the whole run; nullptr stops the program
// again. Returns the report it replaces.
using UnjoinedCallReport = void (*)(const char* name);
UnjoinedCallReport SetUnjoinedCallReport(UnjoinedCallReport report);
// Reports a call of `name`, which nothing filled: logs one line, then stops (or hands it
// to the report) unless calls are logged.
void UnjoinedCall(const char* name);

// What the live seams are: a name ("Struct.Slot" or the installer's name) and whether
// something fills it now.
struct SeamState {
    std::string name;
    bool filled;
};
std::vector<SeamState> LiveSeams();

// Empties every live seam: a hook slot holds nothing, a host slot its idle stand-in (or
// nothing). Shut-down runs it, so that no seam keeps what the windows it freed filled it
// with, and the test programs run it before each test, so that a test sees the joins it
// makes and no other test's.
void EmptyAllSeams();

class SeamRecord {
public:
    const char* Name() const { return name_; }
    virtual bool Filled() const = 0;
    virtual void Empty() = 0;

protected:
    explicit SeamRecord(const char* name);
    SeamRecord(const SeamRecord& other);
    SeamRecord& operator=(const SeamRecord&) { return *this; }  // a seat keeps its own name
    ~SeamRecord();

private:
    const char* name_;
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> final : public SeamRecord {
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(const char* name) : SeamRecord(name) {}
    Hook(const char* name, Function f) : SeamRecord(name), f_(std::move(f)) {}

    Hook& operator=(Function f)
    {
        f_ = std::move(f);
        return *this;
    }
    Hook& operator=(std::nullptr_t)
    {
        f_ = nullptr;
        return *this;
    }

    bool Filled() const override { return static_cast<bool>(f_); }
    void Empty() override { f_ = nullptr; }
    // The filler in place, for a filler that wraps it and hands on what it does not take.
    const Function& Filler() const { return f_; }
    // For the few callers where nobody listening is a real state; they say why.
    explicit operator bool() const { return Filled(); }

    R operator()(Args... args) const
    {
        if (!f_) {
            UnjoinedCall(Name());
            if constexpr (!std::is_void_v<R>) return R{};
            else return;
        }
        return f_(std::forward<Args>(args)...);
    }

private:
    Function f_;
};

// Lists a host pointer that a lower layer keeps, by its installer's name: filled while it
// points at something other than its idle stand-in, emptied by pointing it there (or at
// nothing). Where the lower layer can run without the window that hosts it, the idle
// stand-in is a real state; the wiring test still finds the host that the real start-up
// leaves out.
class HostWatch final : public SeamRecord {
public:
    template <class Host, class Idle = Host>
    HostWatch(const char* name, Host*& slot, Idle* idle = nullptr)
        : SeamRecord(name),
          filled_([&slot, idle] { return slot != nullptr && slot != idle; }),
          empty_([&slot, idle] { slot = idle; })
    {
    }
    template <class Host, class Idle = Host>
    HostWatch(const char* name, std::atomic<Host*>& slot, Idle* idle = nullptr)
        : SeamRecord(name), filled_([&slot, idle] {
              const Host* host = slot.load();
              return host != nullptr && host != idle;
          }),
          empty_([&slot, idle] { slot.store(idle); })
    {
    }
    bool Filled() const override { return filled_(); }
    void Empty() override { empty_(); }

private:
    std::function<bool()> filled_;
    std::function<void()> empty_;
};

}  // namespace platform
