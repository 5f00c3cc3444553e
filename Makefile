# Thin wrapper over CMake. `make run` and `make test` install what they need first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test test-asan bench fuzz tour clean

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds only the program it runs; `make test` builds everything.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target bumblekin
	@./scripts/run-app $(BUILD)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBUMBLEKIN_SANITIZE=ON -DBUMBLEKIN_BENCH=OFF > /dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do QT_QPA_PLATFORM=offscreen $$b; done

# libFuzzer targets, built with clang, each run for a bounded time, with inputs
# up to FUZZ_MAX_LEN bytes (deep and large files are a class of fault of their
# own) and a memory limit that an input blowing up to gigabytes breaks.
FUZZ_SECONDS ?= 60
FUZZ_MAX_LEN ?= 1048576
FUZZ_RSS_MB ?= 2048
fuzz: deps
	@CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUMBLEKIN_FUZZ=ON \
		-DBUMBLEKIN_TESTS=OFF -DBUMBLEKIN_BENCH=OFF > /dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@for f in $$(find build-fuzz/fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' | sort); do \
		echo "== $$f"; mkdir -p build-fuzz/corpus/$$(basename $$f); \
		QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=fuzz/lsan.supp $$f -artifact_prefix=build-fuzz/ -max_total_time=$(FUZZ_SECONDS) \
			-max_len=$(FUZZ_MAX_LEN) -rss_limit_mb=$(FUZZ_RSS_MB) -malloc_limit_mb=$(FUZZ_RSS_MB) -timeout=60 \
			build-fuzz/corpus/$$(basename $$f) fuzz/seeds/$$(basename $$f) || exit 1; \
	done

clean:
	rm -rf $(BUILD) build-asan build-fuzz
