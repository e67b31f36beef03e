# `make run` builds and starts Quorbel; `make check` builds it and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build run check clean format

all: build

$(BUILD_DIR)/Makefile:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build:
	./scripts/ensure-packages build
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DQUORBEL_TESTS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target quorbel

run: build
	./$(BUILD_DIR)/quorbel $(ARGS)

check:
	./scripts/ensure-packages check
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) -DQUORBEL_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

format:
	find app transfer net ftp http script queue ui platform resources tests bench main.cpp \
	    -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
