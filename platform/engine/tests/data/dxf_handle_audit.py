#!/usr/bin/python3
# Reads a DXF file with ezdxf and prints one line per broken handle: no handle is defined twice,
# every pointer (group codes
# 320-369, 390-399, 480-481) and every owner must name an object the file defines, and ezdxf's
# own audit must find no fault of handles, owners or pointers. Prints nothing for a sound file;
# "UNREADABLE: ..." when ezdxf cannot read it. Exit code 0 either way (the output is the verdict).
import sys

import ezdxf
from ezdxf.audit import AuditError
from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader

HANDLE_CODES = set(range(320, 370)) | set(range(390, 400)) | {480, 481}
HANDLE_FAULTS = {
    AuditError.POINTER_TARGET_NOT_EXIST, AuditError.INVALID_OWNER_HANDLE,
    AuditError.INVALID_ENTITY_HANDLE, AuditError.INVALID_TABLE_HANDLE,
    AuditError.ORPHANED_LAYOUT_ENTITY, AuditError.ORPHANED_PAPER_SPACE_BLOCK_RECORD_ENTITY,
    AuditError.CREATED_MISSING_OBJECT, AuditError.MISSING_REQUIRED_ROOT_DICT_ENTRY,
    AuditError.UNDEFINED_BLOCK, AuditError.INVALID_DICTIONARY_ENTRY,
}


def tags_of(path):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"AutoCAD Binary DXF"):
        return list(binary_tags_loader(data))
    text = data.decode("utf-8", errors="replace")
    import io
    return list(ascii_tags_loader(io.StringIO(text)))


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # any failure to read is the verdict
        print(f"UNREADABLE: {error}")
        return
    defined = set()
    pointers = []
    record = "?"
    in_header = False
    for tag in tags_of(path):
        code, value = tag.code, tag.value.strip() if isinstance(tag.value, str) else tag.value
        if code == 0:
            record = value
        elif code == 2 and record == "SECTION":
            in_header = value == "HEADER"
        if in_header:
            continue
        # A dimension style's handle is its 105; its 5 is the arrow block's name.
        if (code == 105 if record == "DIMSTYLE" else code == 5) and record != "SECTION":
            handle = str(value).upper()
            if handle in defined:
                print(f"DUPLICATE {record} {handle}")
            defined.add(handle)
        elif code in HANDLE_CODES:
            pointers.append((record, code, str(value).upper()))
    for record, code, handle in pointers:
        if handle not in ("0", "") and handle not in defined:
            print(f"DANGLING {record} {code} {handle}")
    # A dimension that names no block at all (its picture is made from its points and style)
    # points at nothing: ezdxf's audit drops it, but that is no broken reference. A dimension
    # naming a block the file lacks still counts.
    unnamed = {
        f"DIMENSION(#{e.dxf.handle})"
        for e in doc.entitydb.values()
        if e.dxftype() == "DIMENSION" and not e.dxf.get("geometry")
    }
    auditor = doc.audit()
    for entry in list(auditor.errors) + list(auditor.fixes):
        if entry.code == AuditError.UNDEFINED_BLOCK and any(d in entry.message for d in unnamed):
            continue
        if entry.code in HANDLE_FAULTS:
            print(f"AUDIT {entry.code.name}: {entry.message}")


if __name__ == "__main__":
    main(sys.argv[1])
