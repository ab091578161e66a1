# KiV: set-up and everyday commands.
#   make run     install what is missing, build an optimised kiv and start it
#   make install build an optimised kiv and install it under PREFIX (default
#                ~/.local) with its desktop entry and document types
#   make check   install what is missing, build with sanitizers, run every test
#   make bench   build and run the benchmarks
#   make fuzz    build the fuzz targets and run each for a bounded time (its
#                seconds in fuzz/durees.txt, FUZZ_SECONDS for the others,
#                all multiplied by FUZZ_SCALE when set); a finding is
#                reported with its reproducer and fails the run

JOBS        ?= $(shell nproc 2>/dev/null || echo 4)
CHECK_DIR   ?= build/check
RELEASE_DIR ?= build/release
BENCH_DIR   ?= build/bench
FUZZ_DIR    ?= build/fuzz
FUZZ_SECONDS ?= 30
PREFIX      ?= $(HOME)/.local
WERROR      := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: all deps run install check build-check build-release bench fuzz clean format

all: build-release

deps:
	@tools/install-deps

build-release: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIV_TESTS=OFF
	cmake --build $(RELEASE_DIR) --parallel $(JOBS) --target kiv

run: build-release
	$(RELEASE_DIR)/kiv

install: build-release
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)
	-update-mime-database $(PREFIX)/share/mime
	-update-desktop-database $(PREFIX)/share/applications

build-check: deps
	cmake -S . -B $(CHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON -DKIV_WERROR=$(WERROR)
	cmake --build $(CHECK_DIR) --parallel $(JOBS)

check: build-check
	cd $(CHECK_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --timeout 600 --parallel $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIV_TESTS=OFF -DKIV_BENCH=ON
	cmake --build $(BENCH_DIR) --parallel $(JOBS) --target run_benchmarks

# Each target runs with preference and diagnostic folders of its own, removed
# after it: fuzzing never writes into the user's KiV folders.
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIV_TESTS=OFF -DKIV_FUZZ=ON
	cmake --build $(FUZZ_DIR) --parallel $(JOBS)
	@found=; for t in $(FUZZ_DIR)/fuzz/fuzz_*; do \
	  [ -x "$$t" ] || continue; \
	  name=$$(basename $$t); short=$${name#fuzz_}; corpus=$(FUZZ_DIR)/corpus/$$name; mkdir -p $$corpus $(FUZZ_DIR)/findings; \
	  seeds=fuzz/corpus/$$short; [ -d $$seeds ] || seeds=; \
	  secs=$$(awk -v n=$$short '$$1 == n { print $$2 }' fuzz/durees.txt 2>/dev/null); secs=$${secs:-$(FUZZ_SECONDS)}; \
	  [ -n "$(FUZZ_SCALE)" ] && secs=$$(( secs * $(FUZZ_SCALE) )); \
	  echo "== $$name ($$secs s)"; \
	  xdg=$$(mktemp -d); \
	  if ! XDG_CONFIG_HOME=$$xdg/config XDG_STATE_HOME=$$xdg/state \
	       $$t -max_total_time=$$secs -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
	       -artifact_prefix=$(FUZZ_DIR)/findings/$$short- $$corpus $$seeds; then \
	    echo "!! $$name found a fault; reproducer(s):"; ls $(FUZZ_DIR)/findings/$$short-* 2>/dev/null; \
	    found="$$found $$name"; \
	  fi; \
	  rm -rf "$$xdg"; \
	done; \
	if [ -n "$$found" ]; then echo "Faults found by:$$found (reproducers in $(FUZZ_DIR)/findings)"; exit 1; fi

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
