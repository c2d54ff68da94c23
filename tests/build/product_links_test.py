"""No product target is built from the test fakes: neither Kembro.exe of either Windows build nor
the product library links src/fakes/ or its library. Reads each build's own graph
(`ninja -t inputs`, every input of a target, however deep), so a link added anywhere shows.
Arguments: the ninja program, then build folders (a folder without a build.ninja is skipped)."""
import pathlib
import subprocess
import sys
import unittest

FAKES = pathlib.Path(__file__).resolve().parents[2] / "src" / "fakes"
PRODUCTS = ["Kembro.exe", "src/libkembro.a"]


def fake_inputs(inputs):
    """The inputs (paths as ninja prints them) that are the fakes' sources, objects or library."""
    found = []
    for line in inputs:
        path = line.strip().replace("\\", "/")
        if not path:
            continue
        if ("/" + path).find("/src/fakes/") >= 0 or "/kembro_fakes.dir/" in path \
                or path.rsplit("/", 1)[-1] in ("libkembro_fakes.a", "kembro_fakes.lib"):
            found.append(path)
    return found


class ProductLinks(unittest.TestCase):
    ninja = "ninja"
    folders = []

    def test_no_product_target_takes_a_fake(self):
        checked = 0
        for folder in self.folders:
            if not (pathlib.Path(folder) / "build.ninja").exists():
                continue
            targets = subprocess.run([self.ninja, "-C", folder, "-t", "targets", "all"],
                                     capture_output=True, text=True, check=True).stdout
            for product in PRODUCTS:
                if product + ":" not in targets:
                    continue
                inputs = subprocess.run([self.ninja, "-C", folder, "-t", "inputs", product],
                                        capture_output=True, text=True, check=True).stdout
                self.assertTrue(inputs.strip(), f"{folder}: ninja lists no inputs of {product}")
                self.assertEqual(fake_inputs(inputs.splitlines()), [], f"{folder}: {product}")
                checked += 1
        self.assertGreater(checked, 0, f"no product target found in {self.folders}")

    def test_the_fakes_are_told_by_source_object_or_library(self):
        self.assertTrue(FAKES.is_dir(), "src/fakes is not where this test looks")
        self.assertEqual(fake_inputs([
            "/home/dev/kembro/src/browser/window_search.cpp",
            "/home/dev/kembro/src/fakes/memory_desktop.cpp",
            "src/CMakeFiles/kembro_fakes.dir/fakes/memory_clock.cpp.obj",
            "src/CMakeFiles/kembro.dir/platform/profile.cpp.obj",
            "src/libkembro_fakes.a",
            "src/libkembro.a",
            "/tmp/my_fakes/x.cpp",
        ]), ["/home/dev/kembro/src/fakes/memory_desktop.cpp",
             "src/CMakeFiles/kembro_fakes.dir/fakes/memory_clock.cpp.obj",
             "src/libkembro_fakes.a"])


if __name__ == "__main__":
    ProductLinks.ninja = sys.argv[1]
    ProductLinks.folders = sys.argv[2:]
    unittest.main(argv=sys.argv[:1])
