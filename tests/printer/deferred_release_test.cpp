/*
 * Checks when an object that deletes itself through a release helper really goes. Each test calls
 * Release inside or outside scopes, or not at all, and reads a counter that the destructor raises.
 * The counter lives outside the object, since the object may be gone by then.
 */
#include "printer/deferred_release.h"

#include <gtest/gtest.h>

#include <memory>

using namespace printer;

namespace {
// An object that ends itself through the helper, as the report printer does.
struct Owned {
    int* destroyed;
    // Deleting the owner destroys this helper too, so a released Owned must come from new and must
    // not be touched after the outermost scope closes.
    DeferredRelease release{[this] { delete this; }};
    explicit Owned(int* counter) : destroyed(counter) {}
    ~Owned() { ++*destroyed; }
};

TEST(DeferredRelease, OutsideEveryScopeDestroysAtOnce) {
    int destroyed = 0;
    auto* owned = new Owned(&destroyed);
    owned->release.Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(DeferredRelease, InsideNestedScopesWaitsForTheOutermost) {
    int destroyed = 0;
    auto* owned = new Owned(&destroyed);
    {
        DeferredRelease::Scope outer(owned->release);
        {
            DeferredRelease::Scope inner(owned->release);
            owned->release.Release();
            EXPECT_TRUE(owned->release.Pending());
        }
        EXPECT_EQ(destroyed, 0) << "an inner scope closing must not end the object";
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(DeferredRelease, ScopesWithoutAReleaseLeaveTheObject) {
    int destroyed = 0;
    auto owned = std::make_unique<Owned>(&destroyed);
    { DeferredRelease::Scope scope(owned->release); }
    EXPECT_EQ(destroyed, 0);
    owned.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(DeferredRelease, ASecondReleaseAfterTheMarkDestroysOnce) {
    int destroyed = 0;
    auto* owned = new Owned(&destroyed);
    {
        DeferredRelease::Scope scope(owned->release);
        owned->release.Release();
        owned->release.Release();
    }
    EXPECT_EQ(destroyed, 1);
}
} // namespace
