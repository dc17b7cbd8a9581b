# `make run`: install what is missing, build, start the shell.
# `make test`: install what is missing, build, run every test (unit, sanitizer and end-to-end).
JOBS ?= $(shell nproc)
TEST_KEY := $(shell cat tests/data/update-key/test-public.b64)
RUN_DIR := build/run
TEST_DIR := build/test
ASAN_DIR := build/asan

.PHONY: all setup run test build-run build-test build-asan bench clean

all: build-run

setup:
	scripts/setup.sh

build-run: setup
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_BUILD_TESTS=OFF -DORVIK_BUILD_BENCH=OFF
	cmake --build $(RUN_DIR) -j$(JOBS)
	cmake --install $(RUN_DIR) --prefix $(RUN_DIR)/stage >/dev/null

run: build-run
	$(RUN_DIR)/stage/bin/orvik-lumeno

build-test: setup
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORVIK_APP_HOST=127.0.0.1 -DORVIK_UPDATE_PUBLIC_KEY=$(TEST_KEY)
	cmake --build $(TEST_DIR) -j$(JOBS)

build-asan: setup
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DORVIK_SANITIZE=ON -DORVIK_UNIT_ONLY=ON \
	  -DORVIK_APP_HOST=127.0.0.1 -DORVIK_UPDATE_PUBLIC_KEY=$(TEST_KEY)
	cmake --build $(ASAN_DIR) -j$(JOBS)

test: build-test build-asan
	ctest --test-dir $(TEST_DIR) --output-on-failure -j$(JOBS) --timeout 600
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j$(JOBS) -LE e2e --timeout 600

bench: build-test
	cmake --build $(TEST_DIR) --target benchmarks -j$(JOBS)
	bench/run-all.sh $(TEST_DIR)

clean:
	rm -rf build
