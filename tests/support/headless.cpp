// Test support: the headless display and small fixture files.
#include "support/headless.h"

#include <GL/gl.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gfx/gfx.h"
#include "platform/backend.h"
#include "support/hooks.h"

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

void OpenHeadlessDisplay() {
  // This is set only once the display has opened, so a failed open is tried again by the next call
  // and the exit handler is registered only once.
  static bool open = false;
  if (open) return;
  // The test hooks go in before the display is created, so it opens headless on the backend they
  // name.
  SetPlatformHooks(TestHooks());
  ASSERT_TRUE(CreateGraphics(800, 600, 32, 60, 0)) << GraphicsError();
  open = true;
  // Close the display before the process ends, so the driver's threads are
  // gone by the time a leak check stops the world.
  std::atexit(ShutdownPlatform);
}

PlatformHooks TestHooks() {
  PlatformHooks hooks;
  hooks.headless = true;
  // The suite runs the drawing tests once on each backend, named by DEMO_GL;
  // without it, on the fixed pipeline, whose own calls and state some tests read.
  const char* gl = std::getenv(kBackendVariable);
  // Fixed stays when DEMO_GL is unset; when it is set, its value is handed to ParseBackend.
  hooks.gl = GLBackend::Fixed;
  if (gl) ParseBackend(gl, hooks.gl);
  hooks.silentAudio = true;
  return hooks;
}

void DisplayTest::SetUp() {
  OpenHeadlessDisplay();
  // The hooks are installed again on every test because an earlier test may have replaced some of
  // them; Cls then leaves the target black.
  SetPlatformHooks(TestHooks());
  ResetDrawingState();
  Cls();
}

// The default hooks come back so that a hook one test replaced does not carry into the next.
void DisplayTest::TearDown() { SetPlatformHooks(TestHooks()); }

bool ShaderBackend() {
  const GLBackend backend = DrawingBackend();
  return backend == GLBackend::Shader || backend == GLBackend::BrowserShader;
}

Rgb PixelAt(int x, int y) {
  // Flushing first sends drawing that is still queued to the target before it is read.
  gfx::Current().Flush();
  unsigned char p[3] = {0, 0, 0};
  // OpenGL counts rows from the bottom of the 600-row target, so y = 0 reads row 599 and y = 599
  // reads row 0.
  glReadPixels(x, 599 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
  return Rgb{p[0], p[1], p[2]};
}

std::vector<unsigned char> ImagePixels(const TImage* image) {
  // The texture can be larger than the picture, so the whole level is read at the texture's size
  // and cropped below.
  std::vector<unsigned char> texels(size_t(image->texture_width) * image->texture_height * 4);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, image->texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));  // as the layer remembers it
  std::vector<unsigned char> pixels;
  for (int y = 0; y < image->height; ++y) {
    const unsigned char* row = texels.data() + size_t(y) * image->texture_width * 4;
    // Each row takes only the picture's width from a texture row: a 100-wide picture in a 128-wide
    // texture copies 400 of 512 bytes.
    pixels.insert(pixels.end(), row, row + size_t(image->width) * 4);
  }
  return pixels;
}

std::vector<unsigned char> Snapshot() {
  std::vector<unsigned char> rgb;
  ReadTarget(rgb);
  return rgb;
}

int CountNot(const Rgb& c, int x0, int y0, int x1, int y1) {
  std::vector<unsigned char> rgb = Snapshot();
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // The snapshot is 800 pixels wide at 3 bytes each. The rectangle includes x0 and y0 and
      // excludes x1 and y1.
      const unsigned char* p = &rgb[(size_t(y) * 800 + x) * 3];
      if (p[0] != c.r || p[1] != c.g || p[2] != c.b) ++n;
    }
  return n;
}

namespace {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char pattern[] = "/tmp/demo-test-XXXXXX";
    // mkdtemp creates a directory with a unique name in place of the Xs; when it fails, files go
    // straight into /tmp.
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
  }
  ~TempDir() {
    std::error_code ignored;
    // /tmp itself is never removed, only a directory made here.
    if (path != "/tmp") std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

std::string TempPath(const std::string& name) {
  // The directory is made on first use and destroyed at process exit, which removes it with every
  // file written in it.
  static TempDir dir;
  return (dir.path / name).string();
}

void WritePng(const std::string& path, int width, int height, int channels, const std::vector<unsigned char>& pixels) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  // The channel count picks the colour type: 4 is RGBA, 3 RGB, 2 grey with alpha and anything else
  // grey, at 8 bits a channel.
  int type = channels == 4 ? PNG_COLOR_TYPE_RGBA : channels == 3 ? PNG_COLOR_TYPE_RGB
             : channels == 2 ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels.data() + size_t(y) * width * channels));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

void WriteJpeg(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb, int quality) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  // The component count and colour space must be set before jpeg_set_defaults, which chooses its
  // defaults from the colour space.
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // next_scanline counts the rows written so far, which places each row at width * 3 bytes times
    // that count.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(cinfo.next_scanline) * width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

TImage* FixturePicture(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba) {
  const std::string path = TempPath(name + ".png");
  WritePng(path, width, height, 4, rgba);
  // Mid-handle is on only for this load and turned off right after, so later loads keep their
  // usual handle.
  AutoMidHandle(true);
  TImage* image = LoadImage(path, -1);
  AutoMidHandle(false);
  EXPECT_NE(image, nullptr) << name;
  return image;
}

TImage* SolidPicture(const std::string& name, int width, int height, const Rgb& colour) {
  std::vector<unsigned char> rgba(size_t(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = (unsigned char)colour.r;
    rgba[i + 1] = (unsigned char)colour.g;
    rgba[i + 2] = (unsigned char)colour.b;
    // Alpha 255 makes every pixel opaque.
    rgba[i + 3] = 255;
  }
  return FixturePicture(name, width, height, rgba);
}
