# The two commands the README starts with: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all deps configure build run test bench sanitize clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@bash scripts/run-player.sh $(BUILD_DIR)/run

# Tests that need a real X server (window shapes, window search, display modes) get one from Xvfb
# when no display is set; every other GUI test runs on Qt's offscreen platform.
test: build
	@bash scripts/run-tests.sh $(BUILD_DIR) $(CTEST_ARGS)

# Every benchmark runs on an X server, as users run the programs: the display when one is set, else an
# Xvfb that scripts/run-bench.sh starts; the page's window benchmarks also run on Qt's offscreen platform
# beside it. The speech intelligibility is decoded by Debian's pocketsphinx, which the system's python3 carries.
bench: build
	@bash scripts/run-bench.sh $(BUILD_DIR)

sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@bash scripts/run-tests.sh build-sanitize $(CTEST_ARGS)

clean:
	@rm -rf $(BUILD_DIR) build-sanitize
