# The README's commands. `make test` works on a fresh Debian 12 machine:
# it installs what is missing, configures, builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# What a target needs: `make build` and `make run` install and build only
# the application; `make test` and `make bench` add the tests, benchmarks
# and their tools, and treat warnings as errors, as CI does.
DEPS = build
TESTS = OFF
WERROR = OFF
test bench: DEPS = test
test bench: TESTS = ON
test: WERROR = ON

.PHONY: all deps configure build test test-asan run bench fuzz clean

all: build

deps:
	bash scripts/install-deps.sh $(DEPS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -DQUILLET_BUILD_TESTS=$(TESTS) -DQUILLET_BUILD_BENCH=$(TESTS) \
	  -DQUILLET_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The C++ tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in their own tree; any report fails the test that caused it.
ASAN_DIR ?= build-asan
ASAN_SANITIZERS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

test-asan: DEPS = test
test-asan: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_CXX_FLAGS="$(ASAN_SANITIZERS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(ASAN_SANITIZERS)" -DQUILLET_BUILD_TESTS=ON -DQUILLET_BUILD_BENCH=OFF -DQUILLET_WERROR=ON
	cmake --build $(ASAN_DIR) -j $(JOBS) --target quillet_core_tests quillet_app_tests quillet-invoke quillet_fuzz_replays
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) -E '^(e2e|package_deb|ui_vitest)$$'

run: build
	$(BUILD_DIR)/quillet

bench: build
	bash bench/run.sh $(BUILD_DIR)

# The fuzz targets, in their own clang tree without the desktop; each runs
# for FUZZ_SECONDS, keeping what it learns in $(FUZZ_DIR)/corpus.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= regex regex_grammar json_args xml_rewrite xls xlsb ods_content pdf_content font_encoding \
  metafile_text embedded_object data_mashup vba_project zip_archive
# Long campaigns may drop address (FUZZ_SANITIZE=undefined, in another
# FUZZ_DIR) for several times the executions per second.
FUZZ_SANITIZE ?= address,undefined
FUZZ_SANITIZERS = -fsanitize=fuzzer-no-link,$(FUZZ_SANITIZE) -fno-sanitize-recover=undefined

fuzz: DEPS = fuzz
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$(FUZZ_SANITIZERS)" \
	  -DQUILLET_FUZZ_SANITIZE=$(FUZZ_SANITIZE) \
	  -DQUILLET_FUZZ=ON -DQUILLET_DESKTOP=OFF -DQUILLET_BUILD_TESTS=OFF -DQUILLET_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) $(addprefix --target ,$(addsuffix _fuzz,$(FUZZ_TARGETS)))
	for target in $(FUZZ_TARGETS); do \
	  dict=$$(test -f fuzz/$$target.dict && echo -dict=fuzz/$$target.dict); \
	  mkdir -p $(FUZZ_DIR)/corpus/$$target && \
	  $(FUZZ_DIR)/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 $$dict \
	    -artifact_prefix=$(FUZZ_DIR)/$$target- $(FUZZ_DIR)/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
