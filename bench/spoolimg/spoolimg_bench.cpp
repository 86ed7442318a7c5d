// The spooler's image coders against the bare libraries with the same settings: the JPEG path
// (destination manager, 4096-byte blocks, read-back) against libjpeg-turbo into memory, and the MMR
// coder of the compression library against libtiff's group 4 encoder (with their ratio in one run).
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "platform/addons/qvcmp/qvcmp.h"
#include "test_images.h"
#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/compress/image_temp_file.h"

namespace {

constexpr int kWidth = 1200, kHeight = 800;           // a photo-sized colour image
constexpr int kPageWidth = 4960, kPageHeight = 7016;  // an A4 page at 600 dpi

// Keeps the coded stream in memory so that only the coders are timed.
class MemoryTempFile final : public ImageTempFile {
 public:
  bool EnsureOpen() override { return true; }
  bool IsOpen() const override { return true; }
  bool WriteAt(DWORD offset, const BYTE* data, DWORD size) override {
    if (bytes_.size() < offset + size) bytes_.resize(offset + size);
    std::memcpy(bytes_.data() + offset, data, size);
    return true;
  }
  bool ReadAt(DWORD offset, BYTE* data, DWORD size) override {
    if (bytes_.size() < offset + size) return false;
    std::memcpy(data, bytes_.data() + offset, size);
    return true;
  }
  void CloseAndDelete() override { bytes_.clear(); }

 private:
  std::vector<BYTE> bytes_;
};

void SpoolerJpeg(benchmark::State& state) {
  const std::vector<uint8_t> raw = SmoothPixels(kWidth, kHeight, 3);
  MemoryTempFile file;
  std::vector<uint8_t> data;
  for (auto _ : state) {
    data = raw;
    ImageCompRequest r = RequestFor(kWidth, kHeight, 24, kColorModelRgb, kCompMethodJpeg);
    r.tempFile = &file;
    if (_ImageComp_CompressByJPEG(r, data.data()) != kCompReplaced) state.SkipWithError("not coded");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(SpoolerJpeg)->Unit(benchmark::kMillisecond);

void BareLibjpeg(benchmark::State& state) {
  std::vector<uint8_t> raw = SmoothPixels(kWidth, kHeight, 3);
  std::vector<uint8_t> copy;
  for (auto _ : state) {
    copy = raw;  // the same copy the spooler's path makes
    jpeg_compress_struct cinfo = {};
    jpeg_error_mgr errors = {};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.optimize_coding = TRUE;
    jpeg_set_quality(&cinfo, 83, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < kHeight; ++y) {
      JSAMPROW row = copy.data() + static_cast<size_t>(y) * kWidth * 3;
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(size);
    free(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(BareLibjpeg)->Unit(benchmark::kMillisecond);

// One MMR coding of the page by the compression library, output fetched.
LONG QvcmpCode(QvcmpHandle handle, const std::vector<uint8_t>& page, std::vector<uint8_t>& out) {
  LONG size = 0;
  qvcmp_InitBitmap(handle, kQvcmpKindMmr, kPageWidth, kPageHeight, (kPageWidth + 7) / 8);
  qvcmp_CompressBitmap(handle, page.data(), kPageHeight, &size);
  qvcmp_GetBitmap(handle, out.data());
  qvcmp_FinishBitmap(handle);
  return size;
}

// One group 4 TIFF of the page written by libtiff.
void LibtiffCode(const char* path, std::vector<uint8_t>& page) {
  TIFF* tif = TIFFOpen(path, "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(kPageWidth));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(kPageHeight));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(kPageHeight));
  TIFFWriteEncodedStrip(tif, 0, page.data(), static_cast<tmsize_t>(page.size()));
  TIFFClose(tif);
}

// A scratch file name for libtiff, removed at the end of the run.
class ScratchPath {
 public:
  ScratchPath() {
    const int fd = mkstemp(path_);
    if (fd >= 0) close(fd);
  }
  ~ScratchPath() { unlink(path_); }
  const char* c_str() const { return path_; }

 private:
  char path_[32] = "/tmp/spoolimg_g4_XXXXXX";
};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The counter libtiff_ratio is the library's time / libtiff's time for the same page: the least
// thread CPU time of five turns each, taken in turn so that both see the same machine.
void QvcmpMmr(benchmark::State& state) {
  std::vector<uint8_t> page = BiLevelPage(kPageWidth, kPageHeight, 1);
  QvcmpHandle handle = qvcmp_LoadCompress();
  std::vector<uint8_t> out(page.size());
  for (auto _ : state) benchmark::DoNotOptimize(QvcmpCode(handle, page, out));
  TIFFSetWarningHandler(nullptr);
  const ScratchPath path;
  double qvcmp = 1e30, libtiff = 1e30;
  for (int i = 0; i < 5; ++i) {
    double start = ThreadSeconds();
    QvcmpCode(handle, page, out);
    qvcmp = std::min(qvcmp, ThreadSeconds() - start);
    start = ThreadSeconds();
    LibtiffCode(path.c_str(), page);
    libtiff = std::min(libtiff, ThreadSeconds() - start);
  }
  qvcmp_FreeCompress(handle);
  state.counters["libtiff_ratio"] = qvcmp / libtiff;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(QvcmpMmr)->Unit(benchmark::kMillisecond);

void LibtiffG4(benchmark::State& state) {
  std::vector<uint8_t> page = BiLevelPage(kPageWidth, kPageHeight, 1);
  TIFFSetWarningHandler(nullptr);
  const ScratchPath path;
  for (auto _ : state) LibtiffCode(path.c_str(), page);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(LibtiffG4)->Unit(benchmark::kMillisecond);

}  // namespace
