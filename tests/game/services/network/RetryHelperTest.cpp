/*
 * Checks the retry helper's pause arithmetic and its loop against a manually stepped clock. Tests
 * pass an operation to RetryWithBackoff, step the fixture until the task is done, then compare the
 * result with the attempt times gathered in the shared attempts list. Between them they cover the
 * ways a retry can end: a non-default result, a spent budget, a cancelled pause and a cancellation
 * thrown by the operation.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/async/Task.h"
#include "services/network/RetryHelper.h"
#include "tests/game/services/network/NetworkFixture.h"

using eng::CancellationToken;
using eng::Task;
using eng::TaskStatus;

namespace {

class RetryHelperTest : public NetworkFixture {
protected:
    /// An operation that records when it ran and answers `answer(attempt)`.
    template <class T> RetryHelper::Operation<T> Recording(std::function<T(int)> answer) {
        // The captures live in the closure, not in the coroutine frame, so the closure must
        // outlive the running body. With no co_await inside, the body runs through without
        // suspending.
        return [this, answer](CancellationToken) -> Task<T> {
            // Recorded before answering, so the size is a one-based attempt number: the first call
            // gets 1.
            attempts.push_back(Elapsed());
            co_return answer(int(attempts.size()));
        };
    }

    std::shared_ptr<const NetworkConfigSO> Config(bool verbose = false) {
        eng::Json json = TestNetworkConfig();
        json["isVerboseLog"] = verbose;
        return NetworkConfigSO::FromJson(json);
    }

    // Clear this between two retries in one test, because the number given to the answer function
    // comes from its size.
    std::vector<double> attempts;
};

TEST_F(RetryHelperTest, PauseGrowsByTheFactorRoundedHalfToEvenUpToTheMaximum) {
    std::vector<int> pauses{100};
    // Each rounded pause feeds the next step, so rounding carries forward: 225 × 1.5 = 337.5 gives
    // 338, and 338 × 1.5 = 507. After 3848 the product 5772 is cut to 5000 and stays there.
    while (pauses.size() < 12)
        pauses.push_back(RetryHelper::GrowPause(pauses.back(), 5000, 1.5f));
    EXPECT_EQ(pauses, (std::vector<int>{100, 150, 225, 338, 507, 760, 1140, 1710, 2565, 3848, 5000, 5000}));

    struct Case {
        int pause, max;
        float multiplier;
        int expected;
    };
    // 760.5 becoming 760 tells half-to-even from rounding halves up, which would give 761. Two
    // billion times three does not fit a 32-bit int, so the cap must apply before narrowing.
    const Case cases[] = {
        {225, 5000, 1.5f, 338},   // 337.5
        {2565, 5000, 1.5f, 3848}, // 3847.5
        {507, 5000, 1.5f, 760},   // 760.5
        {101, 5000, 1.5f, 152},   // 151.5
        {3848, 5000, 1.5f, 5000}, {100, 1000, 3.0f, 300}, {2000000000, 10000, 3.0f, 10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RetryHelper::GrowPause(c.pause, c.max, c.multiplier), c.expected) << c.pause;
}

TEST_F(RetryHelperTest, FalseAnswersAreRepeatedWithGrowingPausesUntilTheBudgetEnds) {
    Task<bool> task =
        RetryHelper::RetryWithBackoff<bool>(Recording<bool>([](int) { return false; }), 3, Config());
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    // Running sums of the pauses in seconds: 0.1, then 0.1 + 0.15 = 0.25, then 0.25 + 0.225 =
    // 0.475. After 2.08 the next sum is 3.22, beyond the 3 s budget, so there is no eighth
    // attempt.
    const std::vector<double> expected{0, 0.1, 0.25, 0.475, 0.813, 1.32, 2.08};
    ASSERT_EQ(attempts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(attempts[i], expected[i], 0.004) << "attempt " << i;
    EXPECT_FALSE(ValueOf(task));
    // The pause after the last attempt (1140 ms) runs out past the budget.
    EXPECT_NEAR(Elapsed(), 2.08 + 1.14, 0.005);
}

TEST_F(RetryHelperTest, FirstNonDefaultResultIsReturnedAtOnce) {
    Task<bool> now =
        RetryHelper::RetryWithBackoff<bool>(Recording<bool>([](int) { return true; }), 3, Config());
    ASSERT_TRUE(now.IsDone()) << "no pause before the first attempt";
    EXPECT_TRUE(ValueOf(now));
    EXPECT_EQ(attempts.size(), 1u);

    attempts.clear();
    // Zero is the default int, so attempts one and two count as failures and 42 on the third ends
    // the loop.
    Task<int> third = RetryHelper::RetryWithBackoff<int>(
        Recording<int>([](int n) { return n == 3 ? 42 : 0; }), 3, Config());
    ASSERT_TRUE(StepUntil([&] { return third.IsDone(); }));
    EXPECT_EQ(attempts.size(), 3u);
    EXPECT_EQ(ValueOf(third), 42);
    EXPECT_NEAR(Elapsed(), 0.25, 0.0025);
}

TEST_F(RetryHelperTest, NoAttemptWithoutBudget) {
    // The operation would answer true, so a false result shows that it was not called.
    for (float budget : {0.0f, -1.0f}) {
        Task<bool> task =
            RetryHelper::RetryWithBackoff<bool>(Recording<bool>([](int) { return true; }), budget, Config());
        ASSERT_TRUE(task.IsDone());
        EXPECT_FALSE(ValueOf(task));
    }
    EXPECT_TRUE(attempts.empty());
}

TEST_F(RetryHelperTest, OrdinaryFailuresCountAsDefaultAndAreLoggedOnlyWhenVerbose) {
    for (bool verbose : {true, false}) {
        SCOPED_TRACE(verbose);
        attempts.clear();
        logs.Clear();
        auto failing = [this](CancellationToken) -> Task<bool> {
            attempts.push_back(Elapsed());
            throw std::runtime_error("boom");
            // Never reached, but co_return makes the lambda a coroutine, so the exception ends up
            // in its task instead of escaping from the call.
            co_return true;
        };
        // A fourth attempt would fall at 0.475 s, past this budget.
        Task<bool> task = RetryHelper::RetryWithBackoff<bool>(failing, 0.3f, Config(verbose));
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
        EXPECT_FALSE(ValueOf(task));
        EXPECT_EQ(attempts.size(), 3u); // at 0, 0.1 and 0.25 s
        EXPECT_EQ(logs.Count("[RetryHelper] Operation failed: boom"), verbose ? 3 : 0);
    }
}

TEST_F(RetryHelperTest, CancelDuringAPauseGivesTheDefaultResult) {
    eng::CancellationSource source;
    Task<bool> task = RetryHelper::RetryWithBackoff<bool>(Recording<bool>([](int) { return false; }), 3,
                                                          Config(), source.Token());
    StepFor(0.05);
    source.Cancel();
    // About 0.05 s of the first pause is still left, so finishing within 0.01 s must come from the
    // cancel.
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 0.01));
    EXPECT_FALSE(ValueOf(task)) << "a cancelled pause is not a cancelled retry";
    EXPECT_EQ(attempts.size(), 1u);
}

TEST_F(RetryHelperTest, CancellationRaisedByTheOperationEndsTheRetryCancelled) {
    auto cancelled = [](CancellationToken) -> Task<bool> {
        throw eng::OperationCanceledException();
        co_return true;
    };
    // Unlike the runtime_error above, this exception is not turned into a default result and
    // retried: the task is already cancelled without a frame being stepped.
    Task<bool> task = RetryHelper::RetryWithBackoff<bool>(cancelled, 3, Config());
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

} // namespace
