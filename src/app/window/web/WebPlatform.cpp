// The rest of the window door in a browser page: the title, the console, the quit watch, the
// rests, the wait for a frame's time, the error advice, the canvas's size and the downloads.
#include "app/window/Console.h"
#include "app/window/ErrorScreen.h"
#include "app/window/QuitWatch.h"
#include "app/window/Rest.h"
#include "app/window/WindowIdentity.h"
#include "app/window/WindowLimit.h"
#include "app/window/web/WebCanvas.h"

#include "base/Escape.h"
#include "base/Utilities.h"

#include <emscripten.h>

#include <dirent.h>
#include <iostream>
#include <set>
#include <string>

namespace {
// What the page's own parts of the door keep.
struct WebPageState {
    bool fixedSize = false;
    WindowSize fixed;
    WindowSize canvas;
    std::string advice;
    bool filesListed = false;
    std::set<std::string> knownFiles;
};
WebPageState page;

// A frame due sooner than this is drawn now rather than at the next repaint of the page, which
// comes about 16 ms later: a cap at the page's own rate then keeps every repaint.
constexpr auto DUE_SOON = std::chrono::milliseconds(4);

void printAdvice() { std::cerr << (page.advice.empty() ? ERROR_HINT : page.advice) << std::endl; }

// The regular files of the working folder.
std::set<std::string> workingFiles() {
    std::set<std::string> names;
    DIR* folder = opendir(".");
    if (folder == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_type == DT_REG) {
            names.insert(entry->d_name);
        }
    }
    closedir(folder);
    return names;
}

void offerDownload(const std::string& name) {
    EM_ASM(
        {
            const name = UTF8ToString($0);
            const bytes = FS.readFile(name);
            const link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([bytes]));
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            if (Module['onDownload'])
                Module['onDownload'](name, bytes.length);
        },
        name.c_str());
}
} // namespace

// --- WindowIdentity.h ---
void identifyWindow(const std::string& title) { sendWindowNames(title); }

void sendWindowNames(const std::string& title) {
    EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
}

// --- Console.h: what the program prints goes to the browser's console, line by line. ---
// The page hands the program its words in UTF-8 already.
void takeSystemArguments(int&, char**&) {}

void attachStartingConsole() {}

// A page has no terminal to send the program a request to end; closing the tab ends it whole.
void onEndRequest(void (*)(int)) {}

// --- QuitWatch.h: the page's events come between frame callbacks, never during one. ---
bool quitPending() { return false; }

// --- Rest.h: nothing sleeps in the page; the browser calls the next frame when it is due. ---
void restFor(std::chrono::steady_clock::duration) {}

void restUntil(std::chrono::steady_clock::time_point) {}

bool replaysLibraryMathRecordings() { return false; }

// --- WindowLimit.h ---
bool waitForInputUntil(std::chrono::steady_clock::time_point due) {
    // True gives this repaint up: the frame is not due yet and the next repaint comes in time.
    return due - std::chrono::steady_clock::now() > DUE_SOON;
}

bool currentWindowFitsNow() { return !tooLargeToDraw(page.canvas.width, page.canvas.height); }

// --- ErrorScreen.h: the page shows a fatal error's lines over the canvas (index.html). ---
// The page shows the lines itself, so the hooks that draw them in a window are not needed.
void showFatalErrorsInWindow(const ErrorScreenHooks&) { setFatalErrorHook(printAdvice); }

void setErrorAdvice(const std::string& advice) { page.advice = advice; }

std::string objectsFileAdvice(const std::string& path) {
    return "What to try: mend or replace the objects file " + escapeBytes(path) +
           ", or start it with -o FILE naming another";
}

std::string skyImageAdvice(const std::string& path) {
    return "What to try: put a readable 24-bit BMP sky image at " + escapeBytes(path) + ", or reinstall";
}

// --- WebCanvas.h ---
WindowSize canvasSize() { return page.canvas; }

void fixCanvasSize(int width, int height) {
    if (width >= 1 && height >= 1) {
        page.fixedSize = true;
        page.fixed = {width, height};
    }
}

bool canvasFollowsPage() { return !page.fixedSize; }

WindowSize wantedCanvasSize() {
    const bool fullScreen = EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
    if (page.fixedSize && !fullScreen) {
        return page.fixed;
    }
    return {EM_ASM_INT({ return window.innerWidth; }), EM_ASM_INT({ return window.innerHeight; })};
}

void setCanvasSize(const WindowSize& size) {
    page.canvas = size;
    EM_ASM(
        {
            const canvas = Module['canvas'];
            canvas.width = $0;
            canvas.height = $1;
            canvas.style.width = $0 + 'px';
            canvas.style.height = $1 + 'px';
        },
        size.width, size.height);
}

void offerNewFiles(bool atExit) {
    const std::set<std::string> now = workingFiles();
    if (!page.filesListed) {
        page.filesListed = true;
        page.knownFiles = now;
        return;
    }
    for (const std::string& name : now) {
        const bool savedFrame = name.rfind("nimbrel-", 0) == 0 && name.size() > 4 &&
                                name.compare(name.size() - 4, 4, ".png") == 0;
        if (page.knownFiles.count(name) == 0 && (atExit || savedFrame)) {
            page.knownFiles.insert(name);
            offerDownload(name);
        }
    }
}
