// The benchmark drawing of the DXF reader and the import walk: entities
// (85 % lines, 5 % arcs, 4 % circles, 3 % texts, 3 % lightweight polylines)
// on 1,000 layers, and 5,000 block references whose blocks nest three deep
// (10 tops of 2 middles of 2 leaves of 10 lines), as 2000 ASCII DXF.
#pragma once

#include <cstdio>
#include <map>
#include <utility>
#include <string>

namespace dxfbench {

// The drawing, as AutoCAD 2000 ASCII DXF.
class Writer {
public:
    std::string out;
    // Grows by one with each newHandle call, so no two records of one Writer share a handle.
    // Counting starts at 100 in hexadecimal.
    long handle = 0x100;

    // An item takes two lines, the group code right-aligned in three columns and then the value. A
    // line break inside the value would shift all the pairs after it.
    void pair(int code, const char* value) {
        char b[32];
        std::snprintf(b, sizeof b, "%3d\n", code);
        out += b;
        out += value;
        out += '\n';
    }
    void pair(int code, const std::string& value) { pair(code, value.c_str()); }
    void real(int code, double v) {
        char b[40];
        std::snprintf(b, sizeof b, "%.6f", v);
        pair(code, b);
    }
    void integer(int code, long v) { pair(code, std::to_string(v)); }
    void newHandle() {
        char b[20];
        std::snprintf(b, sizeof b, "%lX", handle++);
        pair(5, b);
    }
    // Code 0 opens a new record, so it must come first; the caller adds its geometry after the
    // subclass marker.
    void head(const char* type, const std::string& layer, const char* subclass) {
        pair(0, type);
        newHandle();
        pair(100, "AcDbEntity");
        pair(8, layer);
        pair(100, subclass);
    }
    // DXF keeps the y and z of a point at its x code plus 10 and plus 20: point(11, ...) writes
    // codes 11, 21 and 31, z being 0.
    void point(int code, double x, double y) {
        real(code, x);
        real(code + 10, y);
        real(code + 20, 0);
    }
    void line(const std::string& layer, double x, double y) {
        head("LINE", layer, "AcDbLine");
        point(10, x, y);
        point(11, x + 1000, y + 500);
    }
    void circle(const std::string& layer, double x, double y, bool arc) {
        head(arc ? "ARC" : "CIRCLE", layer, "AcDbCircle");
        point(10, x, y);
        real(40, 250);
        // An arc is a circle record continued by its own subclass with the start and end angles in
        // degrees, here 30 to 120.
        if (arc) {
            pair(100, "AcDbArc");
            real(50, 30);
            real(51, 120);
        }
    }
    void text(const std::string& layer, double x, double y, long i) {
        head("TEXT", layer, "AcDbText");
        point(10, x, y);
        real(40, 2.5);
        pair(1, "Room " + std::to_string(i));
        pair(100, "AcDbText");
    }
    void lwpolyline(const std::string& layer, double x, double y) {
        head("LWPOLYLINE", layer, "AcDbPolyline");
        // Code 90 announces the vertex count and must match the loop below; flag 1 in code 70
        // closes the outline. Vertices carry no z, hence real rather than point.
        integer(90, 5);
        integer(70, 1);
        const double dx[5] = {0, 400, 400, 0, -100}, dy[5] = {0, 0, 300, 300, 150};
        for (int k = 0; k < 5; ++k) {
            real(10, x + dx[k]);
            real(20, y + dy[k]);
        }
    }
    void insert(const std::string& layer, const std::string& block, double x, double y) {
        head("INSERT", layer, "AcDbBlockReference");
        pair(2, block);
        point(10, x, y);
        real(50, 90);
    }
};

// Wraps around the layer count: with 1,000 layers, 1007 gives LAYER-7. The count must not be zero.
inline std::string Layer(long i, long layers = 1000) {
    return "LAYER-" + std::to_string(i % layers);
}

inline std::string MakeDrawing(long entities, long layers = 1000) {
    Writer w;
    w.out.reserve(size_t(entities) * 190);
    w.pair(0, "SECTION");
    w.pair(2, "HEADER");
    w.pair(9, "$ACADVER");
    w.pair(1, "AC1015");
    w.pair(9, "$MEASUREMENT");
    w.integer(70, 1);
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION");
    w.pair(2, "TABLES");
    w.pair(0, "TABLE");
    w.pair(2, "LTYPE");
    w.pair(0, "LTYPE");
    w.pair(2, "CONTINUOUS");
    w.integer(70, 0);
    w.pair(0, "ENDTAB");
    w.pair(0, "TABLE");
    w.pair(2, "LAYER");
    for (long i = 0; i < layers; ++i) {
        w.pair(0, "LAYER");
        w.newHandle();
        w.pair(2, i == 0 ? "0" : Layer(i, layers));
        w.integer(70, 0);
        // Colours run from 1 to 250, clear of 0 and 256, which DXF reserves for by-block and
        // by-layer.
        w.integer(62, 1 + i % 250);
        w.pair(6, "CONTINUOUS");
    }
    w.pair(0, "ENDTAB");
    w.pair(0, "TABLE");
    w.pair(2, "STYLE");
    w.pair(0, "STYLE");
    w.pair(2, "STANDARD");
    w.integer(70, 0);
    w.real(40, 0);
    w.pair(3, "txt");
    w.pair(0, "ENDTAB");
    w.pair(0, "ENDSEC");
    // Blocks three deep: 10 tops of 2 middles of 2 leaves of 10 lines.
    w.pair(0, "SECTION");
    w.pair(2, "BLOCKS");
    // Wraps the pairs written by body between BLOCK and ENDBLK; each of the two takes its own
    // handle.
    auto block = [&](const std::string& name, auto&& body) {
        w.pair(0, "BLOCK");
        w.newHandle();
        w.pair(8, "0");
        w.pair(2, name);
        w.integer(70, 0);
        w.point(10, 0, 0);
        body();
        w.pair(0, "ENDBLK");
        w.newHandle();
        w.pair(8, "0");
    };
    // References wrap around the ten names and may point forward: MID0 uses LEAF0 and LEAF1, and
    // LEAF1 is written only on the next turn. A reader has to accept a block name before its
    // definition.
    for (int b = 0; b < 10; ++b) {
        block("LEAF" + std::to_string(b), [&] {
            for (int k = 0; k < 10; ++k)
                w.line("0", k * 10.0, b);
        });
        block("MID" + std::to_string(b), [&] {
            w.insert("0", "LEAF" + std::to_string(b), 0, 0);
            w.insert("0", "LEAF" + std::to_string((b + 1) % 10), 100, 0);
        });
        block("TOP" + std::to_string(b), [&] {
            w.insert("0", "MID" + std::to_string(b), 0, 0);
            w.insert("0", "MID" + std::to_string((b + 3) % 10), 0, 100);
        });
    }
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION");
    w.pair(2, "ENTITIES");
    for (long i = 0; i < entities; ++i) {
        // Entities fill rows of 1,000: number 2345 lands at x = 345 * 1200 = 414000 and y = 2 *
        // 700 = 1400.
        double x = double(i % 1000) * 1200, y = double(i / 1000) * 700;
        long r = i % 100;
        // Since 7 shares no factor with 1,000, any 1,000 successive entities fall on 1,000
        // different layers by default. A layer count divisible by 7 would use only a seventh of
        // them.
        std::string layer = Layer(i * 7, layers);
        if (r < 85)
            w.line(layer, x, y);
        else if (r < 90)
            w.circle(layer, x, y, true);
        else if (r < 94)
            w.circle(layer, x, y, false);
        else if (r < 97)
            w.text(layer, x, y, i);
        else
            w.lwpolyline(layer, x, y);
    }
    // Each top block expands to 2 * 2 * 10 = 40 lines, so these references add 200,000 lines to an
    // import that explodes them, whatever the entity count.
    for (long i = 0; i < 5000; ++i)
        w.insert(Layer(i, layers), "TOP" + std::to_string(i % 10), double(i) * 50, -5000);
    w.pair(0, "ENDSEC");
    w.pair(0, "EOF");
    return w.out;
}

inline const std::string& Drawing(long entities, long layers = 1000) {
    // Keyed by both arguments, so a drawing is generated once per process. The returned reference
    // stays valid when others are added, because a std::map does not move its entries.
    static std::map<std::pair<long, long>, std::string> cache;
    auto it = cache.find({entities, layers});
    if (it == cache.end())
        it = cache.emplace(std::make_pair(entities, layers), MakeDrawing(entities, layers)).first;
    return it->second;
}

}  // namespace dxfbench
