"""The folders of src/ stand in layers: a file includes headers of its own folder or of a
folder below it, never of one beside or above it. Lists every include that runs the other way.
The fakes stand above what they stand in for, and only tests, benches and fuzzers include them:
no folder of the product does, whatever its layer."""
import pathlib
import re
import sys
import unittest

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"

# Lowest first. Folders of one layer do not include each other.
LAYERS = [
    ["paths"],
    ["platform"],
    ["records", "snapshot", "convert", "app"],
    ["browser", "find"],
    ["job", "ui", "fakes"],
    ["main"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
TEST_ONLY = {"fakes"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.MULTILINE)


def wrong_includes(files):
    """(file, included folder) for each include of a folder not below the file's own.
    `files` maps a path relative to src/ ("job/save_job.cpp") to its text."""
    found = []
    for name, text in sorted(files.items()):
        own = name.split("/")[0]
        for included in INCLUDE.findall(text):
            if included == own:
                continue
            if (own not in RANK or included not in RANK or RANK[included] >= RANK[own]
                    or (included in TEST_ONLY and own not in TEST_ONLY)):
                found.append((name, included))
    return found


class Layers(unittest.TestCase):
    def test_every_include_of_src_runs_downward(self):
        files = {str(p.relative_to(SRC)): p.read_text(encoding="utf-8", errors="replace")
                 for p in SRC.rglob("*") if p.suffix in (".h", ".cpp")}
        self.assertTrue("main/main_win32.cpp" in files, "src/ is not where this test looks")
        self.assertEqual(wrong_includes(files), [])

    def test_upward_sideways_and_unknown_folders_are_named(self):
        files = {
            "job/a.cpp": '#include "job/b.h"\n#include "app/settings.h"\n',
            "app/b.cpp": '#include "job/save_job.h"\n',
            "records/c.cpp": '  #  include "snapshot/png_encoder.h"\n',
            "extra/d.cpp": '#include "paths/names.h"\n',
            "paths/e.cpp": '#include <string>\n#include "paths/names.h"\n',
            "fakes/f.cpp": '#include "convert/converter_run.h"\n#include "platform/desktop.h"\n',
            "fakes/g.cpp": '#include "job/save_job.h"\n',
            "main/h.cpp": '#include "fakes/memory_desktop.h"\n',
            "app/i.cpp": '#include "records/history_rows.h"\n',
        }
        self.assertEqual(wrong_includes(files),
                         [("app/b.cpp", "job"), ("app/i.cpp", "records"), ("extra/d.cpp", "paths"),
                          ("fakes/g.cpp", "job"), ("main/h.cpp", "fakes"), ("records/c.cpp", "snapshot")])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
