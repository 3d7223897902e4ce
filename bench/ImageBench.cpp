// The image readers beside their peers on the same files: readBMPFile on a 2048 x 2048 24-bit BMP
// beside stb_image and a plain read of its bytes; loadPPM on a 1024 x 1024 plain PPM beside
// netpbm's library reader, ImageMagick and netpbm as processes, and a plain read; loadPPM on a
// 1024 x 1024 raw PPM (P6) beside netpbm's library reader.

#include "BenchFiles.h"

#include "image/RGBpixmap.h"
#include "image/Texture.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>

#ifdef NIMBREL_HAVE_NETPBM
#include <netpbm/ppm.h>
#endif

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

/// Side of the BMP benchmark image, pixels.
constexpr int BMP_SIDE = 2048;
/// Side of the PPM benchmark image, pixels.
constexpr int PPM_SIDE = 1024;

/// Path of a benchmark input, written on first use.
std::string bmpFile() {
    static const std::string path = [] {
        std::string p = bench::scratchDir() + "/sky-2048.bmp";
        if (!bench::writeBmp(p, BMP_SIDE, BMP_SIDE, 7))
            std::fprintf(stderr, "Warning: cannot write %s\n", p.c_str());
        return p;
    }();
    return path;
}

/// Path of a plain PPM of side x side pixels, written on first use.
std::string ppmFile(int side) {
    std::string path = bench::scratchDir() + "/plain-" + std::to_string(side) + ".ppm";
    if (bench::fileSize(path) == 0 && !bench::writePlainPpm(path, side, side, 11))
        std::fprintf(stderr, "Warning: cannot write %s\n", path.c_str());
    return path;
}

/// Path of a raw (P6) PPM of side x side pixels with pseudo-random samples, written on first use.
std::string rawPpmFile(int side) {
    const std::string path = bench::scratchDir() + "/raw-" + std::to_string(side) + ".ppm";
    if (bench::fileSize(path) == 0) {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << side << " " << side << "\n255\n";
        unsigned state = 13;
        for (long i = 0; i < 3L * side * side; ++i) {
            state = state * 1103515245u + 12345u;
            out.put(static_cast<char>(state >> 24));
        }
    }
    return path;
}

/// Sends standard output to /dev/null while it lives: loadPPM reports its progress there.
class StdoutSilencer {
public:
    StdoutSilencer() {
        std::cout.flush();
        std::fflush(stdout);
        saved = dup(1);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        close(devNull);
    }
    ~StdoutSilencer() {
        std::cout.flush();
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    StdoutSilencer(const StdoutSilencer&) = delete;
    StdoutSilencer& operator=(const StdoutSilencer&) = delete;

private:
    int saved;
};

/// Runs a program to its end with standard input from inPath (unless empty) and standard output
/// and error into /dev/null; returns its exit status, or -1 if it could not be started.
int runProcess(const std::vector<std::string>& argv, const std::string& inPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!inPath.empty())
        posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The first of the paths that is an executable file, or an empty string.
std::string firstExecutable(const std::vector<std::string>& candidates) {
    for (const std::string& c : candidates)
        if (access(c.c_str(), X_OK) == 0)
            return c;
    return std::string();
}

void BM_BmpReadBMPFile(benchmark::State& state) {
    const std::string path = bmpFile();
    for (auto _ : state) {
        RGBpixmap pixmap;
        if (!pixmap.readBMPFile(path, true, false)) {
            state.SkipWithError("readBMPFile failed");
            break;
        }
        benchmark::DoNotOptimize(pixmap.pixels);
    }
}
BENCHMARK(BM_BmpReadBMPFile)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();

void BM_BmpStbImage(benchmark::State& state) {
    const std::string path = bmpFile();
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (!pixels) {
            state.SkipWithError("stbi_load failed");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}
BENCHMARK(BM_BmpStbImage)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();

void BM_BmpPlainRead(benchmark::State& state) {
    const std::string path = bmpFile();
    for (auto _ : state) {
        std::vector<unsigned char> bytes = bench::readWholeFile(path);
        if (bytes.empty()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_BmpPlainRead)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();

void BM_PpmLoadPPM(benchmark::State& state) {
    const std::string path = ppmFile(PPM_SIDE);
    StdoutSilencer silence;
    for (auto _ : state) {
        Texture texture(PPM);
        std::ifstream in(path);
        if (!texture.loadPPM(in)) {
            state.SkipWithError("loadPPM failed");
            break;
        }
        benchmark::DoNotOptimize(texture.data);
    }
}
BENCHMARK(BM_PpmLoadPPM)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();

void BM_PpmRawLoadPPM(benchmark::State& state) {
    const std::string path = rawPpmFile(PPM_SIDE);
    StdoutSilencer silence;
    for (auto _ : state) {
        Texture texture(PPM);
        std::ifstream in(path, std::ios::binary);
        if (!texture.loadPPM(in)) {
            state.SkipWithError("loadPPM failed on the raw file");
            break;
        }
        benchmark::DoNotOptimize(texture.data);
    }
}
BENCHMARK(BM_PpmRawLoadPPM)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();

#ifdef NIMBREL_HAVE_NETPBM
/// netpbm's library reader on the plain or the raw PPM of the benchmark's side.
void readWithNetpbm(benchmark::State& state, const std::string& path) {
    static bool initialised = false;
    if (!initialised) {
        pm_init("nimbrel_bench", 0);
        initialised = true;
    }
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the PPM file");
            break;
        }
        int columns = 0, rows = 0;
        pixval maxValue = 0;
        pixel** pixels = ppm_readppm(f, &columns, &rows, &maxValue);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels);
        ppm_freearray(pixels, rows);
    }
}

void BM_PpmNetpbmLibrary(benchmark::State& state) { readWithNetpbm(state, ppmFile(PPM_SIDE)); }
void BM_PpmRawNetpbmLibrary(benchmark::State& state) { readWithNetpbm(state, rawPpmFile(PPM_SIDE)); }
BENCHMARK(BM_PpmRawNetpbmLibrary)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();
BENCHMARK(BM_PpmNetpbmLibrary)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();
#endif

/// Times one run of a peer program per iteration on the PPM of the benchmark's side: with the
/// file as its argument (followed by `after`), or on its standard input when `onStdin` is set.
void timePeerProcess(benchmark::State& state, const std::string& program, const char* name, bool onStdin,
                     const std::vector<std::string>& after) {
    if (program.empty()) {
        state.SkipWithError((std::string(name) + " is not installed").c_str());
        return;
    }
    const std::string path = ppmFile(static_cast<int>(state.range(0)));
    std::vector<std::string> argv = {program};
    if (!onStdin) {
        argv.push_back(path);
    }
    argv.insert(argv.end(), after.begin(), after.end());
    for (auto _ : state) {
        if (runProcess(argv, onStdin ? path : "") != 0) {
            state.SkipWithError((std::string(name) + " failed").c_str());
            break;
        }
    }
}

/// ImageMagick's convert reading the PPM and writing nothing; the argument is the image's side,
/// so that side 1 gives the start-up cost of the process.
void BM_PpmImageMagick(benchmark::State& state) {
    // The packaged binaries by their own paths, so that no wrapper earlier on PATH is timed.
    timePeerProcess(state,
                    firstExecutable({"/usr/bin/convert-im6.q16", "/usr/bin/magick", "/usr/bin/convert"}),
                    "ImageMagick", false, {"null:"});
}
BENCHMARK(BM_PpmImageMagick)
    ->Arg(1)
    ->Arg(PPM_SIDE)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->UseRealTime();

/// netpbm's ppmtoppm reading the PPM from standard input and writing it to /dev/null.
void BM_PpmNetpbmProcess(benchmark::State& state) {
    timePeerProcess(state, firstExecutable({"/usr/bin/ppmtoppm"}), "netpbm", true, {});
}
BENCHMARK(BM_PpmNetpbmProcess)
    ->Arg(1)
    ->Arg(PPM_SIDE)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->UseRealTime();

void BM_PpmPlainRead(benchmark::State& state) {
    const std::string path = ppmFile(PPM_SIDE);
    for (auto _ : state) {
        std::vector<unsigned char> bytes = bench::readWholeFile(path);
        if (bytes.empty()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PpmPlainRead)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();

} // namespace
