/*
 * Checks a token that lets callbacks find out whether their owner still exists. An owner holds a
 * LifetimeToken and hands out Watch objects, which convert to false once that token is destroyed
 * or ended. Copying or assigning a token does not share its lifetime: each object keeps its own.
 */
#include "engine/base/LifetimeToken.h"

#include <gtest/gtest.h>

#include <optional>

namespace eng {
namespace {

TEST(LifetimeToken, WatchesDieWithTheTokenOrWhenItIsEnded) {
    LifetimeToken::Watch unbound;
    EXPECT_FALSE(unbound);

    // The optional lets the test destroy the token at a chosen point while the watch lives on.
    std::optional<LifetimeToken> token(std::in_place);
    LifetimeToken::Watch watch = token->GetWatch();
    EXPECT_TRUE(watch);
    token.reset();
    EXPECT_FALSE(watch);

    LifetimeToken ended;
    LifetimeToken::Watch before = ended.GetWatch();
    ended.End();
    EXPECT_FALSE(before);
    EXPECT_FALSE(ended.GetWatch());
    EXPECT_FALSE(ended.IsAlive());
}

// A copied owner must not keep the original's callbacks running, nor end them when it goes.
TEST(LifetimeToken, ACopyHasALifetimeOfItsOwn) {
    std::optional<LifetimeToken> original(std::in_place);
    LifetimeToken::Watch originalWatch = original->GetWatch();
    std::optional<LifetimeToken> copy(*original);
    LifetimeToken::Watch copyWatch = copy->GetWatch();

    copy.reset();
    EXPECT_TRUE(originalWatch);
    EXPECT_FALSE(copyWatch);

    LifetimeToken assigned;
    LifetimeToken::Watch assignedWatch = assigned.GetWatch();
    // Assignment leaves the target's own lifetime running, so its earlier watch outlives the
    // original.
    assigned = *original;
    original.reset();
    EXPECT_FALSE(originalWatch);
    EXPECT_TRUE(assignedWatch);
}

} // namespace
} // namespace eng
