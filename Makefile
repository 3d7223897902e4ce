# Nimbrel: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install whatever Debian packages are missing first.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build build-asan run test fuzz bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WARNINGS) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DNIMBREL_SANITIZE=ON $(WARNINGS) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-bench
