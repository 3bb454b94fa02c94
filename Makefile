# Thin wrapper over CMake. Everything is built into build/; the game runs
# from build/run/.
BUILD ?= build
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test install deb bench clean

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
	rm -rf $(BUILD)
