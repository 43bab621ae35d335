#pragma once

// Whether the machine can reach outside services, for the requests that are sent only when it
// can. The platform's answer where it gives one; otherwise the machine counts as online and a
// request that fails says so.
namespace reachability {

bool online();

// While one lives, `online()` answers `online` (tests set it; nothing else does).
class ScopedReachability {
public:
    explicit ScopedReachability(bool online);
    ~ScopedReachability();
    ScopedReachability(const ScopedReachability &) = delete;
    ScopedReachability &operator=(const ScopedReachability &) = delete;

private:
    int m_previous;
};

} // namespace reachability
