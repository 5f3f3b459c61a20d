# `make run` and `make test` build and run the game. On a bare Debian 12 with only git, make
# itself is not there yet: `./scripts/install-deps` installs it with everything else (README).
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
# cmake --build runs make again below this one: without this, every level says where it is.
MAKEFLAGS += --no-print-directory

.PHONY: deps configure build run test bench sanitize clean fuzz soak

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/rotten-road $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure --progress -j $(JOBS)

# Benchmarks run on two cores, as the speed goals are set for a phone's.
bench: build
	@pin=$$(command -v taskset >/dev/null && echo "taskset -c 0,1"); \
	for b in $(BUILD)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && $$pin "$$b"; done

sanitize: deps
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRR_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure --progress -j $(JOBS)

clean:
	rm -rf $(BUILD) build-sanitize

# libFuzzer targets (fuzz/), built with clang in build-fuzz; FUZZ_SECONDS per target (default 30).
fuzz:
	@FUZZ_JOBS=$(JOBS) ./scripts/fuzz

# The store's kill test at length: SOAK_ROUNDS children SIGKILLed at random moments (default 300).
SOAK_ROUNDS ?= 300
soak: build
	RR_KILL_ROUNDS=$(SOAK_ROUNDS) ./$(BUILD)/tests/rr_tests --gtest_filter='*SigkillAtARandomMoment*'
