// Waits for a request to end from the console, taken as the program takes it (onEndRequest), and
// says which signal it stands for: "ready", then "ended by signal N". The Windows tests send it
// SIGINT under wine, which wine delivers as the console's Ctrl-C event.
#include "app/window/Console.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
volatile std::sig_atomic_t noted = 0;
void note(int signal) { noted = signal; }
} // namespace

int main() {
    onEndRequest(note);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int waited = 0; noted == 0 && waited < 200; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (noted == 0) {
        std::printf("no request to end came\n");
        return 1;
    }
    std::printf("ended by signal %d\n", static_cast<int>(noted));
    return 0;
}
