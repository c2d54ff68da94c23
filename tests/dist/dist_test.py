"""The release zip: scripts/dist <win64 dir> <win32 dir> <work dir>.

Packs the zip twice from copies of the executables that carry different file times, and
checks that both are the same bytes and hold what the release promises: one folder named
after the version, every entry dated at the commit that set the version; and packs a copy of
the sources outside any git checkout, which takes its date from res/kembro.rc."""
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
WIN64, WIN32, WORK = (pathlib.Path(a) for a in sys.argv[1:4])
FOLDER = "Kembro-2.4/"
SNIPPETS = ["opera/keyboard.txt", "opera/menu-en.txt", "opera/menu-ru.txt", "opera/toolbar-en.txt",
            "opera/toolbar-ru.txt"]
EXPECTED_NAMES = [FOLDER + name for name in
                  ["Guide-en.txt", "Guide-ru.txt", "Kembro-buttons.html", "Kembro.ini", "kembro.ico", *SNIPPETS,
                   "x64/Kembro.exe", "x86/Kembro.exe"]]


def environment(**changes):
    """The test's environment without SOURCE_DATE_EPOCH, with `changes` on top."""
    env = {key: value for key, value in os.environ.items() if key != "SOURCE_DATE_EPOCH"}
    env.update(changes)
    return env


def pack(tag, mtime, dist=ROOT / "scripts" / "dist", env=None):
    """Runs scripts/dist (or the copy `dist`) on copies of the builds whose files all carry `mtime`."""
    folder = WORK / tag
    shutil.rmtree(folder, ignore_errors=True)
    for arch, source in (("win64", WIN64), ("win32", WIN32)):
        (folder / arch).mkdir(parents=True)
        copy = folder / arch / "Kembro.exe"
        shutil.copyfile(source / "Kembro.exe", copy)
        os.utime(copy, (mtime, mtime))
    out = folder / "Kembro.zip"
    subprocess.run([sys.executable, dist, "--win64", folder / "win64",
                    "--win32", folder / "win32", "--out", out], check=True, stdout=subprocess.DEVNULL,
                   env=env if env is not None else environment())
    return out


def git(*arguments):
    return subprocess.run(["git", "-C", ROOT, *arguments], capture_output=True, text=True,
                          check=True).stdout.strip()


def version_commit_time():
    """The commit time of the newest commit whose res/kembro.rc has another version text than
    its parent's (or whose parent has none): read from the history, commit by commit."""
    def version_at(commit):
        shown = subprocess.run(["git", "-C", ROOT, "show", f"{commit}:res/kembro.rc"], capture_output=True, text=True)
        found = re.search(r'#define KEMBRO_VERSION_TEXT "([^"]*)"', shown.stdout) if shown.returncode == 0 else None
        return found.group(1) if found else None

    for line in git("log", "--format=%H %ct", "--", "res/kembro.rc").splitlines():
        commit, seconds = line.split()
        if version_at(commit) != version_at(commit + "^"):
            return int(seconds)
    raise AssertionError("no commit sets the version")


def zip_date(seconds):
    # The zip format counts seconds in steps of two.
    year, month, day, hour, minute, second = time.gmtime(seconds)[:6]
    return (year, month, day, hour, minute, second - second % 2)


def pe_time_stamp(exe):
    data = exe.read_bytes()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[header:header + 4] == b"PE\0\0", exe
    return struct.unpack_from("<I", data, header + 8)[0]


class ReleaseZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.first = pack("first", 1_000_000_000)
        cls.second = pack("second", 1_700_000_000)

    def test_the_same_inputs_give_the_same_bytes(self):
        self.assertEqual(self.first.read_bytes(), self.second.read_bytes())

    def test_the_executables_carry_no_link_time(self):
        # Otherwise every rebuild of the same sources would change the zip.
        for exe in (WIN64 / "Kembro.exe", WIN32 / "Kembro.exe"):
            self.assertEqual(pe_time_stamp(exe), 0, exe)

    def test_entries_names_order_and_times(self):
        release = zip_date(version_commit_time())
        with zipfile.ZipFile(self.first) as archive:
            self.assertIsNone(archive.testzip())
            infos = archive.infolist()
            self.assertEqual([i.filename for i in infos], EXPECTED_NAMES)
            for info in infos:
                self.assertEqual(info.date_time, release, info.filename)
                self.assertEqual(info.compress_type, zipfile.ZIP_DEFLATED, info.filename)
                self.assertEqual(info.extra, b"", info.filename)

    def test_every_entry_unpacks_into_the_one_folder(self):
        with zipfile.ZipFile(self.first) as archive:
            for name in archive.namelist():
                self.assertTrue(name.startswith(FOLDER), name)
                self.assertNotIn("..", name.split("/"), name)
                self.assertNotIn("\\", name)

    def test_entries_hold_the_builds_and_the_documents(self):
        with zipfile.ZipFile(self.first) as archive:
            read = lambda name: archive.read(FOLDER + name)
            self.assertEqual(read("x64/Kembro.exe"), (WIN64 / "Kembro.exe").read_bytes())
            self.assertEqual(read("x86/Kembro.exe"), (WIN32 / "Kembro.exe").read_bytes())
            self.assertEqual(read("Kembro.ini"), (ROOT / "docs" / "Kembro.ini").read_bytes())
            self.assertEqual(read("kembro.ico"), (ROOT / "res" / "kembro.ico").read_bytes())
            self.assertEqual(read("Kembro-buttons.html"), (ROOT / "docs" / "Kembro-buttons.html").read_bytes())
            bom = b"\xef\xbb\xbf"
            cases = [("Guide-en.txt", "guide-en.txt", b""), ("Guide-ru.txt", "guide-ru.txt", bom)]
            cases += [(name, name, bom) for name in SNIPPETS]
            for entry, source, bom in cases:
                with self.subTest(entry=entry):
                    data = read(entry)
                    self.assertTrue(data.startswith(bom))
                    body = data[len(bom):]
                    self.assertFalse(body.startswith(b"\xef\xbb\xbf"))
                    self.assertTrue(body.endswith(b"\r\n"))
                    self.assertEqual(body.count(b"\n"), body.count(b"\r\n"), "every line ends in CR LF")
                    self.assertEqual(body.count(b"\r"), body.count(b"\r\n"), "no bare CR")
                    text = (ROOT / "docs" / source).read_text(encoding="utf-8")
                    self.assertEqual(body.decode("utf-8").replace("\r\n", "\n"), text.rstrip("\n") + "\n")
            read("Guide-en.txt").decode("ascii")  # English: plain ASCII for every Notepad

    def test_every_snippet_of_the_sources_is_packed(self):
        # A snippet added to docs/opera/ goes into the zip without a change to the packer.
        self.assertEqual(sorted("opera/" + p.name for p in (ROOT / "docs" / "opera").glob("*.txt")), SNIPPETS)


class ReleaseDateElsewhere(unittest.TestCase):
    """Sources outside any git checkout, and SOURCE_DATE_EPOCH."""

    @classmethod
    def setUpClass(cls):
        cls.temporary = tempfile.TemporaryDirectory(prefix="kembro-dist-")
        cls.sources = pathlib.Path(cls.temporary.name) / "Kembro-src"
        for part in ("scripts/dist", "res/kembro.rc", "res/kembro.ico", "docs"):
            source, copy = ROOT / part, cls.sources / part
            copy.parent.mkdir(parents=True, exist_ok=True)
            if source.is_dir():
                shutil.copytree(source, copy)
            else:
                shutil.copy2(source, copy)
        cls.rc_time = 1_234_567_891  # 2009-02-13 23:31:31 UTC
        os.utime(cls.sources / "res" / "kembro.rc", (cls.rc_time, cls.rc_time))
        # No git repository above the copy may stand in for its history.
        cls.env = environment(GIT_CEILING_DIRECTORIES=cls.temporary.name)

    @classmethod
    def tearDownClass(cls):
        cls.temporary.cleanup()

    def dates(self, tag, env):
        out = pack(tag, 1_500_000_000, dist=self.sources / "scripts" / "dist", env=env)
        with zipfile.ZipFile(out) as archive:
            self.assertEqual(archive.namelist(), EXPECTED_NAMES)
            return {info.date_time for info in archive.infolist()}

    def test_outside_a_checkout_the_version_files_time(self):
        self.assertEqual(self.dates("elsewhere", self.env), {zip_date(self.rc_time)})
        self.assertEqual(self.dates("elsewhere-again", self.env), {zip_date(self.rc_time)})
        self.assertEqual((WORK / "elsewhere" / "Kembro.zip").read_bytes(),
                         (WORK / "elsewhere-again" / "Kembro.zip").read_bytes())

    def test_source_date_epoch_comes_first(self):
        cases = [(1_700_000_001, zip_date(1_700_000_001)), (0, (1980, 1, 1, 0, 0, 0))]
        for seconds, expected in cases:
            with self.subTest(seconds=seconds):
                env = dict(self.env, SOURCE_DATE_EPOCH=str(seconds))
                self.assertEqual(self.dates("epoch", env), {expected})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
