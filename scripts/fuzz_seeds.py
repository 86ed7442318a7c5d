#!/usr/bin/env python3
"""Makes the fuzz targets' seeds that come from the build: the sample models as {u32 main size, main,
linked} pairs, KVT streams of every job in data/jobs and of a job that sends coded JPEG and PNG
images, the registry file each job leaves, fresh devmodes and each job's devmode as kvtdm writes it
with the job's settings (and from those the document-property and favourite files the driver writes),
the resource modules, ICC profiles made by lcms2, a few runs of kvtdma calls, and a few escapes of each code with the sizes they take.
The jobs are printed JOBS at a time (default 2). Usage: fuzz_seeds.py BIN_DIR SOURCE_DIR CORPUS_ROOT [JOBS]"""
import concurrent.futures
import ctypes
import glob
import os
import shlex
import struct
import subprocess
import sys
import tempfile
import zlib

bin_dir, source_dir, corpus = sys.argv[1:4]
jobs = int(sys.argv[4]) if len(sys.argv) > 4 else 2


def seed(target, name, data):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


# Device-description pairs, one seed for each part of the walk: {u8 part, u16 first record, u32 main
# size, main, linked}.
DDD_PARTS = 27
for main, linked in (("MFC4500.DDD", "MFC4500L.DDD"), ("PM2200.DDD", None), ("PJ3000.DDD", None)):
    main_bytes = read(os.path.join(bin_dir, main))
    linked_bytes = read(os.path.join(bin_dir, linked)) if linked else b""
    for part in range(DDD_PARTS):
        seed("ddd_file_fuzzer", "%s.%02d" % (main, part),
             struct.pack("<BHI", part, 1, len(main_bytes)) + main_bytes + linked_bytes)

# Coded images as an application sends them: a JPEG, a colour PNG and a palette PNG of a small picture.
WIDTH, HEIGHT = 24, 16


def png(colour_type, rows, palette=b""):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, colour_type, 0, 0, 0)
    body = zlib.compress(b"".join(b"\0" + row for row in rows))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + (chunk(b"PLTE", palette) if palette else b"") +
            chunk(b"IDAT", body) + chunk(b"IEND", b""))


def pixel(x, y):
    return bytes((x * 10, y * 15, 240 - x * 10))


def coded_images(folder):
    rgb = [b"".join(pixel(x, y) for x in range(WIDTH)) for y in range(HEIGHT)]
    indexes = [bytes((x // 3 + y * 3) % 20 for x in range(WIDTH)) for y in range(HEIGHT)]
    palette = b"".join(bytes((i * 12, 250 - i * 11, (i * 77) % 256)) for i in range(20))
    files = {"picture.png": png(2, rgb), "palette.png": png(3, indexes, palette)}
    ppm = b"P6 %d %d 255\n" % (WIDTH, HEIGHT) + b"".join(rgb)
    files["picture.jpg"] = subprocess.run(["cjpeg", "-quality", "90"], input=ppm, check=True,
                                          stdout=subprocess.PIPE).stdout
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    script = os.path.join(folder, "coded_images.job")
    with open(script, "w") as f:
        f.write('document "Coded"\nset 0x010E 2\npage\n')
        for y, name, pieces in ((400, "picture.jpg", 3), (1400, "picture.png", 1), (2400, "palette.png", 2)):
            f.write('  coded_image 300 %d %d "%s"\n' % (y, pieces, os.path.join(folder, name)))
    return script


def prior_job(job):
    """The job a script's "# after: JOB" line names (printed first, in the same sandbox), or None."""
    with open(job) as f:
        for line in f:
            if line.startswith("# after: "):
                return os.path.join(os.path.dirname(job), line[len("# after: "):].strip())
    return None


def print_stream(job):
    """The KVT stream of one job script, printed in a sandbox of its own; the sandbox's registry file too."""
    with tempfile.TemporaryDirectory() as root:
        stream = os.path.join(root, "job.kvt")
        env = dict(os.environ, KVT_ROOT=root)
        prior = prior_job(job)
        if prior:
            subprocess.run([os.path.join(bin_dir, "kvtprint"), prior, os.path.join(root, "prior.kvt"), "--device",
                            os.path.join(root, "prior.prn")], env=env, check=True, stdout=subprocess.DEVNULL)
        subprocess.run([os.path.join(bin_dir, "kvtprint"), job, stream], env=env, check=True, stdout=subprocess.DEVNULL)
        return read(stream), read(os.path.join(root, "registry.dat"))


with tempfile.TemporaryDirectory() as images:
    scripts = sorted(glob.glob(os.path.join(source_dir, "data/jobs/*.job"))) + [coded_images(images)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        printed = list(pool.map(print_stream, scripts))
for job, (stream, registry) in zip(scripts, printed):
    seed("kvt_stream_fuzzer", os.path.basename(job)[:-len(".job")] + ".kvt", stream)
    seed("registry_file_fuzzer", os.path.basename(job)[:-len(".job")] + ".dat", registry)

with tempfile.TemporaryDirectory() as root:
    # Devmodes in both forms.
    for name, extra in (("long.dm", []), ("short.dm", ["--short"])):
        path = os.path.join(root, name)
        subprocess.run([os.path.join(bin_dir, "kvtdm"), "new", path] + extra, check=True)
        for conversion in range(4):  # the devmode fuzzer's first byte chooses the conversion
            seed("devmode_fuzzer", "%s.%d" % (name, conversion), bytes((conversion,)) + read(path))
        seed("make_environment_fuzzer", name, read(path))
    # A fresh devmode cut to 436 bytes whose header gives 216 bytes of driver data.
    short = bytearray(read(os.path.join(root, "short.dm"))[:436])
    struct.pack_into("<H", short, 70, 216)
    seed("make_environment_fuzzer", "short_driver_extra.dm", bytes(short))


def job_devmode(job, folder):
    """The devmode of a sample job as kvtdm writes it: the model's default with each of the job's
    devmode settings (kvtdm refuses the printer-data ones, which a devmode file does not hold)."""
    with open(job, encoding="utf-8") as f:
        lines = f.read().splitlines()
    model = ["--model", "MFC4500.DDD"]
    settings = []
    for line in lines:
        words = shlex.split(line, comments=True, posix=True)
        if len(words) == 3 and words[0] == "printer":
            model = ["--model", words[2]]
        elif len(words) == 3 and words[0] == "set":
            settings.append(words[1:])
    path = os.path.join(folder, os.path.basename(job)[:-len(".job")] + ".dm")
    env = dict(os.environ, KVT_ROOT=folder)
    subprocess.run([os.path.join(bin_dir, "kvtdm"), "new", path] + model, env=env, check=True)
    for item, value in settings:
        subprocess.run([os.path.join(bin_dir, "kvtdm"), "set", path, item, value] + model, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


with tempfile.TemporaryDirectory() as root:
    devmodes = [job_devmode(job, root) for job in sorted(glob.glob(os.path.join(source_dir, "data/jobs/*.job")))]
    for path in devmodes:
        name = os.path.basename(path)
        for conversion in range(4):
            seed("devmode_fuzzer", "%s.%d" % (name, conversion), bytes((conversion,)) + read(path))
        seed("make_environment_fuzzer", name, read(path))
    subprocess.run([os.path.join(bin_dir, "sample_job_seeds"), corpus] + devmodes, check=True,
                   stdout=subprocess.DEVNULL)

# Resource modules.
for module in ("kvtres.vrm", "kvtrender_driver_file.vrm"):
    seed("pe_resource_fuzzer", module, read(os.path.join(bin_dir, module)))

# ICC profiles: sRGB (matrix and curves), an XYZ and a Lab profile.
lcms = ctypes.CDLL("liblcms2.so.2")
lcms.cmsCreate_sRGBProfile.restype = ctypes.c_void_p
lcms.cmsCreateXYZProfile.restype = ctypes.c_void_p
lcms.cmsCreateLab4Profile.restype = ctypes.c_void_p
lcms.cmsSaveProfileToFile.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
lcms.cmsCloseProfile.argtypes = [ctypes.c_void_p]


class XyY(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("Y", ctypes.c_double)]


def tabulated_rgb():
    """A version-2 RGB monitor profile with 256-entry curveType curves, as older profiles have."""
    lcms.cmsBuildTabulatedToneCurve16.restype = ctypes.c_void_p
    lcms.cmsBuildTabulatedToneCurve16.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.POINTER(ctypes.c_uint16)]
    lcms.cmsCreateRGBProfile.restype = ctypes.c_void_p
    lcms.cmsCreateRGBProfile.argtypes = [ctypes.POINTER(XyY), ctypes.POINTER(XyY * 3), ctypes.POINTER(ctypes.c_void_p * 3)]
    lcms.cmsSetProfileVersion.argtypes = [ctypes.c_void_p, ctypes.c_double]
    table = (ctypes.c_uint16 * 256)(*[int(65535 * (i / 255) ** 2.2) for i in range(256)])
    curve = lcms.cmsBuildTabulatedToneCurve16(None, 256, table)
    white = XyY(0.3127, 0.3290, 1.0)
    primaries = (XyY * 3)(XyY(0.64, 0.33, 1.0), XyY(0.30, 0.60, 1.0), XyY(0.15, 0.06, 1.0))
    profile = lcms.cmsCreateRGBProfile(ctypes.byref(white), ctypes.byref(primaries),
                                       ctypes.byref((ctypes.c_void_p * 3)(curve, curve, curve)))
    lcms.cmsSetProfileVersion(profile, 2.1)
    return profile


with tempfile.TemporaryDirectory() as folder:
    for name, make in (("srgb.icc", lcms.cmsCreate_sRGBProfile), ("xyz.icc", lcms.cmsCreateXYZProfile),
                       ("lab.icc", lambda: lcms.cmsCreateLab4Profile(None)), ("tabulated.icc", tabulated_rgb)):
        path = os.path.join(folder, name)
        profile = make()
        lcms.cmsSaveProfileToFile(profile, path.encode())
        lcms.cmsCloseProfile(profile)
        seed("icc_profile_fuzzer", name, read(path))

# Calls of kvtdma's exports: bytes of a fixed pseudo-random sequence, which the target reads as the
# caller's lists and a run of calls.
state = 2463534242
for n, size in enumerate((64, 256, 700, 1500, 3000)):
    data = bytearray()
    for _ in range(size):
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        data.append(state & 0xFF)
    seed("dma_api_fuzzer", "calls%d" % n, bytes(data))

# Escapes: {u8 code choice, u16 input size, u16 output size, input}, one run per code with the sizes
# the escape takes (the choice indexes the fuzzer's code list).
sizes = {0: (4, 0), 1: (4, 4), 2: (0, 4), 3: (0, 0), 4: (0, 5348), 5: (4, 4), 6: (8, 0), 7: (5348, 0),
         9: (0, 0), 10: (4, 4), 11: (0, 4), 12: (0, 4), 13: (4460, 0), 16: (2, 0), 17: (8, 0), 20: (0, 12),
         21: (12, 0), 22: (0, 4), 23: (4, 0), 26: (2, 0), 30: (4, 4)}
for choice, (in_size, out_size) in sizes.items():
    body = bytes((i * 7) & 0xFF for i in range(in_size))
    seed("render_escape_fuzzer", "escape%02d" % choice, struct.pack("<BHH", choice, in_size, out_size) + body)
