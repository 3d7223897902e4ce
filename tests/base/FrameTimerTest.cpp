#include "base/Utilities.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Clock readings from a start time and a list of intervals (ms), wrapped as the clock wraps.
std::vector<int> readingsFrom(long long start, const std::vector<int>& intervals) {
    std::vector<int> readings;
    long long t = start;
    readings.push_back(static_cast<int>(t % MILLI_CLOCK_PERIOD));
    for (const int dt : intervals) {
        t += dt;
        readings.push_back(static_cast<int>(t % MILLI_CLOCK_PERIOD));
    }
    return readings;
}

std::vector<double> stepsOf(const std::vector<int>& readings) {
    FrameTimer timer;
    std::vector<double> steps;
    for (const int r : readings) {
        steps.push_back(timer.step(r));
    }
    return steps;
}

TEST(FrameTimerTest, FirstCallGivesZeroAndTheSecondTheSingleInterval) {
    const std::vector<double> steps = stepsOf({5000, 5037});
    EXPECT_EQ(steps[0], 0.0);
    EXPECT_DOUBLE_EQ(steps[1], 0.037);
}

TEST(FrameTimerTest, WarmUpAveragesEveryIntervalSinceTheFirstCall) {
    // One slow first frame of 1 s, then frames of 10 ms.
    std::vector<int> intervals(150, 10);
    intervals[0] = 1000;
    const std::vector<double> steps = stepsOf(readingsFrom(123456, intervals));
    const struct {
        int call; // 1-based
        double step;
    } cases[] = {
        {2, 1.0},
        {3, 1.010 / 2},
        {11, (1000 + 9 * 10) / 10000.0},
        {100, (1000 + 98 * 10) / 99000.0}, // the last warm-up call: 99 intervals from the first
        {101, 0.010},                      // from here the last 99 intervals: the slow one is gone
        {151, 0.010},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(steps[static_cast<size_t>(c.call - 1)], c.step) << "call " << c.call;
    }
}

TEST(FrameTimerTest, SteadyStateIsTheMeanOfExactlyTheLast99Intervals) {
    // Irregular intervals, so that any slot mix-up in the ring shows.
    std::vector<int> intervals;
    for (int i = 0; i < 450; ++i) {
        intervals.push_back(5 + (i * 37) % 61 + (i % 7 == 0 ? 200 : 0));
    }
    const std::vector<int> readings = readingsFrom(777, intervals);
    const std::vector<double> steps = stepsOf(readings);
    for (size_t k = 100; k < readings.size(); ++k) {
        int sum = 0;
        for (size_t i = k - 99; i < k; ++i) {
            sum += intervals[i];
        }
        ASSERT_DOUBLE_EQ(steps[k], sum / 99000.0) << "call " << k + 1;
    }
}

TEST(FrameTimerTest, ClockWrapKeepsTheStepTrue) {
    // The readings wrap to 0 during the warm-up and the ring holds readings from both sides of
    // the wrap for the next 99 calls.
    const struct {
        long long start;
        int interval;
    } cases[] = {
        {MILLI_CLOCK_PERIOD - 50, 20},
        {MILLI_CLOCK_PERIOD - 1500, 16},
        {MILLI_CLOCK_PERIOD - 1, 33},
    };
    for (const auto& c : cases) {
        const std::vector<double> steps = stepsOf(readingsFrom(c.start, std::vector<int>(300, c.interval)));
        EXPECT_EQ(steps[0], 0.0);
        for (size_t k = 1; k < steps.size(); ++k) {
            ASSERT_NEAR(steps[k], c.interval / 1000.0, 1e-12) << "call " << k + 1 << " from " << c.start;
        }
    }
}

TEST(FrameTimerTest, GetTimeStepStartsAtZeroAndStaysSmallAndPositive) {
    // The process-wide timer reads the real clock; back-to-back calls are well under a second.
    EXPECT_EQ(getTimeStep(), 0.0);
    for (int i = 0; i < 150; ++i) {
        const double dt = getTimeStep();
        ASSERT_GE(dt, 0.0);
        ASSERT_LT(dt, 1.0);
    }
}

} // namespace
