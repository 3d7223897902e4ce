// Runs the benchmarks with repetitions in random interleaving (the machines are shared and
// noisy, so peers are timed side by side in the same run), keeps the median of each, and prints
// the comparisons as rows of one Markdown table: measurement, ours, peer or limit, ratio, aim.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

/// Collects the real time per iteration of every repetition, in nanoseconds, and logs each run
/// on standard error.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    // Holds one value per successful repetition under the name that ReportRuns builds;
    // printSummary must look results up by exactly that name.
    std::map<std::string, std::vector<double>> samples;
    std::map<std::string, std::string> errors;

    // Returning false here would stop the library from running the benchmarks.
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the mean; counting
            // those as samples would distort the median.
            if (run.run_type != Run::RT_Iteration)
                continue;
            // The key is function name plus arguments, such as BM_SimStep/1. Other parts of the
            // library's full name, such as a repetition suffix, are left out so that all
            // repetitions share one key.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (run.error_occurred) {
                errors[name] = run.error_message;
                std::fprintf(stderr, "%-32s skipped: %s\n", name.c_str(), run.error_message.c_str());
                continue;
            }
            // The adjusted time is per iteration in the run's own unit, and the multiplier is that
            // unit's count per second: 2.5 ms gives 2.5 * 1e9 / 1e3 = 2,500,000 ns.
            double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            samples[name].push_back(ns);
            std::fprintf(stderr, "%-32s %14.1f ns  (%lld iterations)\n", name.c_str(), ns,
                         static_cast<long long>(run.iterations));
        }
    }

    /// Median of the repetitions, or a negative number when the benchmark did not run.
    double median(const std::string& name) const {
        auto it = samples.find(name);
        if (it == samples.end() || it->second.empty())
            return -1.0;
        // Sorts a copy, since the method is const and the samples stay in the order they arrived.
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        // An even count averages the middle two: 1, 2, 4, 9 gives 3.
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }
};

// Chooses unit and precision by size: 1234 ns prints as 1.234 µs, 45678 ns as 45.7 µs. A negative
// time is the marker for a missing result and prints as n/a.
std::string formatTime(double ns) {
    char text[64];
    if (ns < 0)
        return "n/a";
    if (ns < 1e3)
        std::snprintf(text, sizeof text, "%.0f ns", ns);
    else if (ns < 1e4)
        std::snprintf(text, sizeof text, "%.3f µs", ns / 1e3);
    else if (ns < 1e6)
        std::snprintf(text, sizeof text, "%.1f µs", ns / 1e3);
    else if (ns < 1e9)
        std::snprintf(text, sizeof text, "%.1f ms", ns / 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f s", ns / 1e9);
    return text;
}

// Below 1 means ours is faster. A missing time on either side gives n/a, as does a peer time of
// zero, which would otherwise be a divisor.
std::string formatRatio(double ours, double peer) {
    char text[32];
    if (ours < 0 || peer <= 0)
        return "n/a";
    std::snprintf(text, sizeof text, "%.2f", ours / peer);
    return text;
}

// The table goes to standard output while the per-run log goes to standard error, so the table can
// be redirected alone. Peer name and time share one cell; a vertical bar in any text would split
// the row.
void row(const std::string& measurement, double ours, const std::string& peerName, double peer,
         const std::string& aim, const std::string& met) {
    std::printf("| %s | %s | %s %s | %s | %s | %s |\n", measurement.c_str(), formatTime(ours).c_str(),
                peerName.c_str(), formatTime(peer).c_str(), formatRatio(ours, peer).c_str(), aim.c_str(),
                met.c_str());
}

// Callers work out met even from missing times, so known must override it: a missing -1 would
// otherwise pass as less than 1000 ns.
std::string yesNo(bool known, bool met) { return known ? (met ? "yes" : "no") : "n/a"; }

/// A process peer's time for the full file less its start-up time on a 1 x 1 file.
double netOfStartup(const CollectingReporter& r, const std::string& name, int side) {
    // A full run of 120 ms with a start-up of 30 ms gives 90 ms. If noise makes the start-up the
    // larger, the difference is negative and is then treated like a missing result.
    double full = r.median(name + "/" + std::to_string(side));
    double startup = r.median(name + "/1");
    return full < 0 || startup < 0 ? -1.0 : full - startup;
}

void printSummary(const CollectingReporter& r) {
    constexpr double SIM_AIM_NS = 1000.0;
    const double limit = r.median("BM_SimLimit");
    for (int version = 1; version <= 3; ++version) {
        double ours = r.median("BM_SimStep/" + std::to_string(version));
        row("Simulation frame, version " + std::to_string(version) + " (processCollision + updateState)",
            ours, "limit, all 100 boxes tested plainly:", limit, "< 1 µs",
            yesNo(ours >= 0, ours < SIM_AIM_NS));
    }

    // A thousand sub-steps a frame at the highest speed factor: within a 60 Hz frame's 16.7 ms.
    constexpr double FAST_FRAME_AIM_NS = 16.7e6;
    for (int version : {1, 3}) {
        const double fast = r.median("BM_SimFrameAtMaxSpeed/" + std::to_string(version));
        // A missing limit of -1 becomes -1000 here, still negative, so it prints as n/a.
        row("Frame step at speed factor 1000, version " + std::to_string(version) + " (1000 sub-steps)", fast,
            "1000 x limit:", limit * 1000.0, "< 16.7 ms", yesNo(fast >= 0, fast < FAST_FRAME_AIM_NS));
    }

    const double bmp = r.median("BM_BmpReadBMPFile");
    const double stb = r.median("BM_BmpStbImage");
    row("BMP 2048×2048 24-bit, readBMPFile (rounding on, quiet)", bmp, "stb_image:", stb, "ratio ≤ 1.00",
        yesNo(bmp >= 0 && stb > 0, bmp <= stb));
    // A plain read of the file is a floor rather than a rival, so this row carries no verdict.
    row("BMP 2048×2048 24-bit, readBMPFile", bmp, "limit (plain read):", r.median("BM_BmpPlainRead"),
        "(limit)", "–");

    const double ppm = r.median("BM_PpmLoadPPM");
    const double netpbmLib = r.median("BM_PpmNetpbmLibrary");
    const double magick = netOfStartup(r, "BM_PpmImageMagick", 1024);
    const double netpbmProcess = netOfStartup(r, "BM_PpmNetpbmProcess", 1024);
    double best = -1.0;
    // Takes the fastest peer that has a usable time: 5, -1 and 3 give 3. If none has one, best
    // stays -1 and the verdict is n/a.
    for (double peer : {netpbmLib, magick, netpbmProcess})
        if (peer > 0 && (best < 0 || peer < best))
            best = peer;
    const std::string met = yesNo(ppm >= 0 && best > 0, ppm <= best);
    // The time and ratio shown are against the netpbm library, but the verdict is against the best
    // peer, so a ratio below 1.00 can stand beside "no".
    row("Plain PPM 1024×1024, loadPPM (stdout silenced)", ppm, "netpbm ppm_readppm:", netpbmLib,
        "ratio ≤ 1.00 (best peer)", met);
    // Only the process peers have start-up time taken off; the amount is printed in the row so
    // that the full time can be recovered.
    row("Plain PPM 1024×1024, loadPPM", ppm,
        "ImageMagick convert, less start-up " + formatTime(r.median("BM_PpmImageMagick/1")) + ":", magick,
        "ratio ≤ 1.00", yesNo(ppm >= 0 && magick > 0, ppm <= magick));
    row("Plain PPM 1024×1024, loadPPM", ppm,
        "netpbm ppmtoppm, less start-up " + formatTime(r.median("BM_PpmNetpbmProcess/1")) + ":",
        netpbmProcess, "ratio ≤ 1.00", yesNo(ppm >= 0 && netpbmProcess > 0, ppm <= netpbmProcess));
    row("Plain PPM 1024×1024, loadPPM", ppm, "limit (plain read):", r.median("BM_PpmPlainRead"), "(limit)",
        "–");
    const double raw = r.median("BM_PpmRawLoadPPM");
    const double rawNetpbm = r.median("BM_PpmRawNetpbmLibrary");
    row("Raw PPM (P6) 1024×1024, loadPPM (stdout silenced)", raw, "netpbm ppm_readppm:", rawNetpbm,
        "ratio ≤ 1.00", yesNo(raw >= 0 && rawNetpbm > 0, raw <= rawNetpbm));
}

// Matches by prefix, so a flag with any value after it counts as given. The search starts at 1 to
// pass over the program name.
bool hasFlag(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Five interleaved repetitions unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    // Writable arrays, because the argument list holds char* and a string literal is const.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!hasFlag(argc, argv, "--benchmark_repetitions"))
        args.push_back(repetitions);
    if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleave);
    // Counted before the null is added: the terminator belongs to the argv convention but is not
    // an argument.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    // Initialize removes the flags it knows and lowers count, so whatever remains is unrecognised
    // and ends the program with status 1.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Must follow the run, which fills the reporter. Benchmarks left out by a filter show as n/a,
    // and a "no" in the table does not change the exit status.
    printSummary(reporter);
    return 0;
}
