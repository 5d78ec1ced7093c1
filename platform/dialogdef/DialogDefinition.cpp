#include "DialogDefinition.h"

namespace {

constexpr int kRefused = kDialogDefinitionRefused;

template <class T>
void Zero(T* out)
{
  if (out)
    *out = T();
}

void NoText(char16_t* text, int size)
{
  if (text && size > 0)
    text[0] = u'\0';
}

} // namespace

extern "C" {

int dlg_initialize(void) { return kRefused; }
int dlg_uninitialize(void) { return kRefused; }

int dlg_new_dialogA(const char*, std::intptr_t, std::intptr_t, std::intptr_t* dialog)
{
  Zero(dialog);
  return kRefused;
}
int dlg_new_dialogW(const char16_t*, std::intptr_t, std::intptr_t, std::intptr_t* dialog)
{
  Zero(dialog);
  return kRefused;
}
int dlg_load_dialog(const char16_t*, std::intptr_t* file)
{
  Zero(file);
  return kRefused;
}
int dlg_unload_dialog(std::intptr_t) { return kRefused; }
int dlg_start_dialog(std::intptr_t, int* status)
{
  Zero(status);
  return kRefused;
}
int dlg_done_dialog(std::intptr_t, int) { return kRefused; }
int dlg_new_positioned_dialogA(const char*, std::intptr_t, std::intptr_t, int, int, std::intptr_t* dialog)
{
  Zero(dialog);
  return kRefused;
}
int dlg_new_positioned_dialogW(const char16_t*, std::intptr_t, std::intptr_t, int, int, std::intptr_t* dialog)
{
  Zero(dialog);
  return kRefused;
}
int dlg_done_positioned_dialog(std::intptr_t, int, int* x, int* y)
{
  Zero(x);
  Zero(y);
  return kRefused;
}
int dlg_term_dialog(void) { return kRefused; }
int dlg_start_list(std::intptr_t, const char16_t*, int, int) { return kRefused; }
int dlg_add_list(const char16_t*) { return kRefused; }
int dlg_get_list_string(std::intptr_t, const char16_t*, char16_t* text, int size, int)
{
  NoText(text, size);
  return kRefused;
}
int dlg_end_list(void) { return kRefused; }
int dlg_get_attr(std::intptr_t, const char16_t*, const char16_t*, char16_t* text, int size)
{
  NoText(text, size);
  return kRefused;
}
int dlg_get_attr_string(std::intptr_t, const char16_t*, char16_t* text, int size)
{
  NoText(text, size);
  return kRefused;
}
int dlg_get_tile(std::intptr_t, const char16_t*, char16_t* text, int size)
{
  NoText(text, size);
  return kRefused;
}
int dlg_set_tile(std::intptr_t, const char16_t*, const char16_t*) { return kRefused; }
int dlg_action_tileA(std::intptr_t, const char*, std::intptr_t) { return kRefused; }
int dlg_action_tileW(std::intptr_t, const char16_t*, std::intptr_t) { return kRefused; }
int dlg_mode_tile(std::intptr_t, const char16_t*, int) { return kRefused; }
int dlg_dimensions_tile(std::intptr_t, const char16_t*, short* width, short* height)
{
  Zero(width);
  Zero(height);
  return kRefused;
}
int dlg_start_image(std::intptr_t, const char16_t*) { return kRefused; }
int dlg_fill_image(int, int, int, int, int) { return kRefused; }
int dlg_slide_image(int, int, int, int, const char16_t*) { return kRefused; }
int dlg_vector_image(int, int, int, int, int) { return kRefused; }
int dlg_end_image(void) { return kRefused; }
int dlg_client_data_tileA(std::intptr_t, const char*, void*) { return kRefused; }
int dlg_client_data_tileW(std::intptr_t, const char16_t*, void*) { return kRefused; }
int dlg_get_tile_key(std::intptr_t, char16_t* text, int size)
{
  NoText(text, size);
  return kRefused;
}

} // extern "C"
