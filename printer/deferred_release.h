#pragma once

#include <functional>

namespace printer {

// Ends an object that may be released from inside one of its own operations.
// Operations that let the application process pending messages open a Scope;
// a Release() made while any Scope is open only marks the object, and the
// outermost Scope destroys it as it closes. A Release() outside every Scope
// destroys at once.
class DeferredRelease {
public:
    explicit DeferredRelease(std::function<void()> destroy) : m_destroy(std::move(destroy)) {}
    DeferredRelease(const DeferredRelease&) = delete;
    DeferredRelease& operator=(const DeferredRelease&) = delete;

    void Release();
    bool Pending() const { return m_requested; }

    // Declared first in an operation, so that it is the last local to go.
    class Scope {
    public:
        explicit Scope(DeferredRelease& owner) : m_owner(owner) { ++m_owner.m_depth; }
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DeferredRelease& m_owner;
    };

private:
    void Destroy();

    std::function<void()> m_destroy;
    int m_depth = 0;
    bool m_requested = false;
};

} // namespace printer
