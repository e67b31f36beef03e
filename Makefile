# Shortcuts for the scripts: `make run` builds and starts Quorbel, `make check` runs every test,
# `make deb` builds the Debian package, `make install` installs under PREFIX.
.PHONY: run check deb install format clean

PREFIX ?= /usr/local

run:
	./run.sh $(ARGS)

check:
	./check.sh

deb:
	./scripts/package

install:
	cmake -S . -B build -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build build --target quorbel quorbel_desktop_files
	cmake --install build

format:
	find app ui transfer ftp http script net queue entry url windows settings platform resources tests bench main.cpp \
	    \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | xargs clang-format -i

clean:
	rm -rf build build-package dist
