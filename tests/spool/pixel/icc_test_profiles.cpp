/*
 * Builds ICC profiles in memory and predicts the numbers stored in them. Matrix profiles come
 * straight from primaries and one tone curve; table profiles send each grid node through an lcms2
 * transform in SampleGrid and store what Encode returns. ScannerGridValue repeats that path for
 * one node without reading a profile, so a change to the transform or its intent must be made
 * there and in TableScanner alike. Profile handles close themselves, but curves, pipelines and
 * transforms are freed by hand.
 */
#include "icc_test_profiles.h"

#include <algorithm>
#include <cmath>

namespace icctest {

namespace {

const cmsCIExyY kD65 = {0.3127, 0.3290, 1.0};
const cmsCIExyYTRIPLE kAdobePrimaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};

// The caller owns the returned curve and must free it.
cmsToneCurve* MakeCurve(Curve c) {
  switch (c) {
    case Curve::kGamma22: return cmsBuildGamma(nullptr, 2.2);
    case Curve::kIdentity: return cmsBuildGamma(nullptr, 1.0);
    case Curve::kTabulated: {
      std::vector<uint16_t> t(1024);
      // Gamma 1.8 sampled at 1024 points, with i / 1023 so that the last entry is exactly 65535.
      for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint16_t>(std::lround(65535.0 * std::pow(i / 1023.0, 1.8)));
      return cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(t.size()), t.data());
    }
  }
  return nullptr;
}

// Adobe RGB (gamma 2.2) to Lab or XYZ, relative to D50.
struct Sampler {
  cmsHTRANSFORM toPcs;
  bool labPcs;
  bool eightBits;
};

Profile AdobeRgb() {
  cmsToneCurve* g = cmsBuildGamma(nullptr, 2.2);
  cmsToneCurve* curves[3] = {g, g, g};
  Profile p(cmsCreateRGBProfile(&kD65, &kAdobePrimaries, curves));
  // One curve serves all three channels, so it is freed once; the profile keeps its own copy.
  cmsFreeToneCurve(g);
  return p;
}

// The 16-bit table value for one PCS colour: v2 Lab encoding for lut16, its 8-bit form for lut8,
// XYZ as 1.15 fixed point.
void Encode(const double pcs[3], bool labPcs, bool eightBits, uint16_t out[3]) {
  if (labPcs && eightBits) {
    const double v[3] = {pcs[0] * 255.0 / 100.0, pcs[1] + 128.0, pcs[2] + 128.0};
    // Multiplying by 257 repeats the byte in both halves of the word, so 255 becomes 65535 and
    // narrowing to 8 bits loses nothing.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint16_t>(std::lround(std::clamp(v[i], 0.0, 255.0)) * 257);
  } else if (labPcs) {
    // L 100 maps to 65280 rather than 65535, and a or b of 0 maps to 32768.
    const double v[3] = {pcs[0] * 652.80, (pcs[1] + 128.0) * 256.0, (pcs[2] + 128.0) * 256.0};
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint16_t>(std::lround(std::clamp(v[i], 0.0, 65535.0)));
  } else {
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint16_t>(std::lround(std::clamp(pcs[i] * 32768.0, 0.0, 65535.0)));
  }
}

int SampleGrid(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const auto* s = static_cast<const Sampler*>(cargo);
  const double rgb[3] = {in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0};
  double pcs[3];
  cmsDoTransform(s->toPcs, rgb, pcs, 1);
  Encode(pcs, s->labPcs, s->eightBits, out);
  // Zero would make lcms2 stop sampling.
  return 1;
}

}  // namespace

Profile MatrixMonitor(Curve curve, bool version4) {
  cmsToneCurve* c = MakeCurve(curve);
  cmsToneCurve* curves[3] = {c, c, c};
  Profile p(cmsCreateRGBProfile(&kD65, &kAdobePrimaries, curves));
  cmsFreeToneCurve(c);
  cmsSetProfileVersion(p.h, version4 ? 4.3 : 2.1);
  return p;
}

Profile TableScanner(Lut lut, bool labPcs, int gridPoints) {
  Profile p(cmsCreateProfilePlaceholder(nullptr));
  cmsSetProfileVersion(p.h, 2.1);
  cmsSetDeviceClass(p.h, cmsSigInputClass);
  cmsSetColorSpace(p.h, cmsSigRgbData);
  cmsSetPCS(p.h, labPcs ? cmsSigLabData : cmsSigXYZData);
  cmsWriteTag(p.h, cmsSigMediaWhitePointTag, cmsD50_XYZ());

  const Profile adobe = AdobeRgb();
  Profile pcsProfile(labPcs ? cmsCreateLab4Profile(nullptr) : cmsCreateXYZProfile());
  // Double formats keep the colour unrounded until Encode, which therefore does the only
  // quantizing to table values.
  Sampler s{cmsCreateTransform(adobe.h, TYPE_RGB_DBL, pcsProfile.h, labPcs ? TYPE_Lab_DBL : TYPE_XYZ_DBL,
                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE),
            labPcs, lut == Lut::kLut8};
  cmsPipeline* pipe = cmsPipelineAlloc(nullptr, 3, 3);
  // Identity input and output curves: the grid holds the whole conversion.
  cmsToneCurve* identity = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* ins[3] = {identity, identity, identity};
  // The null table leaves the nodes to be filled by the sampling call below, which needs s.toPcs
  // alive.
  cmsStage* clut = cmsStageAllocCLut16bit(nullptr, static_cast<cmsUInt32Number>(gridPoints), 3, 3, nullptr);
  cmsStageSampleCLut16bit(clut, SampleGrid, &s, 0);
  // The pipeline takes ownership of inserted stages, while each curve stage copies its curves;
  // that is why identity can be used twice and freed once.
  cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, ins));
  cmsPipelineInsertStage(pipe, cmsAT_END, clut);
  cmsPipelineInsertStage(pipe, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, ins));
  if (lut == Lut::kLut8) cmsPipelineSetSaveAs8bitsFlag(pipe, TRUE);
  cmsWriteTag(p.h, cmsSigAToB0Tag, pipe);
  cmsPipelineFree(pipe);
  cmsFreeToneCurve(identity);
  cmsDeleteTransform(s.toPcs);
  return p;
}

void ScannerGridValue(bool labPcs, Lut lut, int gridPoints, int r, int g, int b, uint16_t out[3]) {
  const Profile adobe = AdobeRgb();
  Profile pcsProfile(labPcs ? cmsCreateLab4Profile(nullptr) : cmsCreateXYZProfile());
  cmsHTRANSFORM t = cmsCreateTransform(adobe.h, TYPE_RGB_DBL, pcsProfile.h, labPcs ? TYPE_Lab_DBL : TYPE_XYZ_DBL,
                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
  // Matches how lcms2 rounds node positions to 16 bits: with 17 points, node 8 lies at 32767.5 and
  // becomes 32768. gridPoints must be at least 2, or the division is by zero.
  auto axis = [&](int i) { return std::floor(i * 65535.0 / (gridPoints - 1) + 0.5) / 65535.0; };
  const double rgb[3] = {axis(r), axis(g), axis(b)};
  double pcs[3];
  cmsDoTransform(t, rgb, pcs, 1);
  cmsDeleteTransform(t);
  Encode(pcs, labPcs, lut == Lut::kLut8, out);
}

std::vector<uint8_t> Bytes(cmsHPROFILE h) {
  cmsUInt32Number size = 0;
  // A null buffer makes lcms2 report only the size needed; the second call fills the vector.
  cmsSaveProfileToMem(h, nullptr, &size);
  std::vector<uint8_t> out(size);
  cmsSaveProfileToMem(h, out.data(), &size);
  return out;
}

}  // namespace icctest
