// Converts one DWG drawing (R11 to 2018) into an ASCII DXF that KiV's DXF
// reader takes: header values, layers, line types, text and dimension
// styles, blocks and the entities of model space.
//
//   node dwg2dxf.mjs DRAWING.dwg OUT.dxf
//
// Exit status: 0 the DXF is written (a line "warning N" on standard output
// reports a reading problem the library got past); 3 the drawing could not be
// read ("error N"); 4 Node.js is older than 20; 2 wrong arguments or the
// output could not be written. Texts outside ASCII are written as \U+XXXX.
//
// The reading library (@mlightcad/libredwg-web, LibreDWG in WebAssembly) is
// run here, in its own process, never linked into KiV.

const major = Number(process.versions.node.split('.')[0]);
if (!(major >= 20)) {
  process.stdout.write('node too old\n');
  process.exit(4);
}

const { readFileSync, writeFileSync } = await import('node:fs');
const { dirname, join } = await import('node:path');
const { fileURLToPath } = await import('node:url');

if (process.argv.length !== 4) {
  process.stderr.write('usage: node dwg2dxf.mjs DRAWING.dwg OUT.dxf\n');
  process.exit(2);
}
const [input, output] = process.argv.slice(2);

// The library reports through console.log ("... error code: N"): keep those
// reports off the output and read the code from them.
const reported = [];
console.log = (...args) => reported.push(args.join(' '));
console.warn = console.log;

const here = dirname(fileURLToPath(import.meta.url));
const { Dwg_File_Type, LibreDwg } = await import('@mlightcad/libredwg-web');
const lib = await LibreDwg.create(join(here, 'node_modules/@mlightcad/libredwg-web/wasm/'));

// A drawing before R13 names the block a reference inserts by its place in
// the block table. The library keeps that place in the reference (the 16-bit
// r11_idx of Dwg_Object_Ref, 40 bytes in, in the pinned build) without
// finding the block: read it there, and name the block once the tables are
// known (blockNamed below).
const kR11IndexAt = 40;
const kR11Prefix = '\u0000block ';
function r11Index(ref) {
  const heap = lib.wasmInstance && lib.wasmInstance.HEAPU8;
  if (!heap || typeof ref !== 'number' || ref <= 0 || ref + kR11IndexAt + 2 > heap.length) return -1;
  // Only a reference the library left unresolved.
  if (lib.wasmInstance.dwg_ref_get_object(ref) !== 0 || lib.dwg_ref_get_absref(ref) !== null) return -1;
  return heap[ref + kR11IndexAt] | (heap[ref + kR11IndexAt + 1] << 8);
}
let blockRef = 0;

// A dimension asks for its block by name, which the library finds no more
// than a reference's before R13.
const blockNameOf = lib.dwg_entity_get_block_name.bind(lib);
lib.dwg_entity_get_block_name = (ptr, field) => {
  let name;
  try {
    name = blockNameOf(ptr, field);
  } catch {
    name = '';
  }
  if (!name && beforeR13) {
    const i = r11Index(lib.dwg_dynapi_entity_data(ptr, field));
    if (i >= 0) return kR11Prefix + i;
  }
  return name;
};

// A single-line text, an attribute or a solid keeps its elevation apart from
// its 2D points: give it back to them.
const entityData = lib.dwg_dynapi_entity_data.bind(lib);
lib.dwg_dynapi_entity_data = (obj, field) => {
  const v = entityData(obj, field);
  // A reference asks for its block_header, then, with no name found, its
  // block_name.
  if (field === 'block_header') blockRef = typeof v === 'number' ? v : 0;
  if (field === 'block_name' && beforeR13 && !v && blockRef) {
    const i = r11Index(blockRef);
    blockRef = 0;
    if (i >= 0) return kR11Prefix + i;
  }
  // An attribute definition keeps its default text apart.
  if (field === 'text_value' && (v === undefined || v === null)) {
    try {
      const d = lib.dwg_dynapi_entity_value(obj, 'default_value');
      if (d && d.success) return d.data;
    } catch {
      // no default text
    }
  }
  if ((field === 'ins_pt' || field === 'alignment_pt' || /^corner[1-4]$/.test(field)) && v && typeof v === 'object' && v.z === undefined) {
    try {
      const e = lib.dwg_dynapi_entity_value(obj, 'elevation');
      if (e && e.success) return { ...v, z: num(e.data) };
    } catch {
      // no elevation field: the point stays in the plane
    }
  }
  return v;
};

function codeOf(texts) {
  for (const t of texts) {
    const m = /error code:?\s*(\d+)/i.exec(t);
    if (m) return Number(m[1]);
  }
  return 0;
}

let dwg;
let db;
// Drawings before R13 (AC1009 and older): the library reads none of their
// entities' colours, line weights or line type scales (it gives 0 for all),
// and finds no block for their references (see r11Index).
let beforeR13 = false;
try {
  const bytes = readFileSync(input);
  const version = bytes.subarray(0, 6).toString('latin1');
  beforeR13 = /^AC10(0[0-9]|1[01])$/.test(version);
  dwg = lib.dwg_read_data(bytes, Dwg_File_Type.DWG);
  const code = codeOf(reported);
  // Codes from 128 on are the library's critical errors.
  if (dwg === undefined || dwg === null || code >= 128) {
    process.stdout.write(`error ${code || 128}\n`);
    process.exit(3);
  }
  db = lib.convert(dwg);
} catch (e) {
  const code = codeOf(reported) || 128;
  process.stdout.write(`error ${code >= 128 ? code : 128}\n`);
  process.exit(3);
}
const warning = codeOf(reported);
if (warning > 0) process.stdout.write(`warning ${warning}\n`);

// Polyface meshes of model space, which the library's conversion leaves out:
// read through its walk of what a polyline owns. A face's four vertex
// numbers (vertind, signed 16-bit) sit 6 bytes into its record in the
// pinned build.
const kPolyfaceType = 29;
const kPolyfaceVertex = 13;
const kPolyfaceFace = 14;
const kFaceNumbersAt = 6;
function polyfaceMeshes() {
  const w = lib.wasmInstance;
  const meshes = [];
  if (!w || typeof w.get_first_owned_subentity !== 'function') return meshes;
  const layers = new Map((db.tables && db.tables.LAYER ? db.tables.LAYER.entries : []).map((l) => [String(l.handle), l.name]));
  for (const obj of lib.dwg_getall_entities_in_model_space(dwg)) {
    if (w.dwg_object_get_fixedtype(obj) !== kPolyfaceType) continue;
    try {
      const ent = w.dwg_object_to_entity(obj);
      const layerRef = lib.dwg_object_entity_get_layer_object_ref(ent);
      const colour = lib.dwg_object_entity_get_color_object(ent);
      const mesh = {
        type: 'POLYFACE',
        layer: layers.get(num(layerRef && layerRef.handleref && layerRef.handleref.value).toString(16).toUpperCase()) || '0',
        colorIndex: colour ? colour.index : 256,
        lineweight: lib.dwg_object_entity_get_line_weight(ent),
        vertices: [],
        faces: [],
      };
      // Bounded by the drawing's own object count: a broken chain ends.
      let left = w.dwg_get_num_objects(dwg);
      for (let v = w.get_first_owned_subentity(obj); v && left-- > 0; v = w.get_next_owned_subentity(obj, v)) {
        const type = w.dwg_object_get_fixedtype(v);
        const tio = w.dwg_object_to_entity_tio(v);
        if (!tio) continue;
        if (type === kPolyfaceVertex) {
          mesh.vertices.push(lib.dwg_dynapi_entity_data(tio, 'point') || {});
        } else if (type === kPolyfaceFace) {
          const heap = w.HEAPU8;
          const at = tio + kFaceNumbersAt;
          if (at + 8 > heap.length) continue;
          mesh.faces.push([0, 1, 2, 3].map((j) => {
            const n = heap[at + 2 * j] | (heap[at + 2 * j + 1] << 8);
            return n & 0x8000 ? n - 0x10000 : n;
          }));
        }
      }
      // Faces naming vertices the mesh does not have make no mesh.
      const count = mesh.vertices.length;
      if (count > 0 && mesh.faces.length > 0 && mesh.faces.every((f) => f.every((n) => Math.abs(n) <= count)))
        meshes.push(mesh);
    } catch {
      // a mesh the library cannot walk is left out
    }
  }
  return meshes;
}

// ---------------------------------------------------------------- values

function num(v) {
  if (typeof v === 'bigint') return Number(v);
  if (typeof v === 'number') return Number.isFinite(v) ? v : 0;
  if (typeof v === 'boolean') return v ? 1 : 0;
  const n = Number(v);
  return Number.isFinite(n) ? n : 0;
}

function real(v) {
  const n = num(v);
  if (Number.isInteger(n)) return n.toFixed(1);
  return String(n);
}

function text(v) {
  if (v === undefined || v === null) return '';
  const s = String(v);
  let out = '';
  for (const ch of s) {
    const c = ch.codePointAt(0);
    if (c === 10) out += '\\P';
    else if (c === 13 || c === 0) continue;
    else if (c >= 32 && c < 127) out += ch;
    else if (c < 32) out += ' ';
    else if (c <= 0xffff) out += '\\U+' + c.toString(16).toUpperCase().padStart(4, '0');
    else {
      const u = c - 0x10000;
      out += '\\U+' + (0xd800 + (u >> 10)).toString(16).toUpperCase();
      out += '\\U+' + (0xdc00 + (u & 0x3ff)).toString(16).toUpperCase();
    }
  }
  return out;
}

const deg = (r) => (num(r) * 180) / Math.PI;

// Line weights arrive as the DWG's indices.
const kLineWeights = [0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211];
function lineWeight(v) {
  const i = num(v);
  if (i >= 0 && i < kLineWeights.length) return kLineWeights[i];
  if (i === 30) return -2;
  if (i === 31) return -3;
  return -1; // 28, 29 and anything else: by layer
}

// ---------------------------------------------------------------- writer

const lines = [];
let nextHandle = 0x100;
const handle = () => (nextHandle++).toString(16).toUpperCase();
const pair = (code, value) => lines.push(String(code).padStart(3, ' '), String(value));
const str = (code, v) => pair(code, text(v));
const int = (code, v) => pair(code, String(Math.trunc(num(v))));
const dbl = (code, v) => pair(code, real(v));
function point(code, p, z = true) {
  const q = p || {};
  dbl(code, q.x);
  dbl(code + 10, q.y);
  if (z) dbl(code + 20, q.z);
}
function extrusion(e) {
  let x = num(e && e.x);
  let y = num(e && e.y);
  let z = num(e && e.z);
  if (x === 0 && y === 0 && z === 0) z = 1;
  if (x === 0 && y === 0 && z === 1) return;
  dbl(210, x);
  dbl(220, y);
  dbl(230, z);
}

// ---------------------------------------------------------------- tables

const tables = db.tables || {};
const entriesOf = (name) => ((tables[name] && tables[name].entries) || []);
const styleHandles = new Map();
const blockRecordHandles = new Map();

function table(name, entries, writeEntry, subclass) {
  const h = handle();
  pair(0, 'TABLE');
  pair(2, name);
  pair(5, h);
  pair(330, 0);
  pair(100, 'AcDbSymbolTable');
  int(70, entries.length);
  if (subclass) pair(100, subclass);
  for (const e of entries) writeEntry(e, h);
  pair(0, 'ENDTAB');
}

function record(type, owner, subclass, name, flags, handleCode = 5) {
  const h = handle();
  pair(0, type);
  pair(handleCode, h);
  pair(330, owner);
  pair(100, 'AcDbSymbolTableRecord');
  pair(100, subclass);
  str(2, name);
  int(70, flags);
  return h;
}

function writeTables() {
  pair(0, 'SECTION');
  pair(2, 'TABLES');
  table('VPORT', [], () => {});
  const ltypes = entriesOf('LTYPE').filter((l) => l.name);
  for (const n of ['Continuous', 'ByLayer', 'ByBlock'])
    if (!ltypes.some((l) => String(l.name).toLowerCase() === n.toLowerCase())) ltypes.unshift({ name: n, pattern: [] });
  table('LTYPE', ltypes, (l, owner) => {
    record('LTYPE', owner, 'AcDbLinetypeTableRecord', l.name, num(l.standardFlag) & ~64);
    str(3, l.description);
    int(72, 65);
    const pattern = Array.isArray(l.pattern) ? l.pattern : [];
    int(73, pattern.length);
    dbl(40, l.totalPatternLength);
    for (const d of pattern) {
      dbl(49, d.elementLength);
      int(74, 0);
    }
  });
  table('LAYER', entriesOf('LAYER'), (l, owner) => {
    let flags = 0;
    if (l.frozen) flags |= 1;
    if (l.locked) flags |= 4;
    record('LAYER', owner, 'AcDbLayerTableRecord', l.name, flags);
    const c = Math.abs(num(l.colorIndex)) || 7;
    int(62, l.off ? -c : c);
    str(6, l.lineType || 'Continuous');
    if (l.plotFlag !== undefined) int(290, l.plotFlag ? 1 : 0);
    int(370, lineWeight(l.lineweight));
    pair(390, 0);
  });
  table('STYLE', entriesOf('STYLE'), (s, owner) => {
    const h = record('STYLE', owner, 'AcDbTextStyleTableRecord', s.name, num(s.standardFlag) & ~64);
    styleHandles.set(String(s.name).toLowerCase(), h);
    if (s.handle !== undefined) styleHandles.set(parseInt(String(s.handle), 16), h);
    dbl(40, s.fixedTextHeight);
    dbl(41, s.widthFactor || 1);
    dbl(50, deg(s.obliqueAngle));
    int(71, s.textGenerationFlag);
    dbl(42, s.lastHeight);
    str(3, s.font);
    str(4, s.bigFont);
  });
  table('VIEW', [], () => {});
  table('UCS', [], () => {});
  table('APPID', [{ name: 'ACAD' }], (a, owner) => record('APPID', owner, 'AcDbRegAppTableRecord', a.name, 0));
  table('DIMSTYLE', entriesOf('DIMSTYLE'), writeDimStyle, 'AcDbDimStyleTable');
  const records = entriesOf('BLOCK_RECORD').filter((b) => b.name);
  table('BLOCK_RECORD', records, (b, owner) => {
    const h = record('BLOCK_RECORD', owner, 'AcDbBlockTableRecord', b.name, 0);
    blockRecordHandles.set(b.name, h);
  });
  pair(0, 'ENDSEC');
}

const kDimVars = [
  ['DIMPOST', 3, 's'], ['DIMAPOST', 4, 's'], ['DIMSCALE', 40], ['DIMASZ', 41], ['DIMEXO', 42], ['DIMDLI', 43],
  ['DIMEXE', 44], ['DIMRND', 45], ['DIMDLE', 46], ['DIMTP', 47], ['DIMTM', 48], ['DIMTXT', 140], ['DIMCEN', 141],
  ['DIMTSZ', 142], ['DIMALTF', 143], ['DIMLFAC', 144], ['DIMTVP', 145], ['DIMTFAC', 146], ['DIMGAP', 147],
  ['DIMALTRND', 148], ['DIMTOL', 71, 'i'], ['DIMLIM', 72, 'i'], ['DIMTIH', 73, 'i'], ['DIMTOH', 74, 'i'],
  ['DIMSE1', 75, 'i'], ['DIMSE2', 76, 'i'], ['DIMTAD', 77, 'i'], ['DIMZIN', 78, 'i'], ['DIMAZIN', 79, 'i'],
  ['DIMALT', 170, 'i'], ['DIMALTD', 171, 'i'], ['DIMTOFL', 172, 'i'], ['DIMSAH', 173, 'i'], ['DIMTIX', 174, 'i'],
  ['DIMSOXD', 175, 'i'], ['DIMCLRD', 176, 'c'], ['DIMCLRE', 177, 'c'], ['DIMCLRT', 178, 'c'], ['DIMADEC', 179, 'i'],
  ['DIMDEC', 271, 'i'], ['DIMTDEC', 272, 'i'], ['DIMALTU', 273, 'i'], ['DIMALTTD', 274, 'i'], ['DIMAUNIT', 275, 'i'],
  ['DIMFRAC', 276, 'i'], ['DIMLUNIT', 277, 'i'], ['DIMDSEP', 278, 'ch'], ['DIMTMOVE', 279, 'i'], ['DIMJUST', 280, 'i'],
  ['DIMSD1', 281, 'i'], ['DIMSD2', 282, 'i'], ['DIMTOLJ', 283, 'i'], ['DIMTZIN', 284, 'i'], ['DIMALTZ', 285, 'i'],
  ['DIMALTTZ', 286, 'i'], ['DIMUPT', 288, 'i'], ['DIMATFIT', 289, 'i'], ['DIMLWD', 371, 'w'], ['DIMLWE', 372, 'w'],
];

function writeDimStyle(d, owner) {
  record('DIMSTYLE', owner, 'AcDbDimStyleTableRecord', d.name, 0, 105);
  for (const [name, code, kind] of kDimVars) {
    const v = d[name];
    if (v === undefined || v === null) continue;
    if (kind === 's') str(code, v);
    else if (kind === 'c') int(code, typeof v === 'object' ? v.index : v);
    else if (kind === 'ch') int(code, typeof v === 'string' ? (v.codePointAt(0) || 46) : v);
    else if (kind === 'w') int(code, v);
    else if (kind === 'i') int(code, v);
    else dbl(code, v);
  }
  // The text style, by the handle the drawing gave it.
  const style = styleHandles.get(num(d.DIMTXSTY)) ?? styleHandles.get('standard');
  if (style) pair(340, style);
}

// ---------------------------------------------------------------- entities

function common(e, type, owner, subclass) {
  pair(0, type);
  pair(5, handle());
  pair(330, owner);
  pair(100, 'AcDbEntity');
  str(8, e.layer || '0');
  const lt = e.lineType ? String(e.lineType) : '';
  if (lt && lt.toLowerCase() !== 'bylayer') str(6, lt);
  if (!beforeR13) {
    const c = num(e.colorIndex);
    if (e.colorIndex !== undefined && c !== 256) int(62, c);
    if (e.color !== undefined && num(e.color) >= 0 && num(e.color) <= 0xffffff && e.colorIndex === undefined)
      int(420, e.color);
    const lw = lineWeight(e.lineweight);
    if (lw !== -1) int(370, lw);
  }
  const scale = num(e.lineTypeScale);
  if (scale > 0 && scale !== 1) dbl(48, scale);
  if (e.isVisible === false) int(60, 1);
  if (subclass) pair(100, subclass);
}

function textBody(t, subclassAfter) {
  if (num(t.thickness) !== 0) dbl(39, t.thickness);
  const start = t.startPoint || {};
  point(10, { x: start.x, y: start.y, z: start.z });
  dbl(40, t.textHeight);
  str(1, t.text);
  if (num(t.rotation) !== 0) dbl(50, deg(t.rotation));
  if (num(t.xScale) !== 1 && num(t.xScale) !== 0) dbl(41, t.xScale);
  if (num(t.obliqueAngle) !== 0) dbl(51, deg(t.obliqueAngle));
  str(7, t.styleName || 'Standard');
  if (num(t.generationFlag) !== 0) int(71, t.generationFlag);
  if (num(t.halign) !== 0) int(72, t.halign);
  if (num(t.halign) !== 0 || num(t.valign) !== 0) {
    const end = t.endPoint || {};
    point(11, { x: end.x, y: end.y, z: end.z ?? start.z });
  }
  extrusion(t.extrusionDirection);
  if (subclassAfter) pair(100, subclassAfter);
}

function writeAttribute(a, owner, type) {
  const t = { ...(a.text || {}) };
  if (type === 'ATTRIB' && t.text === undefined) t.text = a.value;
  if (type === 'ATTDEF' && t.text === undefined) t.text = a.defaultValue ?? '';
  common(a, type, owner, 'AcDbText');
  textBody(t, type === 'ATTDEF' ? 'AcDbAttributeDefinition' : 'AcDbAttribute');
  if (type === 'ATTDEF') str(3, a.prompt);
  str(2, a.tag);
  int(70, a.flags);
  if (num(t.valign) !== 0) int(74, t.valign);
}

function writeVertexList(e, owner, is3d) {
  common(e, 'POLYLINE', owner, is3d ? 'AcDb3dPolyline' : 'AcDb2dPolyline');
  int(66, 1);
  point(10, { x: 0, y: 0, z: is3d ? 0 : num(e.elevation) });
  int(70, (num(e.flag) & ~8) | (is3d ? 8 : 0));
  if (!is3d && num(e.startWidth)) dbl(40, e.startWidth);
  if (!is3d && num(e.endWidth)) dbl(41, e.endWidth);
  if (!is3d) extrusion(e.extrusionDirection);
  for (const v of e.vertices || []) {
    common(e, 'VERTEX', owner, 'AcDbVertex');
    pair(100, is3d ? 'AcDb3dPolylineVertex' : 'AcDb2dVertex');
    point(10, { x: v.x, y: v.y, z: is3d ? v.z : num(e.elevation) });
    if (!is3d && num(v.startWidth)) dbl(40, v.startWidth);
    if (!is3d && num(v.endWidth)) dbl(41, v.endWidth);
    if (!is3d && num(v.bulge)) dbl(42, v.bulge);
    int(70, is3d ? 32 : num(v.flag) & ~32);
  }
  common(e, 'SEQEND', owner);
}

const kDimSubclass = {
  0: 'AcDbRotatedDimension', 1: 'AcDbAlignedDimension', 2: 'AcDb2LineAngularDimension',
  3: 'AcDbDiametricDimension', 4: 'AcDbRadialDimension', 5: 'AcDb3PointAngularDimension',
  6: 'AcDbOrdinateDimension',
};

function writeDimension(d, owner) {
  const kind = num(d.dimensionType) & 7;
  common(d, 'DIMENSION', owner, 'AcDbDimension');
  if (d.name) str(2, d.name);
  point(10, d.definitionPoint);
  // The text's point is in the plane of the definition point.
  const z = num(d.definitionPoint && d.definitionPoint.z);
  point(11, { ...(d.textPoint || {}), z: (d.textPoint && d.textPoint.z) ?? z });
  int(70, d.dimensionType);
  // The library gives no attachment: the text sits centred on its point, as
  // dimensions place it.
  int(71, d.attachmentPoint ?? 5);
  str(1, d.text);
  if (d.textLineSpacingStyle !== undefined) int(72, d.textLineSpacingStyle);
  if (d.textLineSpacingFactor !== undefined) dbl(41, d.textLineSpacingFactor);
  if (d.measurement !== undefined) dbl(42, d.measurement);
  if (num(d.textRotation) !== 0) dbl(53, deg(d.textRotation));
  if (num(d.ocsRotation) !== 0) dbl(51, deg(d.ocsRotation));
  extrusion(d.extrusionDirection);
  str(3, d.styleName || 'Standard');
  if (kind === 0 || kind === 1) {
    pair(100, 'AcDbAlignedDimension');
    point(13, d.subDefinitionPoint1);
    point(14, d.subDefinitionPoint2);
    if (kind === 0) {
      if (num(d.rotationAngle) !== 0) dbl(50, deg(d.rotationAngle));
      if (num(d.obliqueAngle) !== 0) dbl(52, deg(d.obliqueAngle));
      pair(100, 'AcDbRotatedDimension');
    }
  } else if (kind === 2) {
    pair(100, kDimSubclass[2]);
    point(13, d.subDefinitionPoint1);
    point(14, d.subDefinitionPoint2);
    point(15, d.centerPoint);
    point(16, d.arcPoint);
  } else if (kind === 5) {
    pair(100, kDimSubclass[5]);
    point(13, d.subDefinitionPoint1);
    point(14, d.subDefinitionPoint2);
    point(15, d.centerPoint);
  } else if (kind === 3 || kind === 4) {
    pair(100, kDimSubclass[kind]);
    point(15, d.subDefinitionPoint ?? d.centerPoint);
    dbl(40, d.leaderLength);
  } else if (kind === 6) {
    pair(100, kDimSubclass[6]);
    point(13, d.subDefinitionPoint1);
    point(14, d.subDefinitionPoint2);
  }
}

function writeHatch(h, owner) {
  const paths = (h.boundaryPaths || []).filter((p) => (num(p.boundaryPathTypeFlag) & 2) !== 0 || (p.edges || []).length > 0);
  common(h, 'HATCH', owner, 'AcDbHatch');
  point(10, { x: 0, y: 0, z: num(h.elevation ?? (h.elevationPoint && h.elevationPoint.z)) });
  extrusion(h.extrusionDirection);
  str(2, h.patternName || 'SOLID');
  int(70, h.solidFill);
  int(71, 0);
  int(91, paths.length);
  for (const p of paths) {
    const flag = num(p.boundaryPathTypeFlag);
    int(92, flag);
    if (flag & 2) {
      const v = p.vertices || [];
      const bulged = v.some((q) => num(q.bulge) !== 0);
      int(72, bulged ? 1 : 0);
      int(73, p.isClosed === false ? 0 : 1);
      int(93, v.length);
      for (const q of v) {
        dbl(10, q.x);
        dbl(20, q.y);
        if (bulged) dbl(42, q.bulge);
      }
    } else {
      const edges = (p.edges || []).filter((g) => num(g.type) >= 1 && num(g.type) <= 3);
      int(93, edges.length);
      for (const g of edges) {
        int(72, g.type);
        if (num(g.type) === 1) {
          point(10, g.start, false);
          point(11, g.end, false);
        } else if (num(g.type) === 2) {
          point(10, g.center, false);
          dbl(40, g.radius);
          dbl(50, deg(g.startAngle));
          dbl(51, deg(g.endAngle));
          int(73, g.isCCW === false ? 0 : 1);
        } else {
          point(10, g.center, false);
          point(11, g.end ?? g.majorAxisEndPoint, false);
          dbl(40, g.lengthOfMinorAxis ?? g.axisRatio);
          dbl(50, deg(g.startAngle));
          dbl(51, deg(g.endAngle));
          int(73, g.isCCW === false ? 0 : 1);
        }
      }
    }
    int(97, 0);
  }
  int(75, h.hatchStyle ?? 0);
  int(76, h.patternType ?? 1);
  if (!num(h.solidFill)) {
    dbl(52, deg(h.patternAngle));
    dbl(41, h.patternScale || 1);
    int(77, 0);
    int(78, 0);
  }
  int(98, 0);
}

function writeEntity(e, owner) {
  switch (e.type) {
    case 'LINE':
      common(e, 'LINE', owner, 'AcDbLine');
      if (num(e.thickness)) dbl(39, e.thickness);
      point(10, e.startPoint);
      point(11, e.endPoint);
      extrusion(e.extrusionDirection);
      return;
    case 'POINT':
      common(e, 'POINT', owner, 'AcDbPoint');
      point(10, e.position);
      if (num(e.thickness)) dbl(39, e.thickness);
      extrusion(e.extrusionDirection);
      return;
    case 'CIRCLE':
    case 'ARC':
      common(e, e.type, owner, 'AcDbCircle');
      if (num(e.thickness)) dbl(39, e.thickness);
      point(10, e.center);
      dbl(40, e.radius);
      extrusion(e.extrusionDirection);
      if (e.type === 'ARC') {
        pair(100, 'AcDbArc');
        dbl(50, deg(e.startAngle));
        dbl(51, deg(e.endAngle));
      }
      return;
    case 'ELLIPSE':
      common(e, 'ELLIPSE', owner, 'AcDbEllipse');
      point(10, e.center);
      point(11, e.majorAxisEndPoint);
      extrusion(e.extrusionDirection);
      dbl(40, e.axisRatio);
      dbl(41, e.startAngle);
      dbl(42, e.endAngle);
      return;
    case 'TEXT':
      common(e, 'TEXT', owner, 'AcDbText');
      textBody(e, 'AcDbText');
      if (num(e.valign) !== 0) int(73, e.valign);
      return;
    case 'ATTDEF':
      writeAttribute(e, owner, 'ATTDEF');
      return;
    case 'MTEXT': {
      common(e, 'MTEXT', owner, 'AcDbMText');
      point(10, e.insertionPoint);
      dbl(40, e.textHeight);
      dbl(41, e.rectWidth);
      int(71, e.attachmentPoint || 1);
      int(72, e.drawingDirection || 1);
      const s = text(e.text);
      let i = 0;
      for (; s.length - i > 250; i += 250) pair(3, s.slice(i, i + 250));
      pair(1, s.slice(i));
      str(7, e.styleName || 'Standard');
      extrusion(e.extrusionDirection);
      if (e.direction) point(11, e.direction);
      if (e.lineSpacingStyle !== undefined) int(73, e.lineSpacingStyle);
      if (e.lineSpacing !== undefined) dbl(44, e.lineSpacing);
      return;
    }
    case 'INSERT': {
      // A reference whose block cannot be named is left out.
      const name = blockNamed(e.name);
      if (!name) return;
      const attribs = Array.isArray(e.attribs) ? e.attribs : [];
      common(e, 'INSERT', owner, 'AcDbBlockReference');
      if (attribs.length > 0) int(66, 1);
      str(2, name);
      point(10, e.insertionPoint);
      if (num(e.xScale) !== 1) dbl(41, e.xScale);
      if (num(e.yScale) !== 1) dbl(42, e.yScale);
      if (num(e.zScale) !== 1) dbl(43, e.zScale);
      if (num(e.rotation) !== 0) dbl(50, deg(e.rotation));
      if (num(e.columnCount) > 1) int(70, e.columnCount);
      if (num(e.rowCount) > 1) int(71, e.rowCount);
      if (num(e.columnSpacing) !== 0) dbl(44, e.columnSpacing);
      if (num(e.rowSpacing) !== 0) dbl(45, e.rowSpacing);
      extrusion(e.extrusionDirection);
      if (attribs.length > 0) {
        for (const a of attribs) writeAttribute(a, owner, 'ATTRIB');
        common(e, 'SEQEND', owner);
      }
      return;
    }
    case 'SOLID':
    case 'TRACE':
      common(e, e.type, owner, 'AcDbTrace');
      for (const [i, c] of [e.corner1, e.corner2, e.corner3, e.corner4].entries())
        point(10 + i, { ...(c || {}), z: (c && c.z) ?? num(e.elevation) });
      if (num(e.thickness)) dbl(39, e.thickness);
      extrusion(e.extrusionDirection);
      return;
    case '3DFACE':
      common(e, '3DFACE', owner, 'AcDbFace');
      for (const [i, c] of [e.corner1, e.corner2, e.corner3, e.corner4 ?? e.corner3].entries()) point(10 + i, c);
      if (num(e.flag)) int(70, e.flag);
      return;
    case 'LWPOLYLINE': {
      const v = e.vertices || [];
      common(e, 'LWPOLYLINE', owner, 'AcDbPolyline');
      int(90, v.length);
      int(70, num(e.flag) & 129);
      if (num(e.constantWidth)) dbl(43, e.constantWidth);
      if (num(e.elevation)) dbl(38, e.elevation);
      if (num(e.thickness)) dbl(39, e.thickness);
      for (const q of v) {
        dbl(10, q.x);
        dbl(20, q.y);
        if (num(q.startWidth)) dbl(40, q.startWidth);
        if (num(q.endWidth)) dbl(41, q.endWidth);
        if (num(q.bulge)) dbl(42, q.bulge);
      }
      extrusion(e.extrusionDirection);
      return;
    }
    case 'POLYLINE2D':
      writeVertexList(e, owner, false);
      return;
    case 'POLYLINE3D':
      writeVertexList(e, owner, true);
      return;
    case 'POLYFACE':
      common(e, 'POLYLINE', owner, 'AcDbPolyFaceMesh');
      int(66, 1);
      point(10, { x: 0, y: 0, z: 0 });
      int(70, 64);
      int(71, e.vertices.length);
      int(72, e.faces.length);
      for (const v of e.vertices) {
        common(e, 'VERTEX', owner, 'AcDbVertex');
        pair(100, 'AcDbPolyFaceMeshVertex');
        point(10, v);
        int(70, 192);
      }
      for (const f of e.faces) {
        common(e, 'VERTEX', owner, 'AcDbFaceRecord');
        point(10, { x: 0, y: 0, z: 0 });
        int(70, 128);
        f.forEach((n, j) => {
          if (n !== 0) int(71 + j, n);
        });
      }
      common(e, 'SEQEND', owner);
      return;
    case 'SPLINE': {
      common(e, 'SPLINE', owner, 'AcDbSpline');
      extrusion(e.normal ?? e.extrusionDirection);
      const knots = e.knots || [];
      const ctrl = e.controlPoints || [];
      const fit = e.fitPoints || [];
      int(70, e.flag);
      int(71, e.degree);
      int(72, knots.length);
      int(73, ctrl.length);
      int(74, fit.length);
      dbl(42, e.knotTolerance ?? 1e-10);
      dbl(43, e.controlTolerance ?? 1e-10);
      dbl(44, e.fitTolerance ?? 1e-10);
      if (fit.length > 0 && e.startTangent) point(12, e.startTangent);
      if (fit.length > 0 && e.endTangent) point(13, e.endTangent);
      for (const k of knots) dbl(40, k);
      const weighted = ctrl.some((c) => c.weight !== undefined && num(c.weight) !== 1);
      for (const c of ctrl) {
        point(10, c);
        if (weighted) dbl(41, c.weight ?? 1);
      }
      for (const f of fit) point(11, f);
      return;
    }
    case 'DIMENSION': {
      if (!beforeR13) {
        writeDimension(e, owner);
        return;
      }
      // Before R13 the library reads a dimension's definition point alone:
      // its block, the dimension as the drawing shows it, stands in for it.
      const name = blockNamed(e.name);
      if (!name) return;
      common(e, 'INSERT', owner, 'AcDbBlockReference');
      str(2, name);
      point(10, { x: 0, y: 0, z: 0 });
      return;
    }
    case 'LEADER': {
      const v = e.vertices || [];
      if (v.length < 2) return;
      common(e, 'LEADER', owner, 'AcDbLeader');
      str(3, e.styleName || 'Standard');
      int(71, e.isArrowheadEnabled === false ? 0 : 1);
      int(72, e.isSpline ? 1 : 0);
      int(73, e.leaderCreationFlag ?? 3);
      int(76, v.length);
      for (const q of v) point(10, q);
      extrusion(e.normal);
      return;
    }
    case 'HATCH':
      writeHatch(e, owner);
      return;
    default:
      // Kinds KiV does not import (images, rays, tables, solids...) are left out.
      return;
  }
}

function writeEntities(list, owner) {
  for (const e of list || []) {
    // Attributes come with their reference; the library lists them a
    // second time among the block's entities.
    if (!e || e.type === 'ATTRIB' || e.type === 'SEQEND' || e.type === 'VERTEX') continue;
    const start = lines.length;
    try {
      writeEntity(e, owner);
    } catch {
      // An entity the library gave incomplete is left out whole.
      lines.length = start;
    }
  }
}

// ---------------------------------------------------------------- drawing

const body = [];
function capture(fn) {
  const start = lines.length;
  fn();
  body.push(lines.splice(start));
}

capture(writeTables);

const records = entriesOf('BLOCK_RECORD').filter((b) => b.name);
const isSpace = (n) => /^\*(model|paper)_space/i.test(n);
// Before R13 the block table holds the drawing's blocks alone, in the order
// the library lists them after the spaces it adds.
const r11Blocks = records.filter((b) => !isSpace(b.name)).map((b) => b.name);
function blockNamed(name) {
  const n = name ? String(name) : '';
  if (!n.startsWith(kR11Prefix)) return n;
  return r11Blocks[Number(n.slice(kR11Prefix.length))] || '';
}
const modelSpace = records.find((b) => /^\*model_space$/i.test(b.name));
capture(() => {
  pair(0, 'SECTION');
  pair(2, 'BLOCKS');
  for (const b of records) {
    const owner = blockRecordHandles.get(b.name) || '0';
    pair(0, 'BLOCK');
    pair(5, handle());
    pair(330, owner);
    pair(100, 'AcDbEntity');
    pair(8, '0');
    pair(100, 'AcDbBlockBegin');
    str(2, b.name);
    int(70, num(b.flags) & ~64);
    point(10, b.basePoint);
    str(3, b.name);
    pair(1, '');
    if (!isSpace(b.name)) writeEntities(b.entities, owner);
    pair(0, 'ENDBLK');
    pair(5, handle());
    pair(330, owner);
    pair(100, 'AcDbEntity');
    pair(8, '0');
    pair(100, 'AcDbBlockEnd');
  }
  pair(0, 'ENDSEC');
});

capture(() => {
  pair(0, 'SECTION');
  pair(2, 'ENTITIES');
  const owner = (modelSpace && blockRecordHandles.get(modelSpace.name)) || '0';
  writeEntities(modelSpace ? modelSpace.entities : db.entities, owner);
  writeEntities(polyfaceMeshes(), owner);
  pair(0, 'ENDSEC');
});

capture(() => {
  pair(0, 'SECTION');
  pair(2, 'OBJECTS');
  const root = handle();
  const groups = handle();
  pair(0, 'DICTIONARY');
  pair(5, root);
  pair(330, 0);
  pair(100, 'AcDbDictionary');
  int(281, 1);
  pair(3, 'ACAD_GROUP');
  pair(350, groups);
  pair(0, 'DICTIONARY');
  pair(5, groups);
  pair(330, root);
  pair(100, 'AcDbDictionary');
  int(281, 1);
  pair(0, 'ENDSEC');
});

const h = db.header || {};
const head = [];
{
  const start = lines.length;
  pair(0, 'SECTION');
  pair(2, 'HEADER');
  pair(9, '$ACADVER');
  pair(1, 'AC1015');
  pair(9, '$DWGCODEPAGE');
  pair(3, 'ANSI_1252');
  pair(9, '$INSBASE');
  point(10, h.INSBASE);
  pair(9, '$EXTMIN');
  point(10, h.EXTMIN);
  pair(9, '$EXTMAX');
  point(10, h.EXTMAX);
  pair(9, '$MEASUREMENT');
  int(70, h.MEASUREMENT ?? 1);
  pair(9, '$INSUNITS');
  int(70, h.INSUNITS ?? 0);
  pair(9, '$LUNITS');
  int(70, h.LUNITS ?? 2);
  pair(9, '$CLAYER');
  str(8, h.CLAYER || '0');
  pair(9, '$TEXTSTYLE');
  str(7, h.TEXTSTYLE || 'Standard');
  pair(9, '$HANDSEED');
  pair(5, (nextHandle + 1).toString(16).toUpperCase());
  pair(0, 'ENDSEC');
  head.push(lines.splice(start));
}

const all = [...head, ...body].flat();
all.push('  0', 'EOF');
try {
  writeFileSync(output, all.join('\n') + '\n', { flag: 'wx', mode: 0o600 });
} catch (e) {
  process.stderr.write(`cannot write ${output}\n`);
  process.exit(2);
}
process.exit(0);
