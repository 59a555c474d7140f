#pragma once
// What the in-process benchmarks share: settling the toolkit between steps,
// and a series of rounds summed up as its median and range.
#include <chrono>
#include <functional>
#include <string>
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

// Runs the program in-process for a benchmark: in a temporary copy of
// resources/ with settings and data folders of its own, on a simulated wall
// made of wallConfig (an INI text), its remote control on loopback at the
// ports given (0: the system's choice). Once the program has started, run
// measures and gives the exit code; the program is then closed and every
// folder removed. 1 when the toolkit or the program could not start.
int RunProgramBenchmark(int argc, char** argv, const std::string& wallConfig, int serverPort, int previewPort,
                        const std::function<int()>& run);
