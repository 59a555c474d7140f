#pragma once
// What the in-process benchmarks share: settling the toolkit between steps,
// and a series of rounds summed up as its median and range.
#include <chrono>
#include <vector>

using Clock = std::chrono::steady_clock;

// Runs the toolkit until its queues are empty and the X server has done every
// request (mapping the windows included).
void Settle();

double Milliseconds(Clock::duration d);

// The median of the rounds, with the fastest and the slowest.
struct Figure {
    double median = 0;
    double low = 0;
    double high = 0;
};

// values must not be empty.
Figure Summarise(std::vector<double> values);
