/*
 * Draws small shapes into a DIB canvas and reads the pixels back to check clipping, origins, pens,
 * brushes and window contexts; one test covers the rules for selecting and deleting objects. Rows
 * turns the canvas into strings, so a whole picture can be compared at once. Each canvas is
 * painted white before drawing, because Rows tells only red and white apart from other colours.
 * Pens and brushes are swapped out of the context before they are deleted. The window test
 * registers a callback that maps one made-up handle onto a canvas bitmap held in a file-level
 * variable.
 */
#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kvt::testgdi::DibCanvas;

// These are pixel values as Value returns them, 0x00RRGGBB, whereas RGB(255, 0, 0) puts red in the
// lowest byte.
constexpr DWORD kWhite = 0xFFFFFF, kRed = 0xFF0000;

// The canvas as text rows: '#' for red, '.' for white, '?' for anything else.
std::vector<std::string> Rows(const DibCanvas& canvas, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const DWORD v = canvas.Value(x, y);
      row += v == kRed ? '#' : v == kWhite ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// The destructor deletes the brush while the canvas and its context still exist, so a test that
// selects red must select another brush before it ends.
struct Drawing : ::testing::Test {
  DibCanvas canvas{8, 6, 32};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  Drawing() { PatBlt(canvas.dc(), 0, 0, 8, 6, WHITENESS); }
  ~Drawing() override { DeleteObject(red); }
  void FillAll() {
    RECT all{0, 0, 8, 6};
    FillRect(canvas.dc(), &all, red);
  }
};

TEST_F(Drawing, ClippingIntersectsExcludesAndComesBackWithRestoreDC) {
  const int saved = SaveDC(canvas.dc());
  EXPECT_EQ(IntersectClipRect(canvas.dc(), 1, 1, 7, 5), SIMPLEREGION);
  // Right and bottom edges are exclusive: the clip is columns 1 to 6 and rows 1 to 4, less the 2 x
  // 2 block at (3, 2). With that hole it is no longer one rectangle, but GetClipBox still reports
  // the outer bounds.
  EXPECT_EQ(ExcludeClipRect(canvas.dc(), 3, 2, 5, 4), COMPLEXREGION);
  FillAll();
  EXPECT_EQ(Rows(canvas, 8, 6), (std::vector<std::string>{"........", ".######.", ".##..##.", ".##..##.",
                                                           ".######.", "........"}));
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.bottom, 5);
  ASSERT_TRUE(RestoreDC(canvas.dc(), saved));
  EXPECT_FALSE(RestoreDC(canvas.dc(), saved));  // that level is gone
  // A region selected is copied; the viewport origin moves drawing, not the clip.
  HRGN region = CreateRectRgn(0, 0, 2, 6);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), region), SIMPLEREGION);
  EXPECT_TRUE(DeleteObject(region));
  PatBlt(canvas.dc(), 0, 0, 8, 6, WHITENESS);
  // Logical column 0 now lands on device column 1. The clip still covers device columns 0 and 1,
  // so the fill reaches column 1 alone.
  SetViewportOrgEx(canvas.dc(), 1, 0, nullptr);
  FillAll();
  EXPECT_EQ(Rows(canvas, 8, 6)[0], ".#......");
  // A null region removes the clip; with it in place, pixel (7, 5) below could not be painted.
  SelectClipRgn(canvas.dc(), nullptr);
  SetWindowOrgEx(canvas.dc(), 1, 0, nullptr);  // cancels the viewport shift
  RECT one{7, 5, 8, 6};
  FillRect(canvas.dc(), &one, red);
  EXPECT_EQ(canvas.Value(7, 5), kRed);
}

TEST_F(Drawing, RectangleLinesAndPolygons) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(canvas.dc(), pen);
  // The hollow brush leaves the inside white, so the picture shows pen pixels only.
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(canvas.dc(), 1, 1, 6, 5);
  MoveToEx(canvas.dc(), 7, 0, nullptr);
  LineTo(canvas.dc(), 7, 4);  // the end point is left out
  EXPECT_EQ(Rows(canvas, 8, 6), (std::vector<std::string>{".......#", ".#####.#", ".#...#.#", ".#...#.#",
                                                           ".#####..", "........"}));
  PatBlt(canvas.dc(), 0, 0, 8, 6, WHITENESS);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas.dc(), red);
  // The slanted edge gives rows of 5, 4, 3, 2, 1 and 0 pixels: a pixel whose centre lies on it,
  // such as (5, 0) with its centre at (5.5, 0.5), is left out.
  const POINT triangle[3] = {{0, 0}, {6, 0}, {0, 6}};
  Polygon(canvas.dc(), triangle, 3);
  EXPECT_EQ(Rows(canvas, 8, 6), (std::vector<std::string>{"#####...", "####....", "###.....", "##......",
                                                           "#.......", "........"}));
  // The red brush has to leave the context before the fixture deletes it; the pen was already
  // displaced by NULL_PEN.
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(Drawing, EllipseAndRoundRectStayInsideTheirBoxWithPenAndBrush) {
  // Blue is neither red nor white, so Rows shows pen pixels as '?' and brush pixels as '#'.
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
  HGDIOBJ oldBrush = SelectObject(canvas.dc(), red);
  Ellipse(canvas.dc(), 0, 0, 8, 6);
  const auto rows = Rows(canvas, 8, 6);
  EXPECT_EQ(rows[0][0], '.');   // corners stay
  EXPECT_EQ(rows[5][7], '.');
  EXPECT_EQ(rows[3][4], '#');   // the brush inside
  EXPECT_EQ(rows[3][0], '?');   // the pen on the edge
  PatBlt(canvas.dc(), 0, 0, 8, 6, WHITENESS);
  RoundRect(canvas.dc(), 0, 0, 8, 6, 4, 4);
  EXPECT_EQ(Rows(canvas, 8, 6)[0][0], '.');
  EXPECT_EQ(Rows(canvas, 8, 6)[0][3], '?');
  EXPECT_EQ(Rows(canvas, 8, 6)[2][3], '#');
  SelectObject(canvas.dc(), oldPen);
  SelectObject(canvas.dc(), oldBrush);
  DeleteObject(pen);
}

TEST(DashedPen, RunsFollowTheStyleAndGapsTakeTheBackgroundWhenOpaque) {
  DibCanvas canvas(40, 1, 32);
  PatBlt(canvas.dc(), 0, 0, 40, 1, WHITENESS);
  HPEN dash = CreatePen(PS_DASH, 1, RGB(255, 0, 0));
  SelectObject(canvas.dc(), dash);
  SetBkMode(canvas.dc(), TRANSPARENT);
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 40, 0);
  // The dash is 18 pixels on and 6 off, then 16 more up to column 39; the end point at 40 is not
  // drawn.
  EXPECT_EQ(Rows(canvas, 40, 1)[0], "##################......################");
  // Opaque mode paints the gaps in the background colour, so column 20, inside the gap from 18 to
  // 23, turns black.
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(0, 0, 0));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 40, 0);
  EXPECT_EQ(canvas.Value(20, 0), 0u);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(dash);
}

TEST(WidePen, DrawsAsThickAsItsWidthAndSolidWhateverItsStyle) {
  DibCanvas canvas(20, 9, 32);
  PatBlt(canvas.dc(), 0, 0, 20, 9, WHITENESS);
  HPEN wide = CreatePen(PS_DASH, 5, RGB(255, 0, 0));
  SelectObject(canvas.dc(), wide);
  MoveToEx(canvas.dc(), 2, 4, nullptr);
  LineTo(canvas.dc(), 18, 4);
  const auto rows = Rows(canvas, 20, 9);
  // A width of 5 centred on row 4 covers rows 2 to 6; column 10 is far enough from both ends to
  // leave their shape out of it.
  for (int y = 0; y < 9; ++y) EXPECT_EQ(rows[y][10] == '#', y >= 2 && y <= 6) << y;
  EXPECT_EQ(rows[4].substr(2, 16), std::string(16, '#'));  // no gaps
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(wide);
}

TEST(GdiObjects, SelectedObjectsCannotBeDeletedAndABitmapSitsInOneContext) {
  HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  // A new memory context already holds a bitmap. It is kept so that it can go back in, which frees
  // the test's bitmap for deletion.
  HGDIOBJ old = SelectObject(first, bitmap);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(GetObjectType(old), static_cast<DWORD>(OBJ_BITMAP));
  // The bitmap is still selected into the first context, so the second refuses it, and the delete
  // fails without disturbing the selection.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetCurrentObject(first, OBJ_BITMAP), bitmap);
  EXPECT_EQ(SelectObject(first, old), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(ReleaseDC(nullptr, first), 0);  // memory contexts go with DeleteDC
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_FALSE(DeleteDC(second));
}

}  // namespace

namespace {

// The provider is a plain function without a parameter for test data, so it finds the bitmap here;
// this must be set before GetDC is called.
HBITMAP g_surface = nullptr;

// Only handle 0x10 is known. Both kinds of context get the same clip rectangle and differ in their
// origin alone.
bool TestSurface(HWND window, bool wholeWindow, kvt::gdi::WindowSurface* out) {
  if (window != reinterpret_cast<HWND>(0x10)) return false;
  // The client area starts 2 pixels in; the whole window is the 6 x 4 block at (1, 1).
  *out = {g_surface, wholeWindow ? POINT{1, 1} : POINT{3, 2}, RECT{1, 1, 7, 5}};
  return true;
}

TEST(WindowContexts, DrawAtTheWindowsOriginAndInsideItsClip) {
  kvt::testgdi::DibCanvas surface(8, 6, 32);
  PatBlt(surface.dc(), 0, 0, 8, 6, WHITENESS);
  g_surface = surface.bitmap();
  EXPECT_EQ(kvt::gdi::SetWindowSurfaceProvider(&TestSurface), nullptr);
  HDC client = GetDC(reinterpret_cast<HWND>(0x10));
  ASSERT_NE(client, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Larger than the window on every side, so the clip alone decides what turns red, including the
  // border around the client area.
  RECT all{-10, -10, 20, 20};
  FillRect(client, &all, red);
  EXPECT_EQ(Rows(surface, 8, 6), (std::vector<std::string>{"........", ".######.", ".######.", ".######.",
                                                            ".######.", "........"}));
  PatBlt(surface.dc(), 0, 0, 8, 6, WHITENESS);
  // One logical pixel at (0, 0) reveals the origin: (3, 2) through the client context, (1, 1)
  // through the window context.
  RECT corner{0, 0, 1, 1};
  FillRect(client, &corner, red);
  EXPECT_EQ(surface.Value(3, 2), kRed);
  HDC whole = GetWindowDC(reinterpret_cast<HWND>(0x10));
  FillRect(whole, &corner, red);
  EXPECT_EQ(surface.Value(1, 1), kRed);
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x20)), nullptr);  // a window the provider does not know
  EXPECT_EQ(ReleaseDC(nullptr, client), 1);
  EXPECT_EQ(ReleaseDC(nullptr, whole), 1);
  // The call returns the provider it replaces. Passing null takes TestSurface away before the
  // canvas that owns the bitmap is destroyed.
  EXPECT_EQ(kvt::gdi::SetWindowSurfaceProvider(nullptr), &TestSurface);
  DeleteObject(red);
}

}  // namespace
