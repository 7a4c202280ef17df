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

# bench_startup, bench_click, bench_page_picture and bench_page_turn open windows: on the display when one is set, else on Qt's offscreen platform.
# The speech intelligibility is decoded by Debian's pocketsphinx, which the system's python3 carries.
# bench_swf_playback needs a real X server: the display when one is set, else Xvfb.
bench: build
	@$(BUILD_DIR)/bench/bench_unpack
	@$(BUILD_DIR)/bench/bench_startup
	@$(BUILD_DIR)/bench/bench_startup --product-size
	@$(BUILD_DIR)/bench/bench_click
	@$(BUILD_DIR)/bench/bench_page_picture
	@$(BUILD_DIR)/bench/bench_page_turn
	@$(BUILD_DIR)/bench/bench_speech_memory
	@$(BUILD_DIR)/bench/bench_speech_latency
	@$(BUILD_DIR)/bench/bench_speech_intelligibility $(BUILD_DIR)/bench/intelligibility
	@/usr/bin/python3 bench/intelligibility.py $(BUILD_DIR)/bench/intelligibility
	@$(BUILD_DIR)/bench/bench_tool_startup
	@$(BUILD_DIR)/bench/bench_refresh_page
	@if [ -n "$$DISPLAY" ]; then $(BUILD_DIR)/bench/bench_swf_playback; \
	 else xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD_DIR)/bench/bench_swf_playback; fi

sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@bash scripts/run-tests.sh build-sanitize $(CTEST_ARGS)

clean:
	@rm -rf $(BUILD_DIR) build-sanitize
