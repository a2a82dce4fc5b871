# The two commands of the README: `make play` and `make test`.
.PHONY: play test build deps bench fuzz assets clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default --target venmora

play: build
	bash scripts/play.sh build/default/platform/venmora

test: deps
	bash scripts/test.sh

bench: deps
	bash bench/run.sh

assets: deps
	cmake --preset tools >/dev/null
	cmake --build --preset tools
	bash tools/make-assets.sh build/tools

fuzz: deps
	bash scripts/fuzz.sh

clean:
	rm -rf build
