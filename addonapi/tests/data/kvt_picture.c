/* An add-on that paints its own picture over the drawing: picture_place() places an image
 * tracker over the rectangle (10, 10) to (60, 40) whose painter fills the picture red and its
 * bottom row blue, and answers the tracker; picture_painted() counts the paints with a picture.
 */
#include <kvt.h>
#include <stddef.h>

static int painted;

static void paint(void* tracker, void* image, int reserved, int height, int width, int reserved2, double a, double b,
                  double c, double d, double e, double f, double g, double h, int i, int j, int value)
{
  (void)tracker, (void)reserved, (void)reserved2, (void)a, (void)b, (void)c, (void)d, (void)e, (void)f, (void)g;
  (void)h, (void)i, (void)j, (void)value;
  kvt_image* picture = image;
  if (!picture || !picture->pixels || picture->width != width || picture->height != height)
    return;
  for (int y = 0; y < picture->height; ++y) {
    uint32_t* row = (uint32_t*)((char*)picture->pixels + (size_t)y * (size_t)picture->bytes_per_row);
    for (int x = 0; x < picture->width; ++x)
      row[x] = y == 0 ? 0x000000ffu : 0x00ff0000u;
  }
  ++painted;
}

void* picture_place(void)
{
  return kvt_CreateImageTracker(10.0, 10.0, 60.0, 40.0, NULL, paint, 0);
}

int picture_painted(void)
{
  return painted;
}

int kvt_entry(int message, int code)
{
  (void)message, (void)code;
  return KVT_RESULT_OK;
}
