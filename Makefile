# Nimbrel: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install whatever Debian packages are missing first: make run and make install only what
# building and running the program need, make test, make bench and make fuzz the test tools too.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local

# The build prints its own progress; make's "Entering directory" lines around every step of it
# say nothing more.
MAKEFLAGS += --no-print-directory

configure = cmake -S . -B $(1) $(2) $(WARNINGS) $(CMAKE_ARGS) >/dev/null

.PHONY: all deps deps-run program build build-asan run install test fuzz bench clean

all: build

# Everything: the program's packages and the tests', benchmarks' and fuzzers' tools.
deps:
	@bash scripts/install-deps.sh test

# Only what building and running the program need.
deps-run:
	@bash scripts/install-deps.sh run

# The program and the data files it reads, and nothing else: all that `make run` needs. The tests
# are configured only where GoogleTest is installed, so that the program builds without it.
program: deps-run
	@$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_TESTS_OPTIONAL=ON)
	@cmake --build $(BUILD) -j $(JOBS) --target nimbrel

build: deps
	@$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBREL_TESTS_OPTIONAL=OFF)
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DNIMBREL_SANITIZE=ON)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The program runs in the folder make was called in (with -C, that folder), where F12 saves.
run: program
	@bash scripts/run.sh $(BUILD) $(CURDIR)

# Installs the program, its data, a desktop entry and an icon below PREFIX.
install: program
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The tests build with warnings as errors.
test: WARNINGS = -DNIMBREL_WERROR=ON
test: build build-asan
	@bash scripts/run-tests.sh

# Builds every fuzzer with clang (build-fuzz) and runs them all at once for FUZZ_SECONDS each.
fuzz: deps
	@bash scripts/run-fuzzers.sh $(or $(FUZZ_SECONDS),30)

# Builds the benchmarks in build-bench and prints one table of figures beside their peers and limits.
bench: deps
	@bash bench/scripts/run-bench.sh

# Builds the Debian package dist/nimbrel_VERSION-1_ARCH.deb from a clean build in build-deb/, without
# root (scripts/deb/ holds the steps and the packaging's files).
.PHONY: deb
deb:
	@bash scripts/install-deps.sh deb
	@bash scripts/deb/build.sh $(JOBS)

# Cross-builds the program for 64-bit Windows in build-windows/ and packs it, with its data, into
# dist/nimbrel-VERSION-windows-x86_64.zip (scripts/windows/ holds the steps and their packages).
.PHONY: windows
windows:
	@bash scripts/windows/install-deps.sh
	@bash scripts/windows/build.sh $(JOBS)

# Builds the program for the browser with emscripten in build-web/ and writes the page, its
# program and its data into dist/web/ (scripts/web/ holds the steps; the data files are the
# ones the Linux build paints, so that build's folder is configured first).
.PHONY: web
web:
	@bash scripts/web/install-deps.sh
	@bash scripts/install-deps.sh run
	@bash scripts/web/build.sh $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-bench build-windows build-web build-deb dist
