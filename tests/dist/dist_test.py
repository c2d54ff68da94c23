"""The release zip: scripts/dist <win64 dir> <win32 dir> <work dir>.

Packs the zip twice from copies of the executables that carry different file times, and
checks that both are the same bytes and hold what the release promises."""
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import unittest
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
WIN64, WIN32, WORK = (pathlib.Path(a) for a in sys.argv[1:4])
EXPECTED_NAMES = ["Guide-en.txt", "Guide-ru.txt", "Kembro.ini", "kembro.ico", "x64/Kembro.exe", "x86/Kembro.exe"]


def pack(tag, mtime):
    """Runs scripts/dist on copies of the builds whose files all carry `mtime`."""
    folder = WORK / tag
    shutil.rmtree(folder, ignore_errors=True)
    for arch, source in (("win64", WIN64), ("win32", WIN32)):
        (folder / arch).mkdir(parents=True)
        copy = folder / arch / "Kembro.exe"
        shutil.copyfile(source / "Kembro.exe", copy)
        os.utime(copy, (mtime, mtime))
    out = folder / "Kembro.zip"
    subprocess.run([sys.executable, ROOT / "scripts" / "dist", "--win64", folder / "win64",
                    "--win32", folder / "win32", "--out", out], check=True, stdout=subprocess.DEVNULL)
    return out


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
        with zipfile.ZipFile(self.first) as archive:
            self.assertIsNone(archive.testzip())
            infos = archive.infolist()
            self.assertEqual([i.filename for i in infos], EXPECTED_NAMES)
            for info in infos:
                self.assertEqual(info.date_time, (2024, 1, 1, 0, 0, 0), info.filename)
                self.assertEqual(info.compress_type, zipfile.ZIP_DEFLATED, info.filename)
                self.assertEqual(info.extra, b"", info.filename)

    def test_entries_hold_the_builds_and_the_documents(self):
        with zipfile.ZipFile(self.first) as archive:
            self.assertEqual(archive.read("x64/Kembro.exe"), (WIN64 / "Kembro.exe").read_bytes())
            self.assertEqual(archive.read("x86/Kembro.exe"), (WIN32 / "Kembro.exe").read_bytes())
            self.assertEqual(archive.read("Kembro.ini"), (ROOT / "docs" / "Kembro.ini").read_bytes())
            self.assertEqual(archive.read("kembro.ico"), (ROOT / "res" / "kembro.ico").read_bytes())
            cases = [("Guide-en.txt", "guide-en.txt", b""), ("Guide-ru.txt", "guide-ru.txt", b"\xef\xbb\xbf")]
            for entry, source, bom in cases:
                with self.subTest(entry=entry):
                    data = archive.read(entry)
                    self.assertTrue(data.startswith(bom))
                    body = data[len(bom):]
                    self.assertFalse(body.startswith(b"\xef\xbb\xbf"))
                    self.assertTrue(body.endswith(b"\r\n"))
                    self.assertEqual(body.count(b"\n"), body.count(b"\r\n"), "every line ends in CR LF")
                    self.assertEqual(body.count(b"\r"), body.count(b"\r\n"), "no bare CR")
                    text = (ROOT / "docs" / source).read_text(encoding="utf-8")
                    self.assertEqual(body.decode("utf-8").replace("\r\n", "\n"), text.rstrip("\n") + "\n")
            archive.read("Guide-en.txt").decode("ascii")  # English: plain ASCII for every Notepad


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
