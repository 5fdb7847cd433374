// Several controls of one process share the link library: a control that
// leaves must not wait for a name lookup another control started; the last
// one to leave waits for every lookup before the library may be unloaded.
#include "AddressResolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using vordel::link::AddressResolver;
using vordel::link::RunningLookup;
using namespace std::chrono_literals;

TEST(LinkLibraryUsers, OnlyTheLastUserWaitsForRunningLookups)
{
    auto lookup = std::make_unique<RunningLookup>();
    AddressResolver::addUser();
    AddressResolver::addUser();
    // Waiting here would run into the timeout with the lookup still there.
    EXPECT_TRUE(AddressResolver::removeUser(2s)) << "a user that is not the last leaves at once";
    EXPECT_FALSE(AddressResolver::removeUser(10ms)) << "the last user reports the lookup it waited for";

    lookup.reset();
    AddressResolver::addUser();
    EXPECT_TRUE(AddressResolver::removeUser(10ms));
    EXPECT_TRUE(AddressResolver::removeUser(10ms)) << "a release without a user has nothing to wait for";
}

} // namespace
