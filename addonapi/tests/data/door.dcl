// The door of the tests.
door : dialog {
  label = "Door";
  initial_focus = "width";
  : boxed_column {
    label = "Size";
    : edit_box { key = "width"; label = "Width:"; edit_width = 8; value = "800"; }
    : popup_list { key = "style"; label = "Style:"; list = "Panel\nGlass\nLouvre"; value = "0"; }
    : list_box { key = "hinges"; label = "Hinges"; multiple_select = true; }
    : toggle { key = "glazed"; label = "Glazed"; }
  }
  : radio_row { key = "side";
    : radio_button { key = "left"; label = "Left"; value = "1"; }
    : radio_button { key = "right"; label = "Right"; }
  }
  : image { key = "preview"; width = 10; height = 4; color = 3; }
  : text { key = "note"; label = "Ready"; }
  ok_cancel;
}
broken : row { }
