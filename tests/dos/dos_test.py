"""The DOS programs under DOSBox, against this machine's numerant-186.

Each check writes its command lines to CASES.TXT, starts DOSBox once, and
lets RUNNER.COM run them all (it points standard output and standard error
at files and keeps each program's status); then it compares every case's
stdout, stderr and status with those of the native program run on the same
arguments under the DOS program's name, CR LF read as LF.

  same      N8086.COM and N186.COM: the native bytes on every case (the
            shared conversion cases, the command-line cases, and 2,000
            random command lines each), DOSBox's coprocessor refused
  probe     no x87 instruction on the software path (in the disassembly);
            the software path forced (NO87 set) gives the same bytes; the
            planted fault CANARY.COM, which trusts any coprocessor, does
            not: DOSBox's computes in doubles, and its digits must differ
  doubles   N287.COM, on DOSBox's coprocessor, prints the digits of
            numerant-doubles (the program on a coprocessor of doubles) on
            every case, and not the x87's where the extended precision
            decides
  sizes     each program fits one 64 KiB segment with its stack, and has
            the size that README.TXT gives
  lost      a case whose files the host file system could not hold (a
            full one mounted where they are written) is reported as bytes
            lost by the host, never as the program's output (needs root to
            mount a tmpfs; skipped, status 77, otherwise)
  full      N186.COM's standard output on a floppy image with 512, 1,024
            and 2,048 bytes free: the disk holds the native output as far
            as it goes, the status counts the lines on it whole, and
            standard error says the output failed
  long      a command line longer than the tail's 126 characters: with
            CMDLINE (MS-DOS 7, FreeDOS, 4DOS) the whole line converted;
            without it, or with another program's, the cut said and the
            last number, which may be cut short, left out

DOSBox takes every write whole and writes its host file later: a host file
system full at that moment loses the bytes without a word, and the program
seems to have written nothing, with the right status. So the cases' folder
is in memory where the system has one (/dev/shm), away from a build's disk;
and a case with nothing on either stream, which no run of N8086.COM or
N186.COM can give (each writes a report line or the help, or says on
standard error that standard output failed), stops the check, naming the
host, rather than passing for the program's output.
"""
import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
MAX_TAIL = 126  # the characters of a DOS command tail, its leading space included
STACK = 0x2000  # reserved by platform/dos/com.ld


def parse():
    p = argparse.ArgumentParser()
    p.add_argument("--dosbox", required=True)
    p.add_argument("--native", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--cases", required=True)
    p.add_argument("check", choices=["same", "probe", "doubles", "sizes", "lost", "full", "long"])
    return p.parse_args()


def shared_cases(path):
    """The conversion cases every binding's tests share: (input, output, text)."""
    cases = []
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[2]:
                cases.append([fields[0], fields[1], fields[2]])
    return cases


# Command lines of the end-to-end suite that fit a DOS tail, and a few that
# test the splitting of the tail: (tail, the arguments it splits into).
COMMAND_LINES = [
    ("", []),
    ("10", ["10"]),
    ("10 2", ["10", "2"]),
    ("10 2 14.5 2.25", ["10", "2", "14.5", "2.25"]),
    ("16 10 ff", ["16", "10", "ff"]),
    ("16abc 10 A", ["16abc", "10", "A"]),
    ("65546 -65526 9", ["65546", "-65526", "9"]),
    ("10 3 100000.1", ["10", "3", "100000.1"]),
    ("10 10 12345678901234567890 0.99999999999999999999 - -0",
     ["10", "10", "12345678901234567890", "0.99999999999999999999", "-", "-0"]),
    ("10 2 7 FF 3", ["10", "2", "7", "FF", "3"]),
    ("abc 2 5", ["abc", "2", "5"]),
    ("1 10 5 6", ["1", "10", "5", "6"]),
    ("10 0 5", ["10", "0", "5"]),
    ("0x10 2 5", ["0x10", "2", "5"]),
    ("10 2 -h --help", ["10", "2", "-h", "--help"]),
    ("10 2 1.2.3.4", ["10", "2", "1.2.3.4"]),
    ("10 10 " + "9" * 81, ["10", "10", "9" * 81]),
    ("10 10 " + "9" * 82, ["10", "10", "9" * 82]),
    ("36 2 " + "Z" * 81, ["36", "2", "Z" * 81]),
    ("10 2 \"1 2\" 3", ["10", "2", "1 2", "3"]),
    ("10\t2  \t 5", ["10", "2", "5"]),
    ('10 2 a\\"b "c\\\\" d\\\\e', ["10", "2", 'a"b', "c\\", "d\\\\e"]),
    ("10 2 \"\" 4", ["10", "2", "", "4"]),
]


def random_lines(seed, count):
    """Random command lines shorter than MAX_TAIL characters: a tail at that
    end may be a longer line cut, which the check "long" tests."""
    r = random.Random(seed)
    lines = []
    while len(lines) < count:
        ib = r.randint(2, 36) if r.random() > 0.03 else r.choice([0, 1, 37, -5])
        ob = r.randint(2, 36) if r.random() > 0.03 else r.choice([0, 1, 37])
        b = ib if 2 <= ib <= 36 else r.randint(2, 36)
        args = [str(ib), str(ob)]
        for _ in range(r.randint(1, 5)):
            kind = r.random()
            if kind < 0.05:
                args.append(r.choice([".", "-", "+", "..", "1.2.3", "-.", "G", "z!", "-0", "0.0"]))
                continue
            sign = r.choice(["", "", "", "-", "+"])
            ilen = r.choice([0, 1, 2, 5, 10, 16, 20, 30, 40])
            flen = r.choice([0, 0, 1, 3, 8, 16, 30, 50])
            text = sign + "".join(r.choice(DIGITS[:b]) for _ in range(ilen))
            if flen or r.random() < 0.2:
                text += "." + "".join(r.choice(DIGITS[:b]) for _ in range(flen))
            if r.random() < 0.2:
                text = text.lower()
            args.append(text or "0")
        tail = " ".join(args)
        while len(tail) + 1 >= MAX_TAIL and len(args) > 3:
            args.pop()
            tail = " ".join(args)
        if len(tail) + 1 < MAX_TAIL:
            lines.append((tail, args))
    return lines


def native(native_program, name, args):
    got = subprocess.run([name] + args, executable=native_program, capture_output=True)
    return got.stdout, got.stderr, got.returncode


class HostLostBytes(RuntimeError):
    """DOSBox took a case's bytes and its host file system did not keep them."""


def work_folder():
    """A folder for one DOSBox start: in memory where there is room (/dev/shm),
    otherwise the system's temporary folder."""
    memory = "/dev/shm"
    if os.path.isdir(memory) and os.access(memory, os.W_OK) and \
            shutil.disk_usage(memory).free > 64 * 1024 * 1024:
        return tempfile.mkdtemp(prefix="numerant-dos-", dir=memory)
    return tempfile.mkdtemp(prefix="numerant-dos-")


def run_in_dosbox(dosbox, build, cases, environment=None, prepare=None, commands_before=()):
    """cases: (program, tail). Returns [(stdout, stderr, status)], CR LF as LF.
    prepare(work), if given, is called once the folder and its T are made, and
    what it returns, if anything, before the folder is removed.
    commands_before: DOSBox commands run before the cases, with WORK in each
    standing for the folder (mounted as C:)."""
    work = work_folder()
    undo = None
    try:
        os.mkdir(os.path.join(work, "T"))
        if prepare:
            undo = prepare(work)
        for name in os.listdir(build):
            if name.endswith(".COM"):
                shutil.copy(os.path.join(build, name), os.path.join(work, name))
        with open(os.path.join(work, "CASES.TXT"), "wb") as f:
            for program, tail in cases:
                f.write((program + " " + tail + "\r\n").encode("ascii"))
        config = os.path.join(work, "dosbox.conf")
        with open(config, "w") as f:
            f.write("[cpu]\ncore=auto\ncycles=max\n[sdl]\nnosound=true\n[mixer]\nnosound=true\n"
                    "[speaker]\npcspeaker=false\n[dos]\nxms=false\nems=false\numb=false\n")
        commands = ["-c", "mount c " + work, "-c", "c:"]
        for command in commands_before:
            commands += ["-c", command.replace("WORK", work)]
        for variable, value in (environment or {}).items():
            commands += ["-c", "set %s=%s" % (variable, value)]
        commands += ["-c", "RUNNER.COM", "-c", "exit"]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        started = time.time()
        subprocess.run([dosbox, "-conf", config, "-noconsole"] + commands, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=900, check=False)
        took = time.time() - started
        with open(os.path.join(work, "RESULTS.TXT"), "rb") as f:
            data = f.read()
    finally:
        if undo:
            undo()
        shutil.rmtree(work, ignore_errors=True)
    results = []
    at = 0
    while at < len(data):
        end = data.index(b"\r\n", at)
        header = data[at:end].decode("ascii")
        m = re.fullmatch(r"#(\d+|!) (\d+) (\d+)", header)
        if not m:
            raise RuntimeError("RESULTS.TXT: no header at byte %d: %r" % (at, header))
        if m.group(1) == "!":
            raise RuntimeError("RUNNER.COM could not start case %d" % len(results))
        out_length, err_length = int(m.group(2)), int(m.group(3))
        if out_length == 0 and err_length == 0:
            raise HostLostBytes(
                "case %d (%s %s), status %s: nothing on either stream, which the program "
                "cannot give: DOSBox took its writes and its host file system lost them "
                "(is it full?)" % (len(results), cases[len(results)][0], cases[len(results)][1],
                                   m.group(1)))
        at = end + 2
        out = data[at:at + out_length]
        err = data[at + out_length:at + out_length + err_length]
        at += out_length + err_length
        results.append((out.replace(b"\r\n", b"\n"), err.replace(b"\r\n", b"\n"),
                        int(m.group(1))))
    if len(results) != len(cases):
        raise RuntimeError("DOSBox ran %d cases of %d" % (len(results), len(cases)))
    print("DOSBox: %d cases in %.1f s" % (len(cases), took))
    return results


def compare(label, program, lines, results, native_program, show=5):
    """The cases whose bytes or status differ from the native program's."""
    differing = []
    for (tail, args), got in zip(lines, results):
        want = native(native_program, program, args)
        if got != want:
            differing.append((tail, want, got))
    for tail, want, got in differing[:show]:
        print("%s %s %s:\n  native %r\n  DOS    %r" % (label, program, tail, want, got))
    print("%s %s: %d of %d cases differ" % (label, program, len(differing), len(lines)))
    return differing


def all_lines(options, seed):
    lines = [(" ".join(c), c) for c in shared_cases(options.cases)]
    lines += COMMAND_LINES
    lines += random_lines(seed, 2000)
    return lines


def check_same(options):
    failed = False
    for program, seed in (("N8086.COM", 8086), ("N186.COM", 186)):
        lines = all_lines(options, seed)
        results = run_in_dosbox(options.dosbox, options.build, [(program, t) for t, _ in lines])
        failed |= bool(compare("same", program, lines, results, options.native))
    return 1 if failed else 0


def fraction_lines(seed, count):
    """Numbers whose last digits only the extended precision gets right."""
    r = random.Random(seed)
    lines = []
    for _ in range(count):
        ib, ob = r.choice([(10, 3), (3, 10), (10, 7), (7, 36), (36, 10), (10, 2)])
        text = "0." + "".join(r.choice(DIGITS[:ib]) for _ in range(r.randint(12, 24)))
        lines.append(("%d %d %s" % (ib, ob, text), [str(ib), str(ob), text]))
    return lines


def x87_instructions(elf):
    """{function: the x87 instructions in it} of a program's disassembly."""
    # GNU objdump: it decodes the 16-bit code as the processor runs it.
    listing = subprocess.run(["objdump", "-d", "-C", "-M", "i8086", "--no-show-raw-insn", elf],
                             capture_output=True, text=True, check=True).stdout
    found = {}
    function = None
    for line in listing.splitlines():
        m = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if m:
            function = m.group(1)
            continue
        fields = line.split("\t")
        if function and len(fields) >= 2 and re.fullmatch(r"f[a-z0-9]+", fields[1].split(" ")[0]):
            found.setdefault(function, set()).add(fields[1].split(" ")[0])
    return found


def check_probe(options):
    lines = fraction_lines(87, 200)
    failed = False
    # No x87 instruction on the software path: the coprocessor's arithmetic
    # and the start-up's probe hold them all, and the probe some (a scan
    # that found none would prove nothing).
    probe = "numerant::platform::dos::choose_coprocessor()"
    for program in ("N8086_COM.elf", "N186_COM.elf"):
        found = x87_instructions(os.path.join(options.build, program))
        elsewhere = {f: i for f, i in found.items()
                     if "CoprocessorExtended" not in f and f != probe}
        print("%s: x87 instructions in %d functions, %d of them not the coprocessor's or the "
              "probe" % (program, len(found), len(elsewhere)))
        for function, instructions in list(elsewhere.items())[:5]:
            print("  %s: %s" % (function, " ".join(sorted(instructions))))
        if elsewhere or "fninit" not in found.get(probe, set()):
            failed = True
    # The software path forced: the same bytes, from both the real program
    # and the canary.
    for program in ("N8086.COM", "CANARY.COM"):
        results = run_in_dosbox(options.dosbox, options.build, [(program, t) for t, _ in lines],
                                {"NO87": "1"})
        failed |= bool(compare("NO87", program, lines, results, options.native))
    # DOSBox's coprocessor, trusted by the canary alone: its digits must go
    # wrong, and the real program's must not.
    results = run_in_dosbox(options.dosbox, options.build, [("N8086.COM", t) for t, _ in lines])
    failed |= bool(compare("refused", "N8086.COM", lines, results, options.native))
    results = run_in_dosbox(options.dosbox, options.build, [("CANARY.COM", t) for t, _ in lines])
    if not compare("trusted", "CANARY.COM", lines, results, options.native, show=1):
        print("the canary that trusts DOSBox's coprocessor gave the exact digits: the "
              "exactness test sees nothing")
        failed = True
    return 1 if failed else 0


def check_doubles(options):
    """N287.COM on DOSBox's coprocessor against numerant-doubles, the program
    on a coprocessor of doubles, on every case; and, to show the two
    arithmetics apart, against the x87's digits on numbers whose last
    digits need the extended precision."""
    doubles = os.path.join(os.path.dirname(options.native), "numerant-doubles")
    lines = all_lines(options, 287)
    inexact = fraction_lines(287, 100)
    results = run_in_dosbox(options.dosbox, options.build,
                            [("N287.COM", t) for t, _ in lines + inexact])
    failed = bool(compare("doubles", "N287.COM", lines + inexact, results, doubles))
    differing = compare("x87", "N287.COM", inexact, results[len(lines):], options.native, show=1)
    if len(differing) < len(inexact) // 4:
        print("N287.COM on DOSBox's coprocessor gives the x87's digits too often: is its "
              "arithmetic the coprocessor's?")
        failed = True
    return 1 if failed else 0


def check_sizes(options):
    """The file, and the end of its data once loaded (the linker's __bss_end),
    below the stack at the top of the segment; and its size as README.TXT
    gives it."""
    with open(os.path.join(options.build, "README.TXT"), encoding="ascii") as f:
        readme = f.read()
    failed = False
    for program in ("N8086.COM", "N186.COM", "N287.COM"):
        size = os.path.getsize(os.path.join(options.build, program))
        elf = os.path.join(options.build, program.replace(".", "_") + ".elf")
        symbols = subprocess.run(["llvm-nm-14", elf], capture_output=True, text=True,
                                 check=True).stdout
        end = int(re.search(r"^([0-9a-f]+) \S __bss_end$", symbols, re.M).group(1), 16)
        print("%s: %d bytes, its data ending at %04Xh, the stack from %04Xh" %
              (program, size, end, 0x10000 - STACK))
        if end > 0x10000 - STACK or 0x100 + size > end:
            failed = True
        # The zip's README.TXT gives each program's size: it must be this.
        stated = re.search(r"^%s +numerant-\d+, ([\d,]+) bytes" % re.escape(program), readme, re.M)
        if not stated or int(stated.group(1).replace(",", "")) != size:
            print("%s: README.TXT says %s" % (program, stated.group(1) if stated else "no size"))
            failed = True
    return 1 if failed else 0


def check_lost(options):
    """A full file system where the cases' files go: the loss is named."""
    if os.geteuid() != 0:
        print("lost: not root, so no file system can be mounted for it: skipped")
        return 77

    def full_file_system(work):
        folder = os.path.join(work, "T")
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", folder],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            raise OSError("mount: " + mounted.stderr.strip())
        with open(os.path.join(folder, "FILL"), "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * 512)
            except OSError:
                pass
        return lambda: subprocess.run(["umount", folder], check=False)

    try:
        run_in_dosbox(options.dosbox, options.build, [("N186.COM", "10 2 14.5 2.25")],
                      prepare=full_file_system)
    except HostLostBytes as lost:
        print("lost: reported as it should be: %s" % lost)
        return 0
    except OSError as error:
        print("lost: no file system could be mounted for it (%s): skipped" % error)
        return 77
    print("lost: the bytes the host did not keep were not reported")
    return 1


def floppy_image(free_clusters):
    """A 1.44 MB FAT12 floppy image whose free space is free_clusters
    clusters of 512 bytes: every other cluster is marked bad, so DOS can put
    a file's bytes nowhere else."""
    sectors, fat_sectors, root_entries = 2880, 9, 224
    data_start = 1 + 2 * fat_sectors + root_entries * 32 // 512
    clusters = sectors - data_start
    boot = bytearray(512)
    boot[0:3] = b"\xeb\x3c\x90"
    boot[3:11] = b"NUMERANT"
    struct.pack_into("<HBHBHHBHHHII", boot, 11, 512, 1, 1, 2, root_entries, sectors, 0xF0,
                     fat_sectors, 18, 2, 0, 0)
    boot[36:39] = b"\x00\x00\x29"
    boot[43:54] = b"FULL       "
    boot[54:62] = b"FAT12   "
    boot[510:512] = b"\x55\xaa"
    entries = [0xFF0, 0xFFF] + [0 if c < free_clusters else 0xFF7 for c in range(clusters)]
    if len(entries) % 2:
        entries.append(0)
    fat = bytearray(fat_sectors * 512)
    for pair in range(len(entries) // 2):
        a, b = entries[2 * pair], entries[2 * pair + 1]
        fat[3 * pair:3 * pair + 3] = bytes([a & 0xFF, (a >> 8) | (b & 0xF) << 4, b >> 4])
    image = bytearray(sectors * 512)
    image[0:512] = boot
    for copy in range(2):
        image[512 * (1 + copy * fat_sectors):512 * (1 + (copy + 1) * fat_sectors)] = fat
    return bytes(image)


def check_full_disk(options):
    """Standard output on a floppy disk that fills mid-run: the status is
    the count of the lines on the disk whole, and what is there is the
    native program's output as far as it goes."""
    numbers = ["." + str(n) for n in range(1, 10)] * 5
    tail = "10 3 " + " ".join(numbers)
    tail = tail[:tail.rfind(" ", 0, 127)]
    native_out = native(options.native, "numerant-186", tail.split())[0].replace(b"\n", b"\r\n")
    failed = 0
    for free in (512, 1024, 2048):
        def image(work, free=free):
            with open(os.path.join(work, "FLOPPY.IMG"), "wb") as f:
                f.write(floppy_image(free // 512))
        [(out, err, status)] = run_in_dosbox(
            options.dosbox, options.build, [("N186.COM>A:\\OUT.TMP", tail)], prepare=image,
            commands_before=["imgmount a WORK/FLOPPY.IMG -t floppy"])
        on_disk = out.replace(b"\n", b"\r\n")
        whole = on_disk.count(b"\r\n")
        problems = []
        if len(on_disk) != free:
            problems.append("%d bytes on the disk, not %d" % (len(on_disk), free))
        if not native_out.startswith(on_disk):
            problems.append("its bytes are not the native program's")
        if status != whole:
            problems.append("status %d for %d whole lines" % (status, whole))
        if not err.endswith(b"Standard output could not be written: no further numbers converted.\n"):
            problems.append("standard error: %r" % err[-120:])
        print("full disk, %d bytes free: %d whole lines, status %d%s" % (
            free, whole, status, (": " + "; ".join(problems)) if problems else ""))
        failed += bool(problems)
    return 1 if failed else 0


def check_long_lines(options):
    """A command line past the tail's 126 characters: with CMDLINE, the
    whole line converted, as the native program converts it; without it,
    or with another program's, the cut said and its last number left out
    (the tail's end may be a number cut short)."""
    rng = random.Random(126)
    numbers = [str(rng.randrange(10 ** rng.randrange(1, 12))) for _ in range(40)]
    arguments = ["10", "2"] + numbers
    line = " ".join(arguments)
    tail = " " + line[:125]  # what RUNNER.COM passes: a space and 125 characters
    seen = tail[1:].split()
    whole = native(options.native, "N186.COM", arguments)
    kept = native(options.native, "N186.COM", seen[:-1])
    cut = (kept[0], b"The command line is cut at 126 characters: its last number, %s, is not "
           b"converted.\n" % seen[-1].encode() + kept[1], kept[2])
    failed = 0
    for label, environment, expected in (
            ("CMDLINE of the line", {"CMDLINE": "N186.COM " + line}, whole),
            ("no CMDLINE", {}, cut),
            ("CMDLINE of another line", {"CMDLINE": "N186.COM 10 3 " + line[5:]}, cut)):
        [got] = run_in_dosbox(options.dosbox, options.build, [("N186.COM", line)],
                              environment=environment)
        same = got == expected
        print("%d-character line, %s: %s" % (len(line), label, "as expected" if same else
                                               "differs: %r, expected %r" % (got, expected)))
        failed += not same
    return 1 if failed else 0


def main():
    options = parse()
    checks = {"same": check_same, "probe": check_probe, "doubles": check_doubles,
              "sizes": check_sizes, "lost": check_lost, "full": check_full_disk,
              "long": check_long_lines}
    return checks[options.check](options)


if __name__ == "__main__":
    sys.exit(main())
