# The front door: each target names steps; CMake presets do the configuring.
.PHONY: all setup build test demo bench fuzz dist clean

all: build

setup:
	bash scripts/setup

build: setup
	cmake --preset win64 >/dev/null && cmake --build --preset win64
	cmake --preset win32 >/dev/null && cmake --build --preset win32
	cmake --preset native >/dev/null && cmake --build --preset native
	mkdir -p dist/x64 dist/x86
	cp build/win64/Kembro.exe dist/x64/Kembro.exe
	cp build/win32/Kembro.exe dist/x86/Kembro.exe

test: build
	ctest --preset native

demo: build
	bash scripts/demo

bench: setup
	bash scripts/bench

fuzz: setup
	bash scripts/fuzz

# The release zip, dist/Kembro-<version>.zip, from the two Windows builds and docs/.
dist: build
	python3 scripts/dist

clean:
	rm -rf build dist
