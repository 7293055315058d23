// Our sinf, cosf and atan2f (engine/base/float_maths.cpp): the bits the desktop build has
// always computed, which the web page must compute too. Each row is an input whose result
// is not the correctly rounded one (what another C library, or a compiler folding a constant,
// would give), one or more for each path through the functions.

#include <box2d/b2_math.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Read at run time: the compiler would fold a constant argument with its own arithmetic.
float Opaque(float x) {
  volatile float v = x;
  return v;
}

struct OneCase {
  float x, sin, cos;
};

TEST(FloatMathsTest, SineAndCosineAreTheDesktopLibrarysBits) {
  // The first of each pair parts from the correctly rounded sine, the second from the cosine.
  const OneCase kCases[] = {
      {0x1.33334ep-2f, 0x1.2e9cf4p-2f, 0x1.e921dap-1f},  // below 0.75: no reduction
      {0x1.335f58p-2f, 0x1.2ec706p-2f, 0x1.e91b58p-1f},
      {0x1.851f0ap-1f, 0x1.60ba8cp-1f, 0x1.731d7cp-1f},  // 0.75 to pi/4, reduced
      {0x1.8521bcp-1f, 0x1.60bc8p-1f, 0x1.731bap-1f},
      {0x1.00036ep+1f, 0x1.d189b8p-1f, -0x1.aa3b58p-2f},  // second quarter
      {0x1.000122p+1f, 0x1.d18d8cp-1f, -0x1.aa2aa2p-2f},
      {-0x1.fffb42p+0f, -0x1.d1936p-1f, -0x1.aa1126p-2f},  // negative
      {-0x1.ffff9ep+0f, -0x1.d18fcp-1f, -0x1.aa21p-2f},
      {0x1.4002dp+2f, -0x1.eaf1bep-1f, 0x1.22a37ep-2f},  // fourth quarter
      {0x1.40004p+2f, -0x1.eaf78ep-1f, 0x1.227c2ep-2f},
      {-0x1.8fff7cp+6f, 0x1.037b42p-1f, 0x1.b9606cp-1f},  // just below 120
      {-0x1.8ff9bep+6f, 0x1.05f3d4p-1f, 0x1.b7ea26p-1f},
      {0x1.040974p+7f, -0x1.df9adcp-1f, -0x1.66755ap-2f},  // 120 and over: integer reduction
      {0x1.0400aep+7f, -0x1.dc76a6p-1f, -0x1.76d776p-2f},
      {-0x1.38761ap+12f, 0x1.ca032ep-1f, -0x1.c9af0cp-2f},  // large and negative
      {-0x1.387c82p+12f, 0x1.fefc38p-1f, -0x1.01c11cp-4f},
      {0x1.6e3702p+21f, -0x1.e4114p-3f, 0x1.f17e1ep-1f},
      {0x1.6e3678p+21f, 0x1.f4c44ep-1f, 0x1.aaa4f4p-3f},
      {0x1p-13f, 0x1p-13f, 1.0f},  // tiny
  };
  for (const OneCase& c : kCases) {
    EXPECT_EQ(std::sin(Opaque(c.x)), c.sin) << std::hexfloat << c.x;
    EXPECT_EQ(std::cos(Opaque(c.x)), c.cos) << std::hexfloat << c.x;
    // Box2D turns its bodies through the same functions.
    const b2Rot rot(Opaque(c.x));
    EXPECT_EQ(rot.s, c.sin) << std::hexfloat << c.x;
    EXPECT_EQ(rot.c, c.cos) << std::hexfloat << c.x;
  }
  EXPECT_TRUE(std::isnan(std::sin(Opaque(std::numeric_limits<float>::infinity()))));
  EXPECT_TRUE(std::isnan(std::cos(Opaque(std::numeric_limits<float>::quiet_NaN()))));
}

struct TwoCase {
  float y, x, atan2;
};

TEST(FloatMathsTest, ArcTangentIsTheDesktopLibrarysBits) {
  constexpr float kPi = 3.1415927410e+00f, kInf = std::numeric_limits<float>::infinity();
  const TwoCase kCases[] = {
      {0x1.999c98p-4f, 0x1p+0f, 0x1.98412p-4f},           // x = 1: the arc tangent of y
      {0x1.9999fap-4f, -0x1p+0f, 0x1.855dcp+1f},          // x < 0
      {0x1.99999cp-4f, 0x1.333334p-2f, 0x1.4978fap-2f},   // |y/x| 7/16 to 11/16
      {0x1.cccd0cp-1f, 0x1.333334p-2f, 0x1.3fc18p+0f},    // over 2.4375
      {0x1.001b5ep-1f, 0x1p+0f, 0x1.daf238p-2f},          // 11/16 to 19/16
      {0x1.000014p+1f, 0x1p+0f, 0x1.1b6e2p+0f},           // 19/16 to 2.4375
      {-0x1.666664p-1f, -0x1p+0f, -0x1.43f372p+1f},       // both negative
      {0x1.0689d6p-10f, 0x1.333334p-2f, 0x1.b58ffap-9f},  // below 0.4375
      {0.0f, -1.0f, kPi},
      {-0.0f, -1.0f, -kPi},
      {1.0f, 0.0f, 1.5707963705e+00f},
      {kInf, -kInf, 3.0f * 7.8539818525e-01f},
      {1.0f, -kInf, kPi},
  };
  for (const TwoCase& c : kCases) {
    EXPECT_EQ(std::atan2(Opaque(c.y), Opaque(c.x)), c.atan2) << std::hexfloat << c.y << ", " << c.x;
  }
}

}  // namespace
