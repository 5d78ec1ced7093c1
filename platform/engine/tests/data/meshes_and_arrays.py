"""Meshes and a multiple insert through ezdxf. "make <file>" writes a polyface mesh of two faces
(the first edge of the first hidden), a polygon mesh of 3 by 2 vertices and an insert of 3
columns and 2 rows; "read <file>" prints what ezdxf reads of the model space, one line a
polyline's vertex or face record."""
import sys

import ezdxf

if sys.argv[1] == 'make':
    d = ezdxf.new('R2010')
    m = d.modelspace()
    pf = m.add_polyface()
    pf.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)])
    pf.append_face([(10, 0, 0), (20, 0, 0), (20, 10, 5)])
    first = next(v for v in pf.vertices if v.is_face_record)
    first.dxf.vtx0 = -first.dxf.vtx0
    mesh = m.add_polymesh(size=(3, 2))
    for i in range(3):
        for j in range(2):
            mesh.set_mesh_vertex((i, j), (i * 10, 100 + j * 10, i * j))
    b = d.blocks.new('BOX')
    b.add_line((0, 0), (1, 1))
    ins = m.add_blockref('BOX', (50, 50))
    ins.dxf.column_count = 3
    ins.dxf.row_count = 2
    ins.dxf.column_spacing = 5
    ins.dxf.row_spacing = 7
    d.saveas(sys.argv[2])
else:
    d = ezdxf.readfile(sys.argv[2])
    for e in d.modelspace():
        t = e.dxftype()
        if t == 'POLYLINE':
            print(e.get_mode(), e.dxf.flags, e.dxf.m_count, e.dxf.n_count)
            for v in e.vertices:
                if v.is_face_record:
                    print(' face', v.dxf.flags, [v.get_dxf_attrib(a, 0) for a in ('vtx0', 'vtx1', 'vtx2', 'vtx3')])
                else:
                    print(' vertex', v.dxf.flags, tuple(v.dxf.location))
        elif t == 'INSERT':
            print(t, e.dxf.name, e.dxf.column_count, e.dxf.row_count, e.dxf.column_spacing, e.dxf.row_spacing, e.mcount)
        else:
            print(t)
