// Without a display: the drawing device is a clear error to ask for, the
// layer's state operations keep the state, and its drawing operations,
// picture loads and Flip do nothing and crash nothing.
#include <stdexcept>

#include "fx/fx.h"
#include "gfx/gfx.h"
#include "support/headless.h"
#include "support/hooks.h"

namespace {

TEST(NoDisplay, DeviceIsAClearErrorAndTheLayerDrawsNothing) {
  OpenHeadlessDisplay();  // as the other suites leave it, and closed at exit
  CloseGraphics();
  ASSERT_FALSE(gfx::HasCurrent());
  try {
    gfx::Current();
    ADD_FAILURE() << "a device without a display";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("no display is open"), std::string::npos) << e.what();
  }
  EXPECT_THROW(InitFeedback(800, 600), std::logic_error);

  SetColor(10, 20, 30);
  SetBlend(3);
  EXPECT_EQ(DrawState().color_green, 20);
  EXPECT_EQ(DrawState().blend_mode, 3);
  Cls();
  DrawRect(0, 0, 10, 10);
  DrawOval(0, 0, 10, 10);
  DrawLine(0, 0, 10, 10, 1);
  Plot(1, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadImage(TESTDATA_DIR "/png/basn6a08.png", -1), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no display is open"), std::string::npos);
  Flip(-1);
  EXPECT_EQ(FlipCount(), 0);
  EXPECT_TRUE(Snapshot().empty());

  // A display opened afterwards starts from the layer's start state.
  SetPlatformHooks(TestHooks());
  ASSERT_TRUE(CreateGraphics(800, 600, 32, 60, 0)) << GraphicsError();
  EXPECT_EQ(DrawState().color_green, 255);
  EXPECT_EQ(DrawState().blend_mode, 1);
  EXPECT_EQ(PixelAt(5, 5), (Rgb{0, 0, 0}));
}

}  // namespace
