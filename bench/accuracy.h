// The accuracy benchmark: simulated writing of every symbol of the five alphabets, put through
// the shipped strokes files as the panel does it, and the counts that say how well each set reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct SetReport {
    std::string stem;  // eng, rus, nums, punct, hard
    std::string name;  // the set's name in its source
    int drawings = 0;
    int top1 = 0;           // the panel sends the symbol written (for a gesture: performs it)
    int top3 = 0;           // the symbol is among the set's first three candidates
    int nothing = 0;        // nothing sent: no candidate, or none within the score limit
    int noCandidate = 0;    // the set offered no candidate at all
    int captured = 0;       // a character's stroke taken as a gesture that is not undone
    int spaceUndone = 0;    // a first stroke taken as a space, which the second stroke takes back
    int stateChanging = 0;  // a two-stroke character's first stroke taken as "l", "p" or "h"
    int gestureMissed = 0;  // gestures only: not performed
    std::map<std::pair<char16_t, char16_t>, int> confusions;    // (written, read) when they differ
    std::map<std::pair<char16_t, char16_t>, int> gestureTakes;  // (written, gesture), undone or not
    // Per way of writing (its source line): drawings and how many were read right.
    std::map<int, std::pair<int, int>> wayResults;
    std::map<int, char16_t> waySymbols;
};

struct Range {
    double min = 0, max = 0;  // pixels
};

struct BenchmarkOptions {
    std::filesystem::path alphabets;  // the folder of the alphabet sources
    std::filesystem::path defaults;   // the folder of the shipped strokes files
    int drawingsPerSymbol = 200;
    uint64_t seed = 1;
    Range heights{30, 75};  // the sizes the simulated hand writes at
    Range spacing{1, 6};    // the distance between the pen's samples
    Range slant{-15, 15};   // degrees, the top leaning right when positive
    bool listWays = false;  // also list the ways of writing read worst
};

// Runs the benchmark over the five sets, in the panel's set order. Throws AlphabetError for a bad
// source and std::runtime_error for a strokes file that cannot be read.
std::vector<SetReport> RunBenchmark(const BenchmarkOptions& options);

// The report as Markdown: one table of the figures, then each set's most confused pairs.
std::string FormatReport(const std::vector<SetReport>& reports, const BenchmarkOptions& options);

}  // namespace bench
