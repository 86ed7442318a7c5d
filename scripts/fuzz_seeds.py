#!/usr/bin/env python3
"""Makes the fuzz targets' seeds that come from the build: the sample models as {u32 main size, main,
linked} pairs, KVT streams of the sample jobs, fresh devmodes, the resource modules, ICC profiles made
by lcms2, the registry file a sandbox printer leaves, and a few escapes of each code with the sizes
they take. Usage: fuzz_seeds.py BIN_DIR SOURCE_DIR CORPUS_ROOT"""
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import tempfile

bin_dir, source_dir, corpus = sys.argv[1:4]


def seed(target, name, data):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


# Device-description pairs.
for main, linked in (("MFC4500.DDD", "MFC4500L.DDD"), ("PM2200.DDD", None), ("PJ3000.DDD", None)):
    main_bytes = read(os.path.join(bin_dir, main))
    linked_bytes = read(os.path.join(bin_dir, linked)) if linked else b""
    seed("ddd_file_fuzzer", main, struct.pack("<I", len(main_bytes)) + main_bytes + linked_bytes)

# KVT streams of the smaller sample jobs, and the registry file the sandbox printer leaves.
with tempfile.TemporaryDirectory() as root:
    env = dict(os.environ, KVT_ROOT=root)
    for job in ("text_fonts", "custom_paper", "banner_sheet", "nup4_duplex"):
        stream = os.path.join(root, job + ".kvt")
        subprocess.run([os.path.join(bin_dir, "kvtprint"), os.path.join(source_dir, "data/jobs", job + ".job"), stream],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        seed("kvt_stream_fuzzer", job + ".kvt", read(stream))
    seed("registry_file_fuzzer", "registry.dat", read(os.path.join(root, "registry.dat")))
    # Devmodes in both forms.
    for name, extra in (("long.dm", []), ("short.dm", ["--short"])):
        path = os.path.join(root, name)
        subprocess.run([os.path.join(bin_dir, "kvtdm"), "new", path] + extra, check=True)
        seed("devmode_fuzzer", name, read(path))
        seed("make_environment_fuzzer", name, read(path))
    # A fresh devmode cut to 436 bytes whose header gives 216 bytes of driver data.
    short = bytearray(read(os.path.join(root, "short.dm"))[:436])
    struct.pack_into("<H", short, 70, 216)
    seed("make_environment_fuzzer", "short_driver_extra.dm", bytes(short))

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

# Escapes: {u8 code choice, u16 input size, u16 output size, input}, one run per code with the sizes
# the escape takes (the choice indexes the fuzzer's code list).
sizes = {0: (4, 0), 1: (4, 4), 2: (0, 4), 3: (0, 0), 4: (0, 5348), 5: (4, 4), 6: (8, 0), 7: (5348, 0),
         9: (0, 0), 10: (4, 4), 11: (0, 4), 12: (0, 4), 13: (4460, 0), 16: (2, 0), 17: (8, 0), 20: (0, 12),
         21: (12, 0), 22: (0, 4), 23: (4, 0), 26: (2, 0), 30: (4, 4)}
for choice, (in_size, out_size) in sizes.items():
    body = bytes((i * 7) & 0xFF for i in range(in_size))
    seed("render_escape_fuzzer", "escape%02d" % choice, struct.pack("<BHH", choice, in_size, out_size) + body)
