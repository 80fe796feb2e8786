#include "printer/deferred_release.h"

namespace printer {

void DeferredRelease::Release() {
    if (m_depth > 0)
        m_requested = true;
    else
        Destroy();
}

DeferredRelease::Scope::~Scope() {
    if (--m_owner.m_depth == 0 && m_owner.m_requested)
        m_owner.Destroy();
}

// The destroy function usually ends the object that holds this one, so it is
// moved out and run from the stack.
void DeferredRelease::Destroy() {
    const std::function<void()> destroy = std::move(m_destroy);
    if (destroy)
        destroy();
}

} // namespace printer
