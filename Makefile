# Thin wrapper over CMake. Everything is built into build/; the game runs
# from build/run/.
BUILD ?= build
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test install deb bench clean asan-configure asan-build asan-test fuzz fuzz-seeds

all: build

deps:
	@bash tools/install_deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ./kravelon

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# make install [PREFIX=/usr] [DESTDIR=/staging]
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, installing under /usr: $(BUILD)/kravelon_<version>_<arch>.deb
deb: build
	@cmake --build $(BUILD) --target deb

# Benchmarks (bench/run.sh): timings of frames, start-up, rules, solver and
# the data.pak build, written to $(BUILD)/bench/results.tsv and printed
# beside the previous run's. Not part of test: the machine is shared.
bench: configure
	@JOBS=$(JOBS) bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# The sanitizer build: clang, ASan and UBSan (any undefined behaviour ends the
# program) with leak checking, the whole unit and end-to-end suite, and each
# fuzz target over its seeds plus a few seconds of fuzzing. Only the leaks of
# the GL driver and the X libraries are suppressed (tests/lsan.supp).
ASAN_BUILD ?= build-asan
SANITIZER_ENV = \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

asan-configure: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
		-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DKV_SANITIZE=ON >/dev/null

asan-build: asan-configure
	@$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)

asan-test: asan-build
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Long fuzzing: every target for FUZZ_SECONDS (default 600) from its seeds,
# one after another. New inputs collect in $(ASAN_BUILD)/fuzz/corpus/<name>,
# crashes in $(ASAN_BUILD)/fuzz/findings/. FUZZ_TARGETS picks some by name.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= $(notdir $(wildcard fuzz/seeds/*))
fuzz: asan-build
	@mkdir -p $(ASAN_BUILD)/fuzz/findings
	@cd $(ASAN_BUILD)/fuzz/findings && for t in $(FUZZ_TARGETS); do \
		echo "== $$t: $(FUZZ_SECONDS) s"; \
		$(SANITIZER_ENV) bash $(CURDIR)/fuzz/run_target.sh ../$${t}_fuzz $(CURDIR)/fuzz/seeds/$$t \
			$(FUZZ_SECONDS) ../corpus/$$t || exit 1; \
	done

# Rewrites fuzz/seeds/ from our generators (needs the normal build).
fuzz-seeds: build
	@bash fuzz/make_seeds.sh $(BUILD) fuzz/seeds
