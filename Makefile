# Shortcuts for the two scripts: `make run` builds and starts Quorbel, `make check` runs every test.
.PHONY: run check format clean

run:
	./run.sh $(ARGS)

check:
	./check.sh

format:
	find app transfer net ftp http script queue ui platform resources tests bench main.cpp \
	    \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | xargs clang-format -i

clean:
	rm -rf build
