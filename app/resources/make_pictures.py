#!/usr/bin/python3
"""Draws the program's compiled-in pictures and writes app/vexil.qrc.

The pictures are simple generated shapes: a rounded tile in the colour of the icon's group
with a mark chosen from the icon's name. Run it again after changing the lists below; it
writes the same bytes every time. Only the Python standard library is used.

    /usr/bin/python3 app/resources/make_pictures.py
"""
import hashlib
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
APP = os.path.dirname(HERE)

# Command icons by group: the large set's names; SMALL_ONLY/LARGE_ONLY give the differences.
GROUPS = {
    "command": "3d_hidden, 3d_wireframe, adjust_distance, attach_image, attachdrawing, attachdwf, back, back-arrow, browse, cancel, clean, close, color, concept, copy, copy_basepoint, cut, dont_print, EXPORT, fc_f_sav, field_24x, find, fly, forward, help, hyperlink, insert_field, light_list, linetypes, lineweight, match_PROP, materials, Mlinestyles, multileader_styles, multiple_point, new, ole_object, open, paste, plot_styles, plot_view, print, properties, properties_24x, publish_to_web, question, realistic, rebuild_field_24x, redo, redraw, refresh, reload_all_ref, rename, select_all, send, shapes, SM_LAYER, swivel, table_style, textstyles, visual_style_manager, visual_styles, walk, walk_fly_settings, yes",
    "dimensions": "align_text_angle, align_text_center2, align_text_home, align_text_left, align_text_right, aligned, angular, arc_length, baseline, center_mark, continue, diameter, dimension_style, dimension_update, dimensioning_text, jogged, linear, oblique, ordinate, override, quick_dimension, quick_leader, radius, set_overrides, smart_dim, tolerance",
    "draw": "3d_polyline 1, arc, arc_center_start_angle, arc_center_start_end, arc_continue, arc_end_radius, arc_length, arc_start_center_angle, arc_start_center_end, arc_start_center_lenght, arc_start_end_angle, arc_start_end_direction, boundary, circle, circle_2pnt 1, circle_3pnt Kopie, circle_diameter, circle_tan_tan_rad, circle_tan_tan_tan, cloud_settings_24x, constuction line, donut, elipse, elipse arc, elipse_center, ellipse_cloud_24x, freehand_cloud_24x, gradienthatch, hatch, insert, line, Mline, modeling2, multilinetext, point, point_divide, point_measure, polygon, polyline, ray, rectangle, rectangular_cloud_24x, region, single_line_text, sketch, spine, table",
    "draw_order": "bring_above_objects, bring_to_front, send_to_back, send_under_objects",
    "hatch": "add_pick_points, add_selected_objects, ignore, ignore Kopie, inherit_properties, new, normal, normal Kopie, outer, outer Kopie, recreate_bondary, remove_bondaries, zoom1",
    "inquiry": "inquiry_1, inquiry_2, inquiry_3, inquiry_4, list",
    "layers": "layer_current, layer_delete_layer, layer_deleted, layer_dont_plot, layer_freeze, layer_frozen, layer_frozen_viewport, layer_locked, layer_new_group_filter, layer_new_layer, layer_new_properties_filter, layer_off, layer_off2, layer_on, layer_plot, layer_set_current, layer_states_manager, layer_unfrozen, layer_unfrozen_viewport, layer_unlocked, layer_unused, layer_used, LAYERP, LAYISO, LAYMATCH, LAYMCUR, LAYUNISO, SM_LAYER_OFF, TIP",
    "layouts": "new_layout, new_layout_template",
    "macro_recording": "edit_macro, Macro_user, new_macro_button, play_macro, record_macro, record_pause_macro, stop_macro",
    "modeling": "2d_solid, 2d_wireframe, 3d_align, 3d_face, 3d_mesh, 3d_move, 3d_rotate, box, cone, convert_solid, convert_surface, cylinder, edge, edge_mesh, extract_edges, helix, interference_checking, loft, planar_surface, polysolid, pyramid, revolve, revolved_mesh, ruled_mesh, slice, sphere, sweep, tabulated_mesh, thicken, torus, wedge",
    "modify": "ARRAY, break, break_at_point, chamfer, copy object, edit_HATCH, edit_polyline, erase, explode, extend, fillet, join, lengthen, mirror, MIRROR_3D, move, offset, rotate, scale, stretch, textedit, trim",
    "orbit": "orbit, orbit-2, orbit-3",
    "parts": "fc_attde, fc_atted, fc_attxp, insert, part def, part_2, part_open, part_save",
    "refedit": "add_element_32x, close_component_32x, component_32x, edit_basepoint_32x, edit_component_32x, remove_element_32x, save_component_32x",
    "reference": "clip_DGN_24x, clip_PDF_24x, clip_xref, external_reference, insert_DGN_24x, insert_PDF_24x, show_DGN_24x, show_layers_DGN_24x, show_layers_PDF_24x, snap_DGN_24x",
    "render": "hide, new_distancelight, new_point_light, new_spotlight",
    "rev_cloud": "cloud_settings_24x, ellipse_cloud_24x, freehand_cloud_24x, rectangular_cloud_24x",
    "snap": "snap1, snap10, snap11, snap12, snap13, snap2, snap3, snap4, snap5, snap6, snap7, snap8, snap9, snap_extension, snap_form, snap_insertionpoint, snap_intersect, snap_nearest, snap_none, snap_parallel, snap_settings, snap_trackpoint",
    "solid_editing": "check, clean 3, color_edges, color_faces, copy_edges, copy_faces, delete_faces, extrude_faces, fillet_edges, imprint_edges, intersect, move_faces, offset_faces, rotate_faces, seperate, shell, subtract, taper_faces, union",
    "ucs": "apply, named_ucs, origin, ucs1 7, ucs10 6, ucs11 6, ucs12 6, ucs13, ucs2 7, ucs3 6, ucs4 13, ucs5 1, ucs6 6, ucs7 6, ucs8 6, ucs9 6",
    "view": "down, left, named_views, point 5, realtime, right, up, view_1, view_10, view_11, view_2, view_3, view_4, view_5, view_6, view_7, view_8, view_9",
    "view_ports": "view_ports-1, view_ports-2, view_ports-3, view_ports-4, view_ports-5, view_ports-align_h, view_ports-align_v",
    "zoom": "zoom, zoom1 2, zoom4 2, zoom5 9, zoom6 7, zoom_all, zoom_center 2, zoom_dynamic, zoom_fit, zoom_object, zoom_scale, zoom_win",
}
LARGE_ONLY = {
    "command": "field_24x, properties_24x, rebuild_field_24x",
    "draw": "cloud_settings_24x, ellipse_cloud_24x, freehand_cloud_24x, rectangular_cloud_24x",
    "refedit": "add_element_32x, close_component_32x, component_32x, edit_basepoint_32x, edit_component_32x, remove_element_32x, save_component_32x",
    "reference": "clip_DGN_24x, clip_PDF_24x, insert_DGN_24x, insert_PDF_24x, show_DGN_24x, show_layers_DGN_24x, show_layers_PDF_24x, snap_DGN_24x",
    "rev_cloud": "cloud_settings_24x, ellipse_cloud_24x, freehand_cloud_24x, rectangular_cloud_24x",
    "snap": "snap12, snap13, snap4",
}
SMALL_ONLY = {
    "command": "field_16x, properties_16x, rebuild_field_16x",
    "draw": "cloud_settings, ellipse_cloud, freehand_cloud, rectangle_cloud",
    "refedit": "add_element_16x, close_component-16x, component_16x, edit_basepoint_16x, edit_component_16x, remove_element_16x, save_component_16x",
    "reference": "clip_DGN_16x, clip_PDF_16x, insert_DGN_16x, insert_PDF_16x, show_DGN_16x, show_layers_DGN_16x, show_layers_PDF_16x, snap_DGN_16x",
    "rev_cloud": "cloud_settings, ellipse_cloud, freehand_cloud, rectangle_cloud",
    "snap": "",
}

STYLESHEET = (
    "QLineEdit {\n"
    "    color: black;\n"
    "}\n"
    "QLineEdit[readOnly=\"true\"] {\n"
    "    background-color: #B1CEED;\n"
    "}\n"
    "QLineEdit[readOnly=\"false\"] {\n"
    "    background-color: white;\n"
    "}\n"
)


def names(text):
    return [n.strip() for n in text.split(",") if n.strip()]


def icon_sets():
    large, small = {}, {}
    for group, text in GROUPS.items():
        all_names = names(text)
        large[group] = all_names
        drop = set(names(LARGE_ONLY.get(group, "")))
        small[group] = [n for n in all_names if n not in drop] + names(SMALL_ONLY.get(group, ""))
    return large, small


def png(width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def tile(size, seed, colour):
    """A rounded tile of the colour with a mark chosen by the seed."""
    h = hashlib.sha1(seed.encode("utf-8")).digest()
    mark = h[0] % 4
    r0, g0, b0 = colour
    radius = max(2, size // 6)
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            # Rounded corners: outside them the pixel is transparent.
            dx = max(radius - x, x - (size - 1 - radius), 0)
            dy = max(radius - y, y - (size - 1 - radius), 0)
            if dx * dx + dy * dy > radius * radius:
                row.append((0, 0, 0, 0))
                continue
            px = (r0, g0, b0, 255)
            edge = x in (0, size - 1) or y in (0, size - 1)
            if mark == 0:
                on = abs(x - y) <= size // 16
            elif mark == 1:
                d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
                on = abs(d - size * 0.3) <= max(1.0, size / 16)
            elif mark == 2:
                on = abs(x - c) <= size // 16 or abs(y - c) <= size // 16
            else:
                on = size // 4 <= x <= size - 1 - size // 4 and y in (size // 4, size - 1 - size // 4)
            if on:
                px = (255, 255, 255, 255)
            elif edge:
                px = (r0 // 2, g0 // 2, b0 // 2, 255)
            row.append(px)
        rows.append(row)
    return png(size, size, rows)


def group_colour(group):
    h = hashlib.sha1(group.encode("utf-8")).digest()
    return (64 + h[0] % 128, 64 + h[1] % 128, 64 + h[2] % 128)


def splash(width, height):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            # A band that fades to transparent at its left and right ends.
            fade = min(x, width - 1 - x) / (width / 6.0)
            alpha = int(255 * min(1.0, fade))
            shade = 40 + (y * 120) // height
            row.append((shade // 2, shade, 140 + (x * 100) // width, alpha))
        rows.append(row)
    return png(width, height, rows)


def ico(size, colour):
    """An icon file with one 32-bit picture."""
    r0, g0, b0 = colour
    xor = bytearray()
    for y in range(size - 1, -1, -1):  # bottom-up rows
        for x in range(size):
            on = abs(x - y) <= 2 or abs(x - (size - 1 - y)) <= 2
            xor += bytes((255, 255, 255, 255)) if on else bytes((b0, g0, r0, 255))
    and_row = ((size + 31) // 32) * 4
    mask = bytes(and_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + mask
    return (struct.pack("<HHH", 0, 1, 1)
            + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16) + image)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    files = []
    large, small = icon_sets()
    for group in GROUPS:
        for name in large[group]:
            rel = "images/icons/%s/%s.png" % (group, name)
            write(os.path.join(HERE, rel), tile(32, group + "/" + name, group_colour(group)))
            files.append(rel)
        for name in small[group]:
            rel = "images/small_icons/%s/%s.png" % (group, name)
            write(os.path.join(HERE, rel), tile(16, group + "/" + name, group_colour(group)))
            files.append(rel)
    for rel, size, seed in (("images/nopreview.png", 128, "nopreview"), ("images/QSELECT.png", 16, "qselect"),
                            ("images/PICKADD_Multi.png", 16, "pickadd multi"),
                            ("images/PICKADD_Single.png", 16, "pickadd single"),
                            ("images/Select_Entities.png", 16, "select entities"),
                            ("images/matrixtoolbar/leftArrows.png", 16, "left"),
                            ("images/matrixtoolbar/rightArrows.png", 16, "right"),
                            ("images/matrixtoolbar/upArrows.png", 16, "up"),
                            ("images/matrixtoolbar/downArrows.png", 16, "down")):
        write(os.path.join(HERE, rel), tile(size, seed, (90, 110, 150)))
        files.append(rel)
    write(os.path.join(HERE, "stylesheets/default.qss"), STYLESHEET.encode("ascii"))
    files.append("stylesheets/default.qss")

    def entry(prefix, rel):
        rel_xml = rel.replace("&", "&amp;")
        return '        <file alias="%s">%s%s</file>\n' % (rel_xml, prefix, rel_xml)

    with open(os.path.join(APP, "vexil.qrc"), "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE RCC>\n<!-- Written by resources/make_pictures.py -->\n<RCC version=\"1.0\">\n"
                "    <qresource prefix=\"/\">\n")
        for rel in sorted(files):
            f.write(entry("resources/", rel))
        f.write("    </qresource>\n</RCC>\n")

    # The pictures of the external resource file "resource.rcc" beside the program.
    data = os.path.join(APP, "data")
    write(os.path.join(data, "images/splash.png"), splash(400, 240))
    write(os.path.join(data, "images/dzoom.png"), tile(32, "dzoom", (70, 130, 90)))
    write(os.path.join(data, "icon/program.ico"), ico(32, (40, 80, 160)))
    with open(os.path.join(data, "resource.qrc"), "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE RCC>\n<!-- Written by resources/make_pictures.py -->\n<RCC version=\"1.0\">\n"
                "    <qresource prefix=\"/\">\n")
        for rel in ("icon/program.ico", "images/dzoom.png", "images/splash.png"):
            f.write('        <file>%s</file>\n' % rel)
        f.write("    </qresource>\n</RCC>\n")
    print("%d compiled-in files" % len(files))


if __name__ == "__main__":
    main()
