# The two set-up commands: each installs what is missing, builds what is out of
# date, then tests or runs. See README.md.
.PHONY: test demo bench dist native fuzz win e2e clean

test:
	bash scripts/test.sh

demo:
	bash scripts/demo.sh

bench:
	bash scripts/bench.sh

# build/dist/Marrowkick-<version>.zip and SHA256SUMS, for the game's packagers.
dist:
	bash scripts/dist.sh

# Single tiers.
native fuzz win e2e:
	bash scripts/test.sh $@

clean:
	rm -rf build
